// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileEntry.h"
#include "NameSortKey.h"
#include "RowOrder.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <vector>

namespace kelvora {

// The rows of a file list, kept in display order: sorting reorders the rows
// themselves, so row i is always the i-th file the user sees.
class FileListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FileListModel(QObject *parent = nullptr);

    // Replaces every row at once, sorted by the current sort column.
    void setEntries(QList<FileEntry> entries);

    // A listing that arrives in batches: beginListing() empties the list,
    // each addEntries() merges its rows into their sorted places, and the
    // rows already shown keep their selection; endListing() ends it. While
    // it runs the model keeps the rows' sort keys, so a batch sorted in the
    // model's order (with its keys) costs one merge; one sorted otherwise is
    // sorted again here.
    void beginListing();
    void addEntries(const SortedRows &batch);
    void endListing();
    const RowOrder &order() const { return m_order; }
    const FileEntry &entry(int row) const { return m_entries.at(row); }
    // The listed folder, with its trailing "/": dragged rows become its files.
    void setFolder(const QString &folder) { m_folder = folder; }

    int sortColumn() const { return m_order.column(); }
    Qt::SortOrder sortOrder() const { return m_order.order(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Orders rows by size, by time, or by text as a person reads it (see
    // NameSortKey); equal values keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Rows can be dragged out as a list of local files (text/uri-list), in
    // display order; whether a drag starts is up to the view.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    void makeKeys();
    // Rows a and b by the sort column alone, in its direction.
    int compareRows(int a, int b) const;
    // Puts the row that is at order[i] at row i, selections following.
    void applyOrder(const std::vector<int> &order);

    QList<FileEntry> m_entries;
    // The text sort column's keys, row by row; kept while a listing runs.
    std::vector<NameSortKey> m_keys;
    QCollator m_collator;
    bool m_listing = false;
    QString m_folder;
    RowOrder m_order{FileEntry::Name, Qt::AscendingOrder};
};

} // namespace kelvora
