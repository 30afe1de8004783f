// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trayvane_export.h"

#include <QString>

namespace trayvane {

// Where the host keeps the control's saved properties. Values are text: whole
// numbers in decimal, the picture as base64 of its icon file.
class TRAYVANE_EXPORT PropertyBag
{
public:
    virtual ~PropertyBag() = default;
    virtual QString readProperty(const QString &name, const QString &defaultValue) const = 0;
    virtual void writeProperty(const QString &name, const QString &value) = 0;
};

} // namespace trayvane
