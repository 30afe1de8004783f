// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsPropertyBag.h"

#include "SettingsStore.h"

namespace kelvora {

// Reads from the shared settings store, under the program's name and this bag's section; a key
// that is absent gives defaultValue.
QString SettingsPropertyBag::readProperty(const QString &name, const QString &defaultValue) const
{
    return ReadSetting(AppName, m_section, name, defaultValue);
}

void SettingsPropertyBag::writeProperty(const QString &name, const QString &value)
{
    WriteSetting(AppName, m_section, name, value);
}

bool SettingsPropertyBag::contains(const QString &name) const
{
    // Listing the section, rather than reading one key, tells an absent key from one stored empty.
    // The case-blind match agrees with the store's NOCASE keys.
    for (const auto &entry : ListSection(AppName, m_section)) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace kelvora
