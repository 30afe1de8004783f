// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>

namespace kelvora::ListingText {

// Size in whole kilobytes, rounded up, e.g. "2KB" for 1025 bytes.
QString sizeText(qint64 bytes);

// Text after the last "." of a file name, in lower case; empty without a ".".
QString extensionOf(const QString &fileName);

// The locale's short date and long time without the zone; the time is left
// out at exactly midnight.
QString writtenTimeText(const QDateTime &time, const QLocale &locale = QLocale::system());

// The same texts for a whole folder: the time format is worked out once and
// each day's date text is formatted once, which matters for thousands of
// files taken on a few days.
class WrittenTimeFormatter
{
public:
    explicit WrittenTimeFormatter(const QLocale &locale = QLocale::system());

    QString text(const QDateTime &time);

private:
    QLocale m_locale;
    QString m_timeFormat;
    QHash<qint64, QString> m_dates; // by Julian day
};

} // namespace kelvora::ListingText
