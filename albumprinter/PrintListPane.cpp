// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListPane.h"

#include "ListPane.h"
#include "PaneButtons.h"
#include "PicturePreview.h"
#include "PrintListBox.h"
#include "PrintListModel.h"
#include "ThumbnailFeed.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

namespace kelvora {

PrintListPane::PrintListPane(Doc *doc, QSize previewSize, int buttonSide, QSize panelSize,
                             QObject *parent)
    : QObject(parent)
{
    m_pane = new ListPane;
    m_pane->setObjectName(QStringLiteral("picRegionRightBottom"));
    m_preview = new PicturePreview;
    m_preview->setObjectName(QStringLiteral("picListPreview"));
    m_preview->setFixedSize(previewSize);
    m_model = new PrintListModel(doc, this);
    m_list = new PrintListBox;
    m_list->setModel(m_model);
    AttachRowThumbnails(m_list, m_model);
    // Both objects are filtered: eventFilter watches the viewport for mouse presses and the list
    // itself for ContextMenu events.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_upButton = SquareButton(m_pane, "cmdUp", QStringLiteral("Up"), QStringLiteral("Move Item Up"),
                              buttonSide);
    m_downButton = SquareButton(m_pane, "cmdDown", QStringLiteral("Down"),
                                QStringLiteral("Move Item Down"), buttonSide);
    m_removeAllButton = SquareButton(m_pane, "cmdRemoveAll", QStringLiteral("RemoveAll"),
                                     QStringLiteral("Remove All"), buttonSide);
    m_removeButton = SquareButton(m_pane, "cmdRemove", QStringLiteral("Remove"),
                                  QStringLiteral("Remove Selected Item"), buttonSide);
    m_addBlankButton = SquareButton(m_pane, "cmdAddBlank", QStringLiteral("AddBlank"),
                                    QStringLiteral("Add Blank"), buttonSide);
    // The five buttons go into one panel in this order.
    QWidget *panel = ButtonPanel(
        m_pane, "fraSelectListButton", panelSize,
        {m_upButton, m_downButton, m_removeAllButton, m_removeButton, m_addBlankButton});
    m_pane->setParts(m_preview, m_list, panel);
    // The connections are made last, once the list and every button exist.
    connectButtons();
}

void PrintListPane::connectButtons()
{
    connect(m_addBlankButton, &QToolButton::clicked, this, &PrintListPane::addBlank);
    // With nothing selected, Remove changes nothing in the model and signals nothingRemoved
    // instead.
    connect(m_removeButton, &QToolButton::clicked, this, [this] {
        if (!remove())
            emit nothingRemoved();
    });
    connect(m_removeAllButton, &QToolButton::clicked, this, &PrintListPane::removeAll);
    connect(m_upButton, &QToolButton::clicked, this, &PrintListPane::up);
    connect(m_downButton, &QToolButton::clicked, this, &PrintListPane::down);
    // The preview follows the current row; the edits below block the list's signals while they
    // change rows and then call showRowPreview themselves, so the preview is shown once, for the
    // final row.
    connect(m_list, &PrintListBox::currentRowChanged, this, &PrintListPane::showRowPreview);
}

void PrintListPane::add(const QString &folder, const QStringList &names)
{
    // Row -1 puts the names at the end, all of them as a single undo step.
    m_model->insertFromFolder(-1, folder, names);
}

void PrintListPane::addBlank()
{
    m_model->appendBlank();
}

void PrintListPane::insertBlank()
{
    const QList<int> rows = m_list->selectedRows();
    // The blank goes just after the last entry selectedRows returns. Example: a selection ending
    // at row 5 puts it at row 6; with no selection in a 10-row list it goes to row 10, the end.
    const int row = rows.isEmpty() ? m_model->rowCount() : rows.last() + 1;
    {
        // While blocked, currentRowChanged cannot call showRowPreview in the middle of the change.
        const QSignalBlocker blocker(m_list);
        m_model->insertBlank(row);
        m_list->setCurrentRow(row);
    }
    showRowPreview(row);
}

bool PrintListPane::remove()
{
    const QList<int> rows = m_list->selectedRows();
    if (rows.isEmpty())
        return false;
    {
        const QSignalBlocker blocker(m_list);
        // Example: removing rows 3 and 4 from 5 rows leaves 3 rows, so the current row becomes
        // min(3, 2) = 2. When every row goes, min gives -1.
        m_model->remove(rows);
        // The row that took the first one's place, or the new last row.
        m_list->setCurrentRow(qMin(rows.first(), m_model->rowCount() - 1));
    }
    // For an emptied list the current row is -1, which clears the preview.
    showRowPreview(m_list->currentRow());
    return true;
}

void PrintListPane::removeAll()
{
    {
        const QSignalBlocker blocker(m_list);
        m_model->removeAll();
    }
    // -1 clears the preview and both tool tips.
    showRowPreview(-1);
}

void PrintListPane::up()
{
    const int row = m_list->selectedRow();
    const QSignalBlocker blocker(m_list);
    // moveUp fails at row 0 or with no selection, so the current row moves only when the swap
    // happened. The preview needs no refresh because the picture moved along with its row.
    if (m_model->moveUp(row))
        m_list->setCurrentRow(row - 1);
}

void PrintListPane::down()
{
    const int row = m_list->selectedRow();
    const QSignalBlocker blocker(m_list);
    // moveDown fails on the last row, so the current row only follows a real swap.
    if (m_model->moveDown(row))
        m_list->setCurrentRow(row + 1);
}

QString PrintListPane::selectedPicture() const
{
    const int row = m_list->selectedRow();
    if (row < 0 || m_model->isBlank(row))
        return QString();
    return m_model->rowText(row).trimmed();
}

void PrintListPane::showRowPreview(int row)
{
    // Any row out of range, including -1 from an empty list, clears the preview and the tool tips.
    if (row < 0 || row >= m_model->rowCount()) {
        m_list->setToolTip(QString());
        m_preview->setToolTip(QString());
        m_preview->clear();
        return;
    }
    const QString text = m_model->rowText(row);
    m_list->setToolTip(text);
    // A blank row still gets its BlankRow text as the list's tool tip, but no picture.
    if (m_model->isBlank(row)) {
        m_preview->clear();
        return;
    }
    m_preview->setToolTip(text);
    m_preview->showFile(text);
}

bool PrintListPane::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the list is being destroyed its viewport still
    // sends events here, and the half-gone list must not be asked anything.
    if (event->type() == QEvent::MouseButtonPress && watched == m_list->viewport()) {
        // The right button opens the pop-up on the current selection.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A right press is consumed only when a pop-up has been set; otherwise it falls through to
        // the list's normal handling.
        if (mouse->button() == Qt::RightButton && m_popup) {
            m_popup->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    // The list's own context-menu event is swallowed, so the pop-up opens only from the right
    // press above.
    if (watched == m_list && event->type() == QEvent::ContextMenu)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace kelvora
