// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameSortKey.h"

namespace kelvora {

NameSortKey::NameSortKey(const QString &text, const QCollator &collator)
{
    // Folding first keeps case out also where the collator ignores its case
    // setting (the C locale).
    const QString folded = text.toCaseFolded();
    qsizetype i = 0;
    while (i < folded.size()) {
        const bool number = folded.at(i).isDigit();
        const qsizetype start = i;
        while (i < folded.size() && folded.at(i).isDigit() == number)
            ++i;
        Part part;
        if (number) {
            for (qsizetype k = start; k < i; ++k) {
                const int digit = folded.at(k).digitValue();
                if (digit > 0 || !part.digits.isEmpty())
                    part.digits.append(QLatin1Char(char('0' + digit)));
            }
        } else {
            part.key = collator.sortKey(folded.mid(start, i - start));
        }
        m_parts.push_back(std::move(part));
    }
}

int NameSortKey::compare(const NameSortKey &other) const
{
    const size_t common = std::min(m_parts.size(), other.m_parts.size());
    for (size_t i = 0; i < common; ++i) {
        const Part &a = m_parts[i];
        const Part &b = other.m_parts[i];
        // A number comes before text at the same place ("1a" before "a").
        if (!a.key && b.key)
            return -1;
        if (a.key && !b.key)
            return 1;
        int result = 0;
        if (a.key) {
            result = a.key->compare(*b.key);
        } else {
            // More digits make a larger number; equal lengths compare digit by digit.
            result = a.digits.size() != b.digits.size()
                         ? (a.digits.size() < b.digits.size() ? -1 : 1)
                         : QString::compare(a.digits, b.digits);
        }
        if (result != 0)
            return result;
    }
    if (m_parts.size() == other.m_parts.size())
        return 0;
    return m_parts.size() < other.m_parts.size() ? -1 : 1;
}

} // namespace kelvora
