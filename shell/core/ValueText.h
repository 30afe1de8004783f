// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace kelvora {

// The text forms in which numbers and booleans are stored, in the settings
// store and in document files alike.
namespace ValueText {

QString fromBool(bool value);
QString fromInt(qint64 value);
// Shortest text with at most seven significant digits, in the given number
// format (the user's by default) and without group separators.
QString fromReal(double value, const QLocale &locale = QLocale::system());

// Readers take "True"/"False" in any case and numbers (0 is False).
bool toBool(const QString &text, bool *ok = nullptr);
// Accept the user's format and, so files travel between locales, a plain "."
// or "," decimal point. Group separators are never written and not accepted.
double toReal(const QString &text, bool *ok = nullptr, const QLocale &locale = QLocale::system());
qint64 toInt(const QString &text, bool *ok = nullptr);

} // namespace ValueText
} // namespace kelvora
