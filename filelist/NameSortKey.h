// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QString>
#include <optional>
#include <vector>

namespace kelvora {

// Orders names as a person reads them: letters by the locale's collation
// without regard to case, runs of digits by their value ("IMG 2" before
// "IMG 10", "7" and "007" alike). Built once per name, compared often.
class NameSortKey
{
public:
    NameSortKey(const QString &text, const QCollator &collator);

    // Negative, zero or positive as this name comes before, with or after
    // the other.
    int compare(const NameSortKey &other) const;

private:
    struct Part
    {
        QString digits;                      // a number, without leading zeros
        std::optional<QCollatorSortKey> key; // or text, folded and collated
    };
    std::vector<Part> m_parts;
};

} // namespace kelvora
