// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>

class QMenu;
class QToolButton;
class QWidget;

namespace kelvora {

class Doc;
class ListPane;
class PicturePreview;
class PrintListBox;
class PrintListModel;

// The Album Printer's print list: the rows of the document between their
// preview and the buttons that edit them, with the list's pop-up menu. Every
// edit goes through the list model, so it is one undo step and the document
// follows it.
class PrintListPane : public QObject
{
    Q_OBJECT

public:
    // previewSize, buttonSide, panelSize: pixels.
    PrintListPane(Doc *doc, QSize previewSize, int buttonSide, QSize panelSize,
                  QObject *parent = nullptr);

    ListPane *widget() const { return m_pane; }
    PrintListBox *list() const { return m_list; }
    PrintListModel *model() const { return m_model; }
    PicturePreview *preview() const { return m_preview; }
    // The menu the right button opens over the rows.
    void setPopup(QMenu *popup) { m_popup = popup; }

    // Files of one folder at the end, as one step.
    void add(const QString &folder, const QStringList &names);
    void addBlank();
    // A blank row after the last selected row (at the end without one).
    void insertBlank();
    // False when no row was selected.
    bool remove();
    void removeAll();
    void up();
    void down();
    // The selected row's picture; empty for none or a blank row.
    QString selectedPicture() const;
    void showRowPreview(int row);

signals:
    // Remove found no row selected; the count is shown all the same.
    void nothingRemoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectButtons();

    PrintListModel *m_model = nullptr;
    PrintListBox *m_list = nullptr;
    PicturePreview *m_preview = nullptr;
    ListPane *m_pane = nullptr;
    QMenu *m_popup = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    QToolButton *m_removeAllButton = nullptr;
    QToolButton *m_removeButton = nullptr;
    QToolButton *m_addBlankButton = nullptr;
};

} // namespace kelvora
