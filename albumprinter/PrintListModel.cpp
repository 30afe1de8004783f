// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListModel.h"

#include "Doc.h"
#include "DocFile.h"
#include "FileTypes.h"
#include "RowThumbnails.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalBlocker>
#include <QUrl>
#include <algorithm>
#include <numeric>

namespace kelvora {

// Display text of blank rows; their PictureFileRole is an empty string.
const QString PrintListModel::BlankRow = QStringLiteral("---Blank---");
// Format of a drag of rows: row numbers, sorted and unique, joined by spaces in Latin-1, written
// by mimeData and read by DraggedRows.
const QString PrintListModel::RowsMimeType =
    QStringLiteral("application/x-kelvora-print-list-rows");

namespace {

// Name and folder given to every blank item.
const QString BlankName = QStringLiteral("Blank");
// Whole-document steps are the large ones; a hundred steps back is plenty.
constexpr int UndoLimit = 100;

QString withSlash(const QString &folder)
{
    // Example: "/photos" becomes "/photos/"; "/photos/" stays as it is.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QList<int> sortedUnique(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    // Duplicates are removed after sorting; example: {3, 1, 3} gives {1, 3}.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

// The base of every undo step: the one place that reaches the model's
// primitive changes, so nothing else can change the rows behind the stack.
class PrintListEdit : public QUndoCommand
{
public:
    using Placed = PrintListModel::PlacedItem;

protected:
    // Holds a reference, so the model must outlive every step on its stack; the model's destructor
    // clears the stack.
    PrintListEdit(PrintListModel &model, const QString &text) : QUndoCommand(text), m_model(model)
    {}

    // Each item's pointer is moved into the document, leaving emptied entries in the vector.
    void put(std::vector<Placed> &items) { m_model.putItems(items); }
    // Each taken item comes back paired with the row it left, in the order of rows.
    std::vector<Placed> take(const QList<int> &rows) { return m_model.takeItems(rows); }
    void setItem(int row, const PhotoItem &state) { m_model.setItem(row, state); }
    void restore(const QByteArray &snapshot) { m_model.restore(snapshot); }

    PrintListModel &m_model;
};

namespace {

// Rows that come (insert) or go (remove); the items out of the list are
// kept here, so they come back exactly as they were.
class RowsEdit : public PrintListEdit
{
public:
    // Inserting: items hold the new items at their rows. Removing: rows are
    // the rows to take out.
    static RowsEdit *inserting(PrintListModel &model, const QString &text,
                               std::vector<Placed> items)
    {
        // The rows are recorded from the items' own places, so undo takes out exactly the rows
        // redo put in.
        auto *edit = new RowsEdit(model, text, true);
        for (const Placed &placed : items)
            edit->m_rows.append(placed.first);
        // The step owns the new items until its first redo hands them to the document.
        edit->m_items = std::move(items);
        return edit;
    }
    // Rows come sorted and unique from remove and removeAll; the items themselves are taken only
    // on redo.
    static RowsEdit *removing(PrintListModel &model, const QString &text, QList<int> rows)
    {
        auto *edit = new RowsEdit(model, text, false);
        edit->m_rows = std::move(rows);
        return edit;
    }

    // Inserting: redo puts the held items in, undo takes them out again; removing works the other
    // way round.
    void redo() override { m_inserting ? putBack() : takeOut(); }
    void undo() override { m_inserting ? takeOut() : putBack(); }

private:
    RowsEdit(PrintListModel &model, const QString &text, bool inserting)
        : PrintListEdit(model, text), m_inserting(inserting)
    {}
    // The taken items replace the emptied ones and keep their row numbers for putBack.
    void takeOut() { m_items = take(m_rows); }
    // Items go back in ascending row order, so each lands at its old number. Example: taking rows
    // 1 and 3 of A B C D E leaves A C E; putting B at 1 then D at 3 restores A B C D E.
    void putBack()
    {
        put(m_items);
        // The items now belong to the document; only emptied entries were left.
        m_items.clear();
    }

    bool m_inserting;
    QList<int> m_rows;
    std::vector<Placed> m_items;
};

// Rows moved together to another place, keeping their order.
class MoveEdit : public PrintListEdit
{
public:
    // from and to have the same length; to are the consecutive rows where the moved block lands.
    MoveEdit(PrintListModel &model, const QString &text, QList<int> from, QList<int> to)
        : PrintListEdit(model, text), m_from(std::move(from)), m_to(std::move(to))
    {}

    void redo() override { move(m_from, m_to); }
    void undo() override { move(m_to, m_from); }

private:
    void move(const QList<int> &from, const QList<int> &to)
    {
        // Items come out with from's order kept in the vector.
        std::vector<Placed> items = take(from);
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].first = to.at(int(i));
        put(items);
    }

    QList<int> m_from;
    QList<int> m_to;
};

// One item's values before and after an edit made in place.
class ItemEdit : public PrintListEdit
{
public:
    // before and after are full copies made by copyOfItem and owned by the step.
    ItemEdit(PrintListModel &model, const QString &text, int row, std::unique_ptr<PhotoItem> before,
             std::unique_ptr<PhotoItem> after)
        : PrintListEdit(model, text), m_row(row), m_before(std::move(before)),
          m_after(std::move(after))
    {}

    // QUndoStack::push calls redo at once; that first call changes nothing because editItem
    // already made the edit, and later redos copy the after values in.
    void redo() override
    {
        // The edit itself already happened when the step was recorded.
        if (m_recorded)
            setItem(m_row, *m_after);
        m_recorded = true;
    }
    // Undo copies the before values back into the item at the same row.
    void undo() override { setItem(m_row, *m_before); }

private:
    int m_row;
    std::unique_ptr<PhotoItem> m_before;
    std::unique_ptr<PhotoItem> m_after;
    bool m_recorded = false;
};

// The whole document before and after a change of the layout or of every
// item, as compressed document files.
class DocumentEdit : public PrintListEdit
{
public:
    // Both snapshots come from snapshot(): compressed document files written in the C locale.
    DocumentEdit(PrintListModel &model, const QString &text, QByteArray before, QByteArray after)
        : PrintListEdit(model, text), m_before(std::move(before)), m_after(std::move(after))
    {}

    // As in ItemEdit, the redo run by push is skipped because the change was already made; later
    // redos restore the after state.
    void redo() override
    {
        if (m_recorded)
            restore(m_after);
        m_recorded = true;
    }
    void undo() override { restore(m_before); }

private:
    QByteArray m_before;
    QByteArray m_after;
    bool m_recorded = false;
};

} // namespace

PrintListModel::PrintListModel(Doc *doc, QObject *parent) : QAbstractListModel(parent), m_doc(doc)
{
    // Steps beyond the limit are dropped from the oldest end of the stack.
    m_undo.setUndoLimit(UndoLimit);
    // Each push, undo or redo moves the stack index, so each edit ends in changed().
    connect(&m_undo, &QUndoStack::indexChanged, this, &PrintListModel::changed);
}

PrintListModel::~PrintListModel()
{
    // Nobody listens any more: the window may be half gone.
    const QSignalBlocker blocker(&m_undo);
    // The steps are deleted with signals blocked, so no indexChanged reaches changed().
    m_undo.clear();
}

int PrintListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: child indexes have no rows; the count comes straight from the document.
    return parent.isValid() ? 0 : m_doc->Count();
}

QVariant PrintListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return rowText(index.row());
    case Qt::DecorationRole:
        return decoration(index.row());
    case OwnLookRole: {
        // Row 0 is document item 1 here as everywhere in the model.
        const PhotoItem *item = m_doc->Item(index.row() + 1);
        // True for a non-blank item when the item or its label returns false from AsDefault; blank
        // cells never carry the mark.
        return item && !isBlank(index.row()) &&
               (!item->AsDefault() || !item->ItemLabel().AsDefault());
    }
    case PictureFileRole:
        // Blank rows have no file; other rows give the same path as their display text.
        return isBlank(index.row()) ? QString() : rowText(index.row());
    default:
        return QVariant();
    }
}

QVariant PrintListModel::decoration(int row) const
{
    // Without a thumbnail source no decoration is drawn.
    if (!m_thumbnails)
        return QVariant();
    if (isBlank(row))
        return m_thumbnails->blankCell();
    // Thumbnails are looked up by the row text, the full path; a null image gets the placeholder,
    // and thumbnailArrived repaints the row when thumbnailReady names that path.
    const QImage thumbnail = m_thumbnails->thumbnail(rowText(row));
    return thumbnail.isNull() ? m_thumbnails->placeholder() : thumbnail;
}

void PrintListModel::setThumbnails(RowThumbnails *thumbnails)
{
    // Only this model's connections to the old source are cut.
    if (m_thumbnails)
        disconnect(m_thumbnails, nullptr, this, nullptr);
    m_thumbnails = thumbnails;
    if (thumbnails)
        connect(thumbnails, &RowThumbnails::thumbnailReady, this,
                &PrintListModel::thumbnailArrived);
    // Every row's decoration is refreshed, since each came from the old source.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

RowThumbnails *PrintListModel::thumbnails() const
{
    return m_thumbnails;
}

void PrintListModel::thumbnailArrived(const QString &path)
{
    // The same file may stand in several rows.
    for (int row = 0; row < rowCount(); ++row) {
        // Each matching row repaints its decoration role and nothing else.
        if (!isBlank(row) && rowText(row) == path)
            emit dataChanged(index(row), index(row), {Qt::DecorationRole});
    }
}

// Drag and drop ---------------------------------------------------------------------

Qt::ItemFlags PrintListModel::flags(const QModelIndex &index) const
{
    // Only the gaps between rows take drops: a drop never lands "on" a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Valid rows can be dragged but not dropped on.
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

Qt::DropActions PrintListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions PrintListModel::supportedDragActions() const
{
    // Rows dragged out of this list are only ever moved.
    return Qt::MoveAction;
}

QStringList PrintListModel::mimeTypes() const
{
    return {RowsMimeType, QStringLiteral("text/uri-list")};
}

QMimeData *PrintListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid())
            rows.append(index.row());
    }
    QStringList numbers;
    // Rows go out sorted and unique, whatever order the view selected them in.
    for (int row : sortedUnique(rows))
        numbers.append(QString::number(row));
    auto *data = new QMimeData;
    // Only the rows format is set; PrintListBox accepts it only from the list it came from.
    data->setData(RowsMimeType, numbers.join(QLatin1Char(' ')).toLatin1());
    return data;
}

bool PrintListModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                     const QModelIndex &parent) const
{
    if (!data || parent.isValid())
        return false;
    // A drag of rows must be a move; other data needs at least one local picture path.
    if (data->hasFormat(RowsMimeType))
        return action == Qt::MoveAction;
    return !PicturePaths(data).isEmpty();
}

bool PrintListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A row of -1 or past the end means appending.
    const int at = row < 0 || row > rowCount() ? rowCount() : row;
    if (data->hasFormat(RowsMimeType))
        return moveRows(DraggedRows(data), at) >= 0;
    insertDropped(at, PicturePaths(data));
    return true;
}

QList<int> PrintListModel::DraggedRows(const QMimeData *data)
{
    QList<int> rows;
    if (!data)
        return rows;
    for (const QByteArray &number : data->data(RowsMimeType).split(' ')) {
        bool ok = false;
        // Empty or non-numeric parts are skipped; example: "1 3 x 3" gives {1, 3}.
        const int row = number.toInt(&ok);
        if (ok)
            rows.append(row);
    }
    return sortedUnique(rows);
}

QStringList PrintListModel::PicturePaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // Only local files count; other links are skipped.
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Folders are left out even when their name passes IsPictureFile.
        if (IsPictureFile(path) && !QFileInfo(path).isDir())
            paths.append(path);
    }
    return paths;
}

// Rows ------------------------------------------------------------------------------

QString PrintListModel::rowText(int row) const
{
    const PhotoItem *item = m_doc->Item(row + 1);
    if (!item)
        return QString();
    // Blank items show BlankRow; others their full file name.
    return item->Style() == PhotoItem::Blank ? BlankRow : item->FileNameFull();
}

QStringList PrintListModel::rowTexts() const
{
    QStringList rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.append(rowText(row));
    return rows;
}

bool PrintListModel::isBlank(int row) const
{
    const PhotoItem *item = m_doc->Item(row + 1);
    return item && item->Style() == PhotoItem::Blank;
}

// Edits -----------------------------------------------------------------------------

void PrintListModel::appendFromFolder(const QString &folder, const QString &fileName)
{
    // -1 means the end, as insertFromFolder reads it.
    insertFromFolder(-1, folder, {fileName});
}

void PrintListModel::insertFromFolder(int row, const QString &folder, const QStringList &names)
{
    if (names.isEmpty())
        return;
    // Example: with 3 rows, row 7 gives at 3, the end.
    const int at = row < 0 || row > rowCount() ? rowCount() : row;
    const QString path = withSlash(folder);
    std::vector<PlacedItem> items;
    // The names take consecutive rows from at, in order; the items are made here but enter the
    // document only when the pushed step runs its redo.
    for (const QString &name : names)
        items.emplace_back(at + int(items.size()), m_doc->NewItem(name, path));
    // push runs redo at once, inserting the rows, and keeps the step for undo to take them out
    // again.
    m_undo.push(RowsEdit::inserting(*this, tr("Add"), std::move(items)));
}

void PrintListModel::appendBlank()
{
    insertBlank(-1);
}

void PrintListModel::insertBlank(int row)
{
    const int at = row < 0 || row > rowCount() ? rowCount() : row;
    std::vector<PlacedItem> items;
    items.emplace_back(at, m_doc->NewItem(BlankName, BlankName));
    // The blank style is set before the push, so the row appears already blank.
    items.front().second->setStyle(PhotoItem::Blank);
    m_undo.push(RowsEdit::inserting(*this, tr("Blank"), std::move(items)));
}

void PrintListModel::appendDropped(const QStringList &paths)
{
    insertDropped(-1, paths);
}

void PrintListModel::insertDropped(int row, const QStringList &paths)
{
    // An empty drop records no step but still emits changed().
    if (paths.isEmpty()) {
        emit changed();
        return;
    }
    const int at = row < 0 || row > rowCount() ? rowCount() : row;
    std::vector<PlacedItem> items;
    for (const QString &path : paths) {
        // The name as it stands on disk; the folder is what comes before it.
        const QString name = QFileInfo(path).fileName();
        // Example: "/photos/a.jpg" at row 2 gives name "a.jpg", folder "/photos/" and row 2; the
        // next path goes to row 3.
        items.emplace_back(at + int(items.size()),
                           m_doc->NewItem(name, path.left(path.size() - name.size())));
    }
    m_undo.push(RowsEdit::inserting(*this, tr("Drop"), std::move(items)));
}

bool PrintListModel::remove(int row)
{
    return remove(QList<int>{row});
}

bool PrintListModel::remove(const QList<int> &rows)
{
    QList<int> existing;
    // Out-of-range rows are dropped and the rest are sorted and unique, as the step's take and put
    // need.
    for (int row : sortedUnique(rows)) {
        if (row >= 0 && row < rowCount())
            existing.append(row);
    }
    // Nothing valid to remove: no step, and false.
    if (existing.isEmpty())
        return false;
    m_undo.push(RowsEdit::removing(*this, tr("Remove"), existing));
    return true;
}

void PrintListModel::removeAll()
{
    if (rowCount() == 0) {
        emit changed();
        return;
    }
    // Every row from 0 to count - 1 in one step, which a single undo puts back as a whole.
    QList<int> rows(rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    m_undo.push(RowsEdit::removing(*this, tr("Remove All"), rows));
}

bool PrintListModel::moveUp(int row)
{
    if (row < 1 || row >= rowCount())
        return false;
    // The destination is a gap counted before the move: moving row r up means landing before row r
    // - 1.
    return moveRows({row}, row - 1) >= 0;
}

bool PrintListModel::moveDown(int row)
{
    if (row < 0 || row >= rowCount() - 1)
        return false;
    // Down by one means landing before row + 2. Example: row 1 with destination 3 gives first 3 -
    // 1 = 2.
    return moveRows({row}, row + 2) >= 0;
}

int PrintListModel::moveRows(const QList<int> &rows, int destination)
{
    QList<int> from;
    for (int row : sortedUnique(rows)) {
        if (row >= 0 && row < rowCount())
            from.append(row);
    }
    if (from.isEmpty() || destination < 0 || destination > rowCount())
        return -1;
    // The destination counted once the moved rows are out of the list.
    const int before = int(std::count_if(from.cbegin(), from.cend(),
                                         [destination](int row) { return row < destination; }));
    // Example: rows {1, 2} to destination 5 both lie above it, so they start at 3 and to is {3,
    // 4}.
    const int first = destination - before;
    QList<int> to;
    for (int i = 0; i < from.size(); ++i)
        to.append(first + i);
    // Rows that would land where they already are, such as a row dropped in its own gap, record no
    // step.
    if (to == from)
        return -1;
    m_undo.push(new MoveEdit(*this, tr("Move"), from, to));
    // The first row the moved block now occupies.
    return first;
}

bool PrintListModel::editItem(int row, const ItemEditor &edit)
{
    if (row < 0 || row >= rowCount())
        return false;
    // The copy taken before the editor runs is what undo restores.
    std::unique_ptr<PhotoItem> before = copyOfItem(row);
    // The editor gets the document and the item's number, row + 1; on false no step is recorded
    // and no dataChanged is emitted.
    if (!edit(*m_doc, row + 1))
        return false;
    emit dataChanged(index(row), index(row));
    // The step's first redo is skipped, since the edit was already made.
    m_undo.push(new ItemEdit(*this, tr("Item Setting"), row, std::move(before), copyOfItem(row)));
    return true;
}

void PrintListModel::applyDefaultsToAll()
{
    changeDocument(tr("Set All as Default"), [](Doc &doc) {
        // Returning true leaves it to the snapshot comparison whether a step is recorded.
        doc.ApplyToAll(true);
        return true;
    });
}

bool PrintListModel::changeDocument(const QString &name, const std::function<bool(Doc &)> &change)
{
    // Taken before the change so undo can restore the whole document.
    QByteArray before = snapshot();
    if (!change(*m_doc))
        return false;
    // Rows are repainted before the comparison, so a change that ends where it began has still
    // repainted them.
    allItemsChanged();
    QByteArray after = snapshot();
    // A change that ends where it began is no step (nor a modification).
    if (after == before)
        return false;
    // The step's first redo skips restoring, leaving the document as the change made it.
    m_undo.push(new DocumentEdit(*this, name, std::move(before), std::move(after)));
    return true;
}

bool PrintListModel::load(const std::function<bool(Doc &)> &load)
{
    // The whole model is reset around the load, since it may replace every item.
    beginResetModel();
    const bool loaded = load(*m_doc);
    endResetModel();
    if (loaded) {
        // A loaded document starts with no undo history and unmodified; after a failed load the
        // old history stays.
        m_undo.clear();
        m_forcedModified = false;
    }
    // Emitted whether or not the load worked.
    emit changed();
    return loaded;
}

bool PrintListModel::isModified() const
{
    // Modified when forced, or when the stack's index differs from its clean index, as after an
    // edit since setModified(false).
    return m_forcedModified || !m_undo.isClean();
}

void PrintListModel::setModified(bool modified)
{
    // Forcing marks the document modified even with a clean stack; clearing also makes the current
    // stack index the clean one.
    m_forcedModified = modified;
    if (!modified)
        m_undo.setClean();
}

// Primitives ------------------------------------------------------------------------

void PrintListModel::putItems(std::vector<PlacedItem> &items)
{
    // One row tells the view exactly; many at once are cheaper as a reset.
    const bool single = items.size() == 1;
    // A single insert tells the view about just that row; several at once reset the whole model.
    if (single)
        beginInsertRows(QModelIndex(), items.front().first, items.front().first);
    else
        beginResetModel();
    // Items go in vector order at document position row + 1.
    for (PlacedItem &placed : items)
        m_doc->Insert(placed.first + 1, std::move(placed.second));
    if (single)
        endInsertRows();
    else
        endResetModel();
}

std::vector<PrintListModel::PlacedItem> PrintListModel::takeItems(const QList<int> &rows)
{
    // Sized up front so each item lands at the index of its row in rows.
    std::vector<PlacedItem> items(rows.size());
    const bool single = rows.size() == 1;
    if (single)
        beginRemoveRows(QModelIndex(), rows.front(), rows.front());
    else
        beginResetModel();
    // From the bottom up, so the rows still to go keep their numbers.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        items[i] = {rows.at(i), m_doc->Take(rows.at(i) + 1)};
    if (single)
        endRemoveRows();
    else
        endResetModel();
    return items;
}

std::unique_ptr<PhotoItem> PrintListModel::copyOfItem(int row) const
{
    // A fresh item with empty name and folder, then filled from the row's item by CopyFrom; the
    // row must exist.
    std::unique_ptr<PhotoItem> copy = m_doc->NewItem(QString(), QString());
    copy->CopyFrom(*m_doc->Item(row + 1));
    return copy;
}

void PrintListModel::setItem(int row, const PhotoItem &state)
{
    // A row that no longer exists is skipped.
    if (PhotoItem *item = m_doc->Item(row + 1)) {
        item->CopyFrom(state);
        emit dataChanged(index(row), index(row));
    }
}

QByteArray PrintListModel::snapshot() const
{
    QBuffer buffer;
    // Writes into the buffer's own byte array.
    buffer.open(QIODevice::WriteOnly);
    // The C locale makes the text independent of the user's locale, so equal documents give equal
    // snapshots for changeDocument to compare.
    DocFile::Write(*m_doc, buffer, QLocale::c());
    // Compressed, since the stack may hold up to UndoLimit steps, each with two whole documents.
    return qCompress(buffer.data());
}

void PrintListModel::restore(const QByteArray &snapshot)
{
    QByteArray text = qUncompress(snapshot);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    beginResetModel();
    // Read into the existing document inside a reset, so the view fetches every row again.
    DocFile::Read(*m_doc, buffer);
    endResetModel();
    // Tells listeners that a whole document state was restored by an undo or redo.
    emit layoutRestored();
}

void PrintListModel::allItemsChanged()
{
    // No rows, no signal: index(rowCount() - 1) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

} // namespace kelvora
