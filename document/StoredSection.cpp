// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredSection.h"

namespace kelvora {

StoredSection::StoredSection(QString name, Values values)
    : m_name(std::move(name)), m_values(std::move(values))
{}

std::optional<QString> StoredSection::value(const QString &key) const
{
    // Linear scan, case-insensitive; the first match in written order wins.
    for (const auto &[storedKey, storedValue] : m_values) {
        if (storedKey.compare(key, Qt::CaseInsensitive) == 0)
            return storedValue;
    }
    return std::nullopt;
}

void StoredSection::set(const QString &key, const QString &value)
{
    for (auto &[storedKey, storedValue] : m_values) {
        // The stored key keeps its spelling: set("frame", v) on an existing "Frame" changes only
        // the value.
        if (storedKey.compare(key, Qt::CaseInsensitive) == 0) {
            storedValue = value;
            return;
        }
    }
    m_values.append({key, value});
}

} // namespace kelvora
