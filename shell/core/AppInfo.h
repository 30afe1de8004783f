// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace kelvora {

// The decimal separator of a number format: 1.2 formatted, less the digits
// around it.
QString DecimalSeparatorOf(const QLocale &locale);

// Program-wide texts found once at start.
struct AppInfo
{
    static QString DecimalSeparator();
    // Major, minor and revision joined by "." (2.0.13 style).
    static QString VersionText();
};

} // namespace kelvora
