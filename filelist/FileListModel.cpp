// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileListModel.h"

#include "NameSortKey.h"

#include <QCollator>
#include <QHash>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <numeric>
#include <vector>

namespace kelvora {

FileListModel::FileListModel(QObject *parent) : QAbstractTableModel(parent)
{}

void FileListModel::setEntries(QList<FileEntry> entries)
{
    sortEntries(entries);
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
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

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<QString> names;
    for (const QModelIndex &index : before)
        names.append(m_entries.at(index.row()).name());

    sortEntries(m_entries);

    // Names are unique, so they carry selections across the reordering.
    QHash<QString, int> rowOf;
    rowOf.reserve(m_entries.size());
    for (int row = 0; row < m_entries.size(); ++row)
        rowOf.insert(m_entries.at(row).name(), row);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf.value(names.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FileListModel::sortEntries(QList<FileEntry> &entries) const
{
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    const auto sortBy = [&](auto less) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    };

    if (m_sortColumn == FileEntry::Size) {
        sortBy([&](int a, int b) { return entries[a].bytes < entries[b].bytes; });
    } else if (m_sortColumn == FileEntry::WrittenTime) {
        sortBy([&](int a, int b) { return entries[a].written < entries[b].written; });
    } else {
        const QCollator collator(QLocale::system());
        std::vector<NameSortKey> keys;
        keys.reserve(entries.size());
        for (const FileEntry &e : std::as_const(entries))
            keys.emplace_back(e.texts[m_sortColumn], collator);
        sortBy([&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    }

    QList<FileEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : order)
        sorted.append(std::move(entries[i]));
    entries = std::move(sorted);
}

} // namespace kelvora
