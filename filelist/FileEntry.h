// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <array>

namespace kelvora {

// One listed file: the texts of its five columns, in column order.
struct FileEntry
{
    enum Column
    {
        Name,
        Size,
        Type,
        Attribution,
        WrittenTime,
        ColumnCount
    };

    std::array<QString, ColumnCount> texts;
    // What the Size and Written Time columns sort by; their texts do not
    // sort as their values do.
    qint64 bytes = 0;
    QDateTime written;
    // Where the listing found it: the pattern piece it matched first, then
    // the folder's own order. Rows equal by the sort column keep this order.
    qint64 listedOrder = 0;

    const QString &name() const { return texts[Name]; }
};

} // namespace kelvora
