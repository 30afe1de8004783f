// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppInfo.h"

namespace kelvora {

QString DecimalSeparatorOf(const QLocale &locale)
{
    // With a comma locale, 1.2 becomes "1,2"; dropping the "2" and the "1" leaves ",". Only the
    // Latin digits are stripped, so a locale that uses other digits keeps them.
    QString text = locale.toString(1.2, 'f', 1);
    if (text.endsWith(QLatin1Char('2')))
        text.chop(1);
    if (text.startsWith(QLatin1Char('1')))
        text.remove(0, 1);
    return text;
}

QString AppInfo::DecimalSeparator()
{
    // Computed once from the system locale on the first call and kept for the rest of the run.
    static const QString separator = DecimalSeparatorOf(QLocale::system());
    return separator;
}

QString AppInfo::VersionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(KELVORA_VERSION_MAJOR)
        .arg(KELVORA_VERSION_MINOR)
        .arg(KELVORA_VERSION_PATCH);
}

} // namespace kelvora
