// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueText.h"

#include <cmath>

namespace kelvora::ValueText {

// The readers in toBool accept these two words in any case, so "TRUE" or "false" read back as
// well.
QString fromBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString fromInt(qint64 value)
{
    return QString::number(value);
}

QString fromReal(double value, const QLocale &locale)
{
    // NaN and the infinities are written as "0", which toReal reads back as a valid zero.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // With 'g' and seven digits, 0.5 gives "0.5" and 12345678.0 gives "1.234568e+07", which the
    // next line turns into "1.234568E+07".
    QString text = plain.toString(value, 'g', 7);
    // Qt writes "1e+07" where the classic form is "1E+07".
    return text.replace(QLatin1Char('e'), QLatin1Char('E'));
}

bool toBool(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    if (ok)
        *ok = true;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other text is read as a number, so "0" and "0,0" give false and "2" or "-1" give true;
    // text that is no number sets *ok false and returns false.
    bool numOk = false;
    const double n = toReal(t, &numOk);
    if (numOk)
        return n != 0.0;
    if (ok)
        *ok = false;
    return false;
}

double toReal(const QString &text, bool *ok, const QLocale &locale)
{
    const QString t = text.trimmed();
    bool good = false;
    double v = 0.0;
    if (!t.isEmpty()) {
        QLocale strict = locale;
        strict.setNumberOptions(QLocale::RejectGroupSeparator);
        v = strict.toDouble(t, &good);
        if (!good) {
            // When the user's format fails, commas become dots and the C locale parses, so "1,5"
            // reads as 1.5 in any locale, and "1,234" reads as 1.234, not as a thousand.
            QString dotted = t;
            dotted.replace(QLatin1Char(','), QLatin1Char('.'));
            v = QLocale::c().toDouble(dotted, &good);
        }
    }
    // Empty text, unparsable text and infinite results all end here as 0 with ok false.
    if (!good || !std::isfinite(v)) {
        good = false;
        v = 0.0;
    }
    if (ok)
        *ok = good;
    return v;
}

qint64 toInt(const QString &text, bool *ok)
{
    bool good = false;
    const double v = toReal(text, &good);
    // The limit lies below 2^53, so every accepted value is an exact whole number in a double;
    // "True" is rejected here, since toReal does not take it.
    if (!good || std::abs(v) > 9.0e15) {
        if (ok)
            *ok = false;
        return 0;
    }
    // 2.5 gives 2 and 3.5 gives 4.
    if (ok)
        *ok = true;
    // Whole numbers read from fractions round halves to even, as the
    // classic text-to-integer conversion does.
    return static_cast<qint64>(std::nearbyint(v));
}

} // namespace kelvora::ValueText
