// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PropertyBag.h"

namespace kelvora {

// Keeps a control's saved properties in one section of the settings store.
class SettingsPropertyBag : public trayvane::PropertyBag
{
public:
    explicit SettingsPropertyBag(const QString &section) : m_section(section) {}

    QString readProperty(const QString &name, const QString &defaultValue) const override;
    void writeProperty(const QString &name, const QString &value) override;
    bool contains(const QString &name) const;

private:
    QString m_section;
};

} // namespace kelvora
