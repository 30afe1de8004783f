// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileListModel.h"

#include "NameSortKey.h"

#include <QCollator>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <numeric>
#include <vector>

namespace kelvora {

FileListModel::FileListModel(QObject *parent)
    : QAbstractTableModel(parent), m_collator(QLocale::system())
{}

// The batch is sorted in the model's current order, so the single addEntries into the emptied list
// merges nothing.
void FileListModel::setEntries(QList<FileEntry> entries)
{
    beginListing();
    addEntries(SortRows(std::move(entries), m_order, m_collator));
    endListing();
}

void FileListModel::beginListing()
{
    // m_listing set to true keeps m_keys across batches until endListing().
    beginResetModel();
    m_entries.clear();
    m_keys.clear();
    m_listing = true;
    endResetModel();
}

void FileListModel::addEntries(const SortedRows &batch)
{
    if (batch.rows.isEmpty())
        return;
    // A batch in another order is re-sorted into m_order and passed back in. The second call
    // matches the order, so it does not recurse again.
    if (!(batch.order == m_order)) {
        addEntries(SortRows(batch.rows, m_order, m_collator));
        return;
    }
    // Keys for the rows already shown must exist before the batch's keys are appended after them,
    // so both stay aligned with m_entries.
    makeKeys();
    const int before = int(m_entries.size());
    // The new rows are first announced at the end; with 5 rows shown and 3 added, rows 5 to 7 are
    // inserted, then moved by applyOrder.
    beginInsertRows({}, before, before + int(batch.rows.size()) - 1);
    m_entries.append(batch.rows);
    m_keys.insert(m_keys.end(), batch.keys.begin(), batch.keys.end());
    endInsertRows();

    // Both runs are sorted; ties take the listing's order, as one sort of
    // the whole list would.
    const auto precedes = [this](int a, int b) {
        const int c = compareRows(a, b);
        return c != 0 ? c < 0 : m_entries.at(a).listedOrder < m_entries.at(b).listedOrder;
    };
    // order starts as the identity, 0 to n-1. Merging its two sorted runs, [0, before) and
    // [before, n), gives the row that belongs at each position.
    std::vector<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::inplace_merge(order.begin(), order.begin() + before, order.end(), precedes);
    applyOrder(order);
    // Outside a listing, keys are kept only for the length of one call.
    if (!m_listing)
        m_keys.clear();
}

void FileListModel::endListing()
{
    m_listing = false;
    m_keys.clear();
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FileEntry::ColumnCount);
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    // The row is bounds-checked because a stale index can outlive a reset.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_entries.at(index.row()).texts[index.column()];
    if (role == Qt::TextAlignmentRole && index.column() == FileEntry::Size)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList FileListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

// m_folder must end with "/" because the name is appended directly. As usual for Qt drags, the
// caller takes ownership of the returned QMimeData.
QMimeData *FileListModel::mimeData(const QModelIndexList &indexes) const
{
    // A selected row brings one index per column.
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && index.row() < m_entries.size() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QList<QUrl> urls;
    for (int row : std::as_const(rows))
        urls.append(QUrl::fromLocalFile(m_folder + m_entries.at(row).name()));
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions FileListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FileEntry::Name:
        return QStringLiteral("Name");
    case FileEntry::Size:
        return QStringLiteral("Size");
    case FileEntry::Type:
        return QStringLiteral("Type");
    case FileEntry::Attribution:
        return QStringLiteral("Attribution");
    case FileEntry::WrittenTime:
        return QStringLiteral("Written Time");
    }
    return {};
}

void FileListModel::sort(int column, Qt::SortOrder order)
{
    // Columns outside the five are ignored.
    if (column < 0 || column >= FileEntry::ColumnCount)
        return;
    m_order = RowOrder(column, order);
    // The keys are cleared first because makeKeys() only rebuilds on a count mismatch, and keys of
    // the old column with the same count would otherwise be reused.
    m_keys.clear();
    makeKeys();
    // Stable: rows equal by this column keep the order they are shown in.
    std::vector<int> rows(m_entries.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(),
                     [this](int a, int b) { return compareRows(a, b) < 0; });
    applyOrder(rows);
    if (!m_listing)
        m_keys.clear();
}

// Keys are built only for the text sort column, and only when their count differs from the rows',
// such as after a clear or a new batch.
void FileListModel::makeKeys()
{
    if (m_order.byText() && m_keys.size() != size_t(m_entries.size()))
        m_keys = m_order.keys(m_entries, 0, m_collator);
}

int FileListModel::compareRows(int a, int b) const
{
    const bool keyed = m_order.byText();
    // Keys are passed only in text order. Size and time comparisons get null pointers and use the
    // entries' values.
    return m_order.compare(m_entries.at(a), keyed ? &m_keys[size_t(a)] : nullptr, m_entries.at(b),
                           keyed ? &m_keys[size_t(b)] : nullptr);
}

void FileListModel::applyOrder(const std::vector<int> &order)
{
    // newRow inverts order. For example, order [2,0,1] gives newRow[2]=0, newRow[0]=1 and
    // newRow[1]=2, which remaps persistent indexes.
    std::vector<int> newRow(order.size());
    bool moved = false;
    for (size_t i = 0; i < order.size(); ++i) {
        newRow[size_t(order[i])] = int(i);
        moved = moved || order[i] != int(i);
    }
    // An unchanged order emits no layout signals, so views do not redraw for nothing.
    if (!moved)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<FileEntry> entries;
    entries.reserve(m_entries.size());
    for (int row : order)
        entries.append(std::move(m_entries[row]));
    m_entries = std::move(entries);
    // The keys are permuted in the same way as the entries so that key i stays with row i.
    if (!m_keys.empty()) {
        std::vector<NameSortKey> keys;
        keys.reserve(m_keys.size());
        for (int row : order)
            keys.push_back(std::move(m_keys[size_t(row)]));
        m_keys = std::move(keys);
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRow[size_t(index.row())], index.column()));
    // Persistent indexes, such as the selection, are moved to their rows' new positions before
    // layoutChanged.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace kelvora
