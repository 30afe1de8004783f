// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowOrder.h"

#include <algorithm>
#include <numeric>

namespace kelvora {

namespace {

template <typename T> int threeWay(const T &a, const T &b)
{
    // Uses only operator<, so it works for numbers and QDateTime alike.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

bool RowOrder::byText() const
{
    // Every column other than Size and WrittenTime, including Type and attributes, sorts by its
    // text.
    return m_column != FileEntry::Size && m_column != FileEntry::WrittenTime;
}

std::vector<NameSortKey> RowOrder::keys(const QList<FileEntry> &rows, qsizetype from,
                                        const QCollator &collator) const
{
    std::vector<NameSortKey> keys;
    if (!byText())
        return keys;
    // from must not exceed rows.size(), or the reserve count goes negative.
    keys.reserve(size_t(rows.size() - from));
    for (qsizetype row = from; row < rows.size(); ++row)
        keys.emplace_back(rows.at(row).texts[m_column], collator);
    return keys;
}

int RowOrder::compare(const FileEntry &a, const NameSortKey *aKey, const FileEntry &b,
                      const NameSortKey *bKey) const
{
    int c = 0;
    // Size and time compare the raw values; other columns need both keys, which must not be null
    // here.
    if (m_column == FileEntry::Size)
        c = threeWay(a.bytes, b.bytes);
    else if (m_column == FileEntry::WrittenTime)
        c = threeWay(a.written, b.written);
    else
        c = aKey->compare(*bKey);
    // Descending only negates the result; equal rows stay equal.
    return m_order == Qt::AscendingOrder ? c : -c;
}

SortedRows SortRows(QList<FileEntry> rows, const RowOrder &order, const QCollator &collator)
{
    std::vector<NameSortKey> keys = order.keys(rows, 0, collator);
    const auto key = [&keys](int row) {
        return keys.empty() ? nullptr : &keys[size_t(row)];
    };
    // Indices are sorted instead of the rows, so keys[i] stays tied to rows[i] until both are
    // moved out together.
    std::vector<int> sorted(rows.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const int c = order.compare(rows.at(a), key(a), rows.at(b), key(b));
        // Ties fall back to listedOrder, ascending in both directions, so equal rows keep the
        // listing's order even though std::sort is not stable.
        return c != 0 ? c < 0 : rows.at(a).listedOrder < rows.at(b).listedOrder;
    });
    SortedRows result{{}, order, {}};
    result.rows.reserve(rows.size());
    result.keys.reserve(keys.size());
    for (int row : sorted) {
        result.rows.append(std::move(rows[row]));
        if (!keys.empty())
            result.keys.push_back(std::move(keys[size_t(row)]));
    }
    return result;
}

} // namespace kelvora
