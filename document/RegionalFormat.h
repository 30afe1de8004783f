// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kelvora {

// Dates and times in the user's regional formats.
namespace RegionalFormat {

QString ShortDate(const QDate &date, const QLocale &locale = QLocale::system());
// The long time form without a time-zone name.
QString LongTime(const QTime &time, const QLocale &locale = QLocale::system());
// Short date, a space, long time; the date alone at exactly midnight.
QString GeneralDate(const QDateTime &moment, const QLocale &locale = QLocale::system());

} // namespace RegionalFormat
} // namespace kelvora
