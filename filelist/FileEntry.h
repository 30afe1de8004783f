// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    const QString &name() const { return texts[Name]; }
};

} // namespace kelvora
