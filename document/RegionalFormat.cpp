// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegionalFormat.h"

namespace kelvora::RegionalFormat {

namespace {
// Drops time-zone tokens ("t") outside quoted text, with the spaces before them.
QString withoutZone(const QString &format)
{
    // A single quote flips the quoted state and is kept in the output, so text in quotes, even a
    // "t", passes through. Example: "h:mm:ss AP t" becomes "h:mm:ss AP". trimmed also clears
    // spaces left before a token that came first.
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            continue;
        }
        out.append(c);
    }
    return out.trimmed();
}
} // namespace

QString ShortDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString LongTime(const QTime &time, const QLocale &locale)
{
    // The locale's own long time pattern is used, with its zone tokens removed.
    return locale.toString(time, withoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString GeneralDate(const QDateTime &moment, const QLocale &locale)
{
    // Milliseconds are not checked, so 00:00:00.500 still prints the date alone.
    const QTime time = moment.time();
    const QString date = ShortDate(moment.date(), locale);
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + QLatin1Char(' ') + LongTime(time, locale);
}

} // namespace kelvora::RegionalFormat
