// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrayPicture.h"
#include "trayvane_export.h"

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace trayvane {

class NotificationArea;
class PropertyBag;

// One icon in the desktop's notification area, with a tooltip, that turns
// mouse clicks on it into signals. The identifier and callback number of an
// icon are fixed while it is shown; its picture and tooltip reach a shown
// icon at once.
class TRAYVANE_EXPORT Trayvane : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 kDefaultId = 9999;

    // Uses the desktop's notification area.
    explicit Trayvane(QObject *parent = nullptr);
    // Uses the given area, which must outlive the control.
    explicit Trayvane(NotificationArea &area, QObject *parent = nullptr);
    ~Trayvane() override;

    // The control's own window handle: the key of its callbacks.
    quint32 hhWnd() const;

    // Puts the icon into the area; false when it is already shown or the area
    // refused it (no area running), in which case it may be tried again.
    bool ShowIcon();
    void HideIcon();
    // Sends the current picture and tooltip to the shown icon.
    bool ChangeIcon();
    bool isShown() const;

    QString ToolTipText() const;
    void setToolTipText(const QString &text);
    TrayPicture Picture() const;
    // Anything but an icon is replaced by the library's default icon.
    void setPicture(const TrayPicture &picture);
    qint32 ID() const;
    void setID(qint32 id);
    qint32 MsgNo() const;
    void setMsgNo(qint32 msgNo);

    // Turns one callback of the area into a signal; returns 0.
    qint32 ControlWndProc(quint32 window, quint32 message, quintptr wParam, qintptr lParam);

    // Shows the library's about window modally.
    void AboutMe(QWidget *parent = nullptr);

    // The saved properties: each read with its default, all four written.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    static QString version();

signals:
    void DblClick();
    void Click();
    void RDblClick();
    void RClick();
    void MDblClick();
    void MClick();
    // A property was set; the host may save the properties again.
    void propertyChanged(const QString &name);

private:
    friend qint32 TrayWindowProc(quint32, quint32, quintptr, qintptr);
    bool isSubclassed() const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace trayvane
