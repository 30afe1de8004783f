// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintList.h"

#include "Doc.h"

#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>

namespace kelvora {

// Row text that stands for a blank item; rebuild gives it to every item of the blank style, so a
// loaded blank reads the same as an appended one.
const QString PrintList::BlankRow = QStringLiteral("---Blank---");

namespace {
const QString BlankName = QStringLiteral("Blank");
// The style value that marks an item as a blank cell; isBlank, appendBlank and rebuild all compare
// against it.
constexpr std::int32_t BlankStyle = 1;
} // namespace

PrintList::PrintList(QListWidget *rows, Doc *doc, QObject *parent)
    : QObject(parent), m_rows(rows), m_doc(doc)
{}

int PrintList::count() const
{
    return m_rows->count();
}

bool PrintList::isBlank(int row) const
{
    // Rows count from 0 and document items from 1, so row 0 is item 1; a row past the end has no
    // item and reads as not blank.
    const PhotoItem *item = m_doc->Item(row + 1);
    return item && item->Style() == BlankStyle;
}

void PrintList::appendPicture(const QString &rowText, const QString &fileName,
                              const QString &folder)
{
    // The document is asked first; when it refuses the item, no row is added and changed() is not
    // emitted, so rows and items stay paired.
    if (!m_doc->Add(fileName, folder))
        return;
    m_rows->addItem(rowText);
    emit changed();
}

void PrintList::appendFromFolder(const QString &folder, const QString &fileName)
{
    QString path = folder;
    // Example: folder "/photos" and name "a.jpg" give row "/photos/a.jpg" and folder "/photos/"; a
    // folder that already ends in "/" is kept as it is.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    appendPicture(path + fileName, fileName, path);
}

void PrintList::appendBlank()
{
    // The blank item takes the same word as name and folder; its row shows BlankRow instead.
    PhotoItem *item = m_doc->Add(BlankName, BlankName);
    if (!item)
        return;
    item->setStyle(BlankStyle);
    m_rows->addItem(BlankRow);
    emit changed();
}

void PrintList::appendDropped(const QStringList &paths)
{
    for (const QString &path : paths) {
        // The name as it stands on disk; the folder is what comes before it.
        const QString name = QFileInfo(path).fileName();
        // Example: "/photos/a.jpg" gives name "a.jpg" and folder "/photos/", the path cut by the
        // name's length.
        const QString folder = path.left(path.size() - name.size());
        // A refused path is skipped on its own; changed() follows once for the whole batch, even
        // when nothing was added.
        if (m_doc->Add(name, folder))
            m_rows->addItem(path);
    }
    emit changed();
}

bool PrintList::removeSelected()
{
    const int s = m_rows->currentRow();
    // The current row counts only when it is also selected; a current but unselected row removes
    // nothing.
    const bool removed = s >= 0 && m_rows->currentItem()->isSelected();
    if (removed) {
        // The widget's signals are held while the row goes, so no current-row or selection handler
        // runs in between.
        const QSignalBlocker blocker(m_rows);
        // Item s + 1 goes together with row s, keeping row i paired with item i + 1.
        m_doc->Remove(s + 1);
        delete m_rows->takeItem(s);
        m_rows->setToolTip(QString());
        m_rows->setCurrentRow(-1);
        m_rows->clearSelection();
    }
    // Emitted whether or not anything was removed.
    emit changed();
    return removed;
}

void PrintList::removeAll()
{
    {
        // Signals are held only for the widget's changes; the document is cleared after the block
        // ends.
        const QSignalBlocker blocker(m_rows);
        m_rows->clear();
        m_rows->setToolTip(QString());
    }
    m_doc->Clear();
    emit changed();
}

bool PrintList::moveUp()
{
    const int s = m_rows->currentRow();
    // Row 0 has nothing above it; an unselected current row is refused as in removeSelected.
    if (s < 1 || !m_rows->currentItem()->isSelected())
        return false;
    // Document and widget make the same swap: item s + 1 with its upper neighbour, row s with row
    // s - 1.
    m_doc->ItemUp(s + 1);
    const QSignalBlocker blocker(m_rows);
    QListWidgetItem *moved = m_rows->takeItem(s);
    m_rows->insertItem(s - 1, moved);
    m_rows->setCurrentRow(s - 1);
    emit changed();
    return true;
}

bool PrintList::moveDown()
{
    const int s = m_rows->currentRow();
    // Example: with 5 rows, s = 4 is the last row and cannot go down.
    if (s < 0 || s >= m_rows->count() - 1 || !m_rows->currentItem()->isSelected())
        return false;
    m_doc->ItemDown(s + 1);
    const QSignalBlocker blocker(m_rows);
    QListWidgetItem *moved = m_rows->takeItem(s);
    m_rows->insertItem(s + 1, moved);
    m_rows->setCurrentRow(s + 1);
    emit changed();
    return true;
}

void PrintList::rebuild()
{
    {
        const QSignalBlocker blocker(m_rows);
        m_rows->clear();
        m_rows->setToolTip(QString());
        QStringList rows;
        // Rows come back in document order, so row i again stands for item i + 1.
        for (const PhotoItem &item : *m_doc)
            rows.append(item.Style() == BlankStyle ? BlankRow : item.FileNameFull());
        m_rows->addItems(rows);
    }
    emit changed();
}

} // namespace kelvora
