// SPDX-License-Identifier: GPL-3.0-or-later
#include "Trayvane.h"

#include "AboutTrayvane.h"
#include "LiveTrayIcons.h"
#include "NotificationArea.h"
#include "PropertyBag.h"
#include "SystemNotificationArea.h"

#include <QAtomicInteger>
#include <limits>

namespace trayvane {

namespace {

// These names are both the keys in the property bag and the argument of propertyChanged.
const QString kToolTipText = QStringLiteral("ToolTipText");
const QString kPicture = QStringLiteral("Picture");
const QString kId = QStringLiteral("ID");
const QString kMsgNo = QStringLiteral("MsgNo");

quint32 nextWindowHandle()
{
    // Handles only need to be unique within the process; they never reach the desktop.
    static QAtomicInteger<quint32> last = 0x1000;
    // Atomic, so controls created on different threads still get distinct handles.
    return ++last;
}

bool fitsCallback(qint64 msgNo)
{
    // Summed in 64 bits, so the sum itself cannot overflow. Any qint32 msgNo meets the lower
    // bound; msgNo INT32_MAX gives a callback above the range and is rejected.
    const qint64 callback = msgNo + kFirstCallbackMessage;
    return callback >= std::numeric_limits<qint32>::min() &&
           callback <= std::numeric_limits<qint32>::max();
}

} // namespace

struct Trayvane::Private
{
    // Set only by the default constructor. It owns the SystemNotificationArea that area then
    // points at, and both go away with d.
    std::unique_ptr<NotificationArea> ownArea;
    NotificationArea *area = nullptr;
    quint32 window = nextWindowHandle();
    QString toolTipText;
    TrayPicture picture = TrayPicture::defaultIcon();
    qint32 id = kDefaultId;
    // Holds the callback number itself; MsgNo() is derived from it by subtracting 1024.
    qint32 callbackMessage = qint32(kFirstCallbackMessage);
    bool shown = false;
    // Stands for the replaced window procedure: callbacks reach the control
    // only between a successful ShowIcon and HideIcon.
    bool subclassed = false;
    // Kept between calls so that the Delete in HideIcon and the Modify in ChangeIcon name the same
    // window and id as the Add did.
    IconRecord record;
};

Trayvane::Trayvane(QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->ownArea = std::make_unique<SystemNotificationArea>();
    d->area = d->ownArea.get();
    // Registering makes the control reachable from TrayWindowProc and LiveTrayIcons::find.
    LiveTrayIcons::add(this);
}

Trayvane::Trayvane(NotificationArea &area, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->area = &area;
    LiveTrayIcons::add(this);
}

Trayvane::~Trayvane()
{
    // The icon is taken out of the area while d, and any owned area, still exist.
    HideIcon();
    LiveTrayIcons::remove(this);
}

quint32 Trayvane::hhWnd() const
{
    return d->window;
}

bool Trayvane::isShown() const
{
    return d->shown;
}

bool Trayvane::isSubclassed() const
{
    return d->subclassed;
}

bool Trayvane::ShowIcon()
{
    if (d->shown)
        return false;
    // Clears an icon that an earlier run of the same window left behind.
    d->area->notifyIcon(TrayOperation::Delete, d->record);
    IconRecord &r = d->record;
    r.size = 88;
    r.window = d->window;
    r.id = quint32(d->id);
    // The Add always sends the callback message, the icon and the tip.
    r.flags = IconRecord::kFlagMessage | IconRecord::kFlagIcon | IconRecord::kFlagTip;
    r.icon = d->picture.icon();
    r.tip = IconRecord::tipFromText(d->toolTipText);
    r.callbackMessage = quint32(d->callbackMessage);
    // On refusal shown and subclassed stay false, so a later ShowIcon can try again.
    if (!d->area->notifyIcon(TrayOperation::Add, r))
        return false;
    d->subclassed = true;
    d->shown = true;
    return true;
}

void Trayvane::HideIcon()
{
    // Cleared first and unconditionally, so callbacks stop even for a control that was never
    // shown.
    d->subclassed = false;
    if (d->shown) {
        d->area->notifyIcon(TrayOperation::Delete, d->record);
        d->shown = false;
    }
}

bool Trayvane::ChangeIcon()
{
    // While hidden nothing is sent; the picture and tooltip stay in d and go out with the next
    // ShowIcon.
    if (!d->shown)
        return false;
    d->record.icon = d->picture.icon();
    // The window and id in the record are left as they were at Add, so Modify reaches the same
    // icon.
    d->record.tip = IconRecord::tipFromText(d->toolTipText);
    return d->area->notifyIcon(TrayOperation::Modify, d->record);
}

QString Trayvane::ToolTipText() const
{
    return d->toolTipText;
}

void Trayvane::setToolTipText(const QString &text)
{
    d->toolTipText = text;
    // ChangeIcon's result is ignored, and the signal is emitted whether or not the icon is shown.
    ChangeIcon();
    emit propertyChanged(kToolTipText);
}

TrayPicture Trayvane::Picture() const
{
    return d->picture;
}

void Trayvane::setPicture(const TrayPicture &picture)
{
    d->picture = picture.isIcon() ? picture : TrayPicture::defaultIcon();
    ChangeIcon();
    emit propertyChanged(kPicture);
}

qint32 Trayvane::ID() const
{
    return d->id;
}

void Trayvane::setID(qint32 id)
{
    // While shown, the call is ignored and no signal is emitted.
    if (d->shown)
        return;
    d->id = id;
    emit propertyChanged(kId);
}

qint32 Trayvane::MsgNo() const
{
    // For example, the default callback 1024 gives MsgNo 0.
    return d->callbackMessage - qint32(kFirstCallbackMessage);
}

void Trayvane::setMsgNo(qint32 msgNo)
{
    // While shown, or when msgNo + 1024 leaves the qint32 range, the call is ignored without a
    // signal.
    if (d->shown || !fitsCallback(msgNo))
        return;
    d->callbackMessage = msgNo + qint32(kFirstCallbackMessage);
    emit propertyChanged(kMsgNo);
}

qint32 Trayvane::ControlWndProc(quint32 window, quint32 message, quintptr wParam, qintptr lParam)
{
    Q_UNUSED(window);
    Q_UNUSED(message);
    Q_UNUSED(wParam);
    // The low 32 bits of lParam are read as a mouse message. Up, Move and any other value fall
    // through to default and emit nothing.
    switch (MouseMessage(quint32(lParam))) {
    case MouseMessage::LeftDown:
        emit Click();
        break;
    case MouseMessage::LeftDoubleClick:
        emit DblClick();
        break;
    case MouseMessage::RightDown:
        emit RClick();
        break;
    case MouseMessage::RightDoubleClick:
        emit RDblClick();
        break;
    case MouseMessage::MiddleDown:
        emit MClick();
        break;
    case MouseMessage::MiddleDoubleClick:
        emit MDblClick();
        break;
    default:
        break;
    }
    return 0;
}

void Trayvane::AboutMe(QWidget *parent)
{
    // A stack dialog: exec() blocks until the user closes it.
    AboutTrayvane about(parent);
    about.exec();
}

void Trayvane::ReadProperties(const PropertyBag &bag)
{
    // A missing property gives an empty tooltip.
    d->toolTipText = bag.readProperty(kToolTipText, QString());

    const QByteArray pictureData =
        QByteArray::fromBase64(bag.readProperty(kPicture, QString()).toLatin1());
    const TrayPicture picture = TrayPicture::fromData(pictureData);
    d->picture = picture.isIcon() ? picture : TrayPicture::defaultIcon();

    // The identifier and callback number of a shown icon stay as they are.
    if (d->shown) {
        ChangeIcon();
        return;
    }
    bool ok = false;
    // Text that is not a number, or that lies outside qint32, falls back to kDefaultId.
    const qint32 id = bag.readProperty(kId, QString::number(kDefaultId)).toInt(&ok);
    d->id = ok ? id : kDefaultId;
    const qint64 callback =
        bag.readProperty(kMsgNo, QString::number(kFirstCallbackMessage)).toLongLong(&ok);
    d->callbackMessage = ok && fitsCallback(callback - kFirstCallbackMessage)
                             ? qint32(callback)
                             : qint32(kFirstCallbackMessage);
}

void Trayvane::WriteProperties(PropertyBag &bag) const
{
    bag.writeProperty(kToolTipText, d->toolTipText);
    // Base64 of the picture's ico or png file; empty for a picture of type None.
    bag.writeProperty(kPicture, QString::fromLatin1(d->picture.toData().toBase64()));
    bag.writeProperty(kId, QString::number(d->id));
    // The callback number is saved, so the value ReadProperties reads back is already offset by
    // 1024.
    bag.writeProperty(kMsgNo, QString::number(d->callbackMessage));
}

QString Trayvane::version()
{
    // TRAYVANE_VERSION is a macro supplied at build time.
    return QStringLiteral(TRAYVANE_VERSION);
}

} // namespace trayvane
