// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListingText.h"

namespace kelvora::ListingText {

namespace {

// Qt's long time formats end in the zone ("t"); a file's time is local, so
// the zone only widens the column.
QString timeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            result += c;
    }
    result.remove(QLatin1String("()"));
    return result.simplified();
}

} // namespace

QString sizeText(qint64 bytes)
{
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return QString::number(kilobytes) + QLatin1String("KB");
}

QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

QString writtenTimeText(const QDateTime &time, const QLocale &locale)
{
    return WrittenTimeFormatter(locale).text(time);
}

WrittenTimeFormatter::WrittenTimeFormatter(const QLocale &locale)
    : m_locale(locale), m_timeFormat(timeFormatWithoutZone(locale))
{}

QString WrittenTimeFormatter::text(const QDateTime &time)
{
    const QDate day = time.date();
    auto date = m_dates.constFind(day.toJulianDay());
    if (date == m_dates.constEnd())
        date = m_dates.insert(day.toJulianDay(), m_locale.toString(day, QLocale::ShortFormat));
    // File times carry fractions of a second that the text never shows.
    if (time.time().msecsSinceStartOfDay() < 1000)
        return *date;
    return *date + QLatin1Char(' ') + m_locale.toString(time.time(), m_timeFormat);
}

} // namespace kelvora::ListingText
