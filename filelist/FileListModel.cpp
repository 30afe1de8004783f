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

void FileListModel::setEntries(QList<FileEntry> entries)
{
    beginListing();
    addEntries(entries);
    endListing();
}

void FileListModel::beginListing()
{
    beginResetModel();
    m_entries.clear();
    m_keys.clear();
    m_listing = true;
    endResetModel();
}

void FileListModel::addEntries(const QList<FileEntry> &batch)
{
    if (batch.isEmpty())
        return;
    const int before = int(m_entries.size());
    beginInsertRows({}, before, before + int(batch.size()) - 1);
    m_entries.append(batch);
    appendKeys(before);
    endInsertRows();

    // The batch sorted on its own, then merged into the sorted rows: ties
    // take the listing's order, as one sort of the whole list would.
    const auto precedes = [this](int a, int b) {
        const int c = compareRows(a, b);
        return c != 0 ? c < 0 : m_entries.at(a).listedOrder < m_entries.at(b).listedOrder;
    };
    std::vector<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin() + before, order.end(), precedes);
    std::inplace_merge(order.begin(), order.begin() + before, order.end(), precedes);
    applyOrder(order);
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
    if (column < 0 || column >= FileEntry::ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    m_keys.clear();
    appendKeys(0);
    // Stable: rows equal by this column keep the order they are shown in.
    std::vector<int> rows(m_entries.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(),
                     [this](int a, int b) { return compareRows(a, b) < 0; });
    applyOrder(rows);
    if (!m_listing)
        m_keys.clear();
}

void FileListModel::appendKeys(qsizetype from)
{
    if (m_sortColumn == FileEntry::Size || m_sortColumn == FileEntry::WrittenTime)
        return;
    m_keys.reserve(m_entries.size());
    for (qsizetype row = from; row < m_entries.size(); ++row)
        m_keys.emplace_back(m_entries.at(row).texts[m_sortColumn], m_collator);
}

int FileListModel::compareRows(int a, int b) const
{
    int c = 0;
    if (m_sortColumn == FileEntry::Size) {
        const qint64 x = m_entries.at(a).bytes, y = m_entries.at(b).bytes;
        c = x < y ? -1 : (y < x ? 1 : 0);
    } else if (m_sortColumn == FileEntry::WrittenTime) {
        const QDateTime &x = m_entries.at(a).written, &y = m_entries.at(b).written;
        c = x < y ? -1 : (y < x ? 1 : 0);
    } else {
        c = m_keys[size_t(a)].compare(m_keys[size_t(b)]);
    }
    return m_sortOrder == Qt::AscendingOrder ? c : -c;
}

void FileListModel::applyOrder(const std::vector<int> &order)
{
    std::vector<int> newRow(order.size());
    bool moved = false;
    for (size_t i = 0; i < order.size(); ++i) {
        newRow[size_t(order[i])] = int(i);
        moved = moved || order[i] != int(i);
    }
    if (!moved)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<FileEntry> entries;
    entries.reserve(m_entries.size());
    for (int row : order)
        entries.append(std::move(m_entries[row]));
    m_entries = std::move(entries);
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
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace kelvora
