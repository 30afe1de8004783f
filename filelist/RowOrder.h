// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileEntry.h"
#include "NameSortKey.h"

#include <QCollator>
#include <QList>
#include <vector>

namespace kelvora {

// The order of file list rows by one column: sizes and times by value, the
// texts as a person reads them (NameSortKey), in either direction.
class RowOrder
{
public:
    RowOrder(int column, Qt::SortOrder order) : m_column(column), m_order(order) {}

    int column() const { return m_column; }
    Qt::SortOrder order() const { return m_order; }
    bool operator==(const RowOrder &) const = default;

    // Whether the column sorts by text, through one key per row.
    bool byText() const;
    // The keys of rows [from, end) for this column; none for size and time.
    std::vector<NameSortKey> keys(const QList<FileEntry> &rows, qsizetype from,
                                  const QCollator &collator) const;
    // Negative, zero or positive as row a comes before, with or after row b.
    // The keys are the rows' own, or null for size and time.
    int compare(const FileEntry &a, const NameSortKey *aKey, const FileEntry &b,
                const NameSortKey *bKey) const;

private:
    int m_column;
    Qt::SortOrder m_order;
};

// Rows in one order, with their keys, so a list merges them as they are.
struct SortedRows
{
    QList<FileEntry> rows;
    RowOrder order{FileEntry::Name, Qt::AscendingOrder};
    std::vector<NameSortKey> keys; // one per row when the order is by text
};

// Sorts rows; rows equal by the column keep the listing's order.
SortedRows SortRows(QList<FileEntry> rows, const RowOrder &order, const QCollator &collator);

} // namespace kelvora
