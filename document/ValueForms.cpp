// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueForms.h"

#include "FontDesc.h"
#include "ValueText.h"

#include <cmath>
#include <limits>

namespace kelvora::ValueForms {

// Int, Bool and the To* converters below hand the work to ValueText; the To* forms add range
// checks and leave *out untouched on failure.
QString Int(std::int32_t value)
{
    return ValueText::fromInt(value);
}

QString Real(float value, const QLocale &locale)
{
    return ValueText::fromReal(static_cast<double>(value), locale);
}

// Rounds through FontDesc::RoundSize, prints four fixed decimals in the locale, then trims. For
// example, 10.5 gives "10.5000" and then "10.5", and 12.0 gives "12.0000", then "12.", then "12".
QString Size(double points, const QLocale &locale)
{
    QLocale plain = locale;
    // Without the group separator a size such as 1234.5 is written as "1234.5" rather than
    // "1,234.5", so the text stays one plain number.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(FontDesc::RoundSize(points), 'f', 4);
    const QString point = plain.decimalPoint();
    // The guard keeps the zeros of a whole number such as "100" from being chopped when the text
    // has no decimal point.
    if (text.contains(point)) {
        while (text.endsWith(plain.zeroDigit()))
            text.chop(1);
        // decimalPoint() is a QString, so the chop uses its length rather than assuming one
        // character.
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString Bool(bool value)
{
    return ValueText::fromBool(value);
}

// The text is parsed as a 64-bit value and then range-checked. "3000000000" parses, but it exceeds
// 2147483647, so the function returns false and *out keeps its value.
bool ToInt(const QString &text, std::int32_t *out)
{
    bool ok = false;
    const qint64 v = ValueText::toInt(text, &ok);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

// Magnitudes above the largest float are rejected so that the narrowing cast cannot give infinity;
// for example, 1e39 fails while 3.4e38 passes.
bool ToReal(const QString &text, float *out)
{
    bool ok = false;
    const double v = ValueText::toReal(text, &ok);
    if (!ok || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    *out = static_cast<float>(v);
    return true;
}

// A read size goes through the same RoundSize that Size applies before writing.
bool ToSize(const QString &text, double *out)
{
    bool ok = false;
    const double v = ValueText::toReal(text, &ok);
    // Font sizes are fixed-point values; anything past this is no size at all.
    if (!ok || std::abs(v) > 1.0e12)
        return false;
    *out = FontDesc::RoundSize(v);
    return true;
}

bool ToBool(const QString &text, bool *out)
{
    bool ok = false;
    const bool v = ValueText::toBool(text, &ok);
    if (!ok)
        return false;
    *out = v;
    return true;
}

// Presence is reported apart from the text, so a key stored with an empty value counts as present
// and still goes through conversion, where a missing key does not.
QString SectionReader::raw(const QString &key, bool *present) const
{
    const std::optional<QString> value = m_section.value(key);
    *present = value.has_value();
    return value.value_or(QString());
}

// A failure is noted as "section\key", for example "Header\FontSize". With a null list the failure
// is dropped.
void SectionReader::bad(const QString &key) const
{
    if (m_badKeys)
        m_badKeys->append(m_section.name() + QLatin1Char('\\') + key);
}

// A present but empty value is returned as empty; only a missing key yields the default.
QString SectionReader::text(const QString &key, const QString &defaultValue) const
{
    bool present = false;
    const QString value = raw(key, &present);
    return present ? value : defaultValue;
}

// The default comes back both when the key is missing and when ToInt fails, since ToInt then
// leaves v alone. Only the failure is noted through bad(). real, size and boolean follow the same
// pattern.
std::int32_t SectionReader::integer(const QString &key, std::int32_t defaultValue) const
{
    bool present = false;
    const QString value = raw(key, &present);
    std::int32_t v = defaultValue;
    if (present && !ToInt(value, &v))
        bad(key);
    return v;
}

float SectionReader::real(const QString &key, float defaultValue) const
{
    bool present = false;
    const QString value = raw(key, &present);
    float v = defaultValue;
    if (present && !ToReal(value, &v))
        bad(key);
    return v;
}

double SectionReader::size(const QString &key, double defaultValue) const
{
    bool present = false;
    const QString value = raw(key, &present);
    double v = defaultValue;
    if (present && !ToSize(value, &v))
        bad(key);
    return v;
}

bool SectionReader::boolean(const QString &key, bool defaultValue) const
{
    bool present = false;
    const QString value = raw(key, &present);
    bool v = defaultValue;
    if (present && !ToBool(value, &v))
        bad(key);
    return v;
}

// Writes the six font keys in a fixed order as tag/value pairs. Block::add turns line breaks in
// the name into spaces.
void AddFont(Block &block, const FontDesc &font, const QLocale &locale)
{
    block.add(QStringLiteral("FontName"), font.Name);
    block.add(QStringLiteral("FontSize"), Size(font.Size, locale));
    block.add(QStringLiteral("FontBold"), Bool(font.Bold));
    block.add(QStringLiteral("FontItalic"), Bool(font.Italic));
    block.add(QStringLiteral("FontStrikethrough"), Bool(font.Strikethrough));
    block.add(QStringLiteral("FontUnderline"), Bool(font.Underline));
}

// FontName is taken as-is. The other keys return Bad and leave their field unchanged when the
// value does not convert. Unknown lets the caller try its own keys.
Let LetFont(FontDesc &font, const QString &key, const QString &value)
{
    if (key == QLatin1String("FontName")) {
        font.Name = value;
        return Let::Applied;
    }
    if (key == QLatin1String("FontSize"))
        return Apply<double>(value, ToSize, [&](double v) { font.Size = v; });
    if (key == QLatin1String("FontBold"))
        return Apply<bool>(value, ToBool, [&](bool v) { font.Bold = v; });
    if (key == QLatin1String("FontItalic"))
        return Apply<bool>(value, ToBool, [&](bool v) { font.Italic = v; });
    if (key == QLatin1String("FontStrikethrough"))
        return Apply<bool>(value, ToBool, [&](bool v) { font.Strikethrough = v; });
    if (key == QLatin1String("FontUnderline"))
        return Apply<bool>(value, ToBool, [&](bool v) { font.Underline = v; });
    return Let::Unknown;
}

// Uses the same keys and value forms as AddFont, but stores them into a settings section.
void SaveFont(StoredSection &section, const FontDesc &font, const QLocale &locale)
{
    section.set(QStringLiteral("FontName"), font.Name);
    section.set(QStringLiteral("FontSize"), Size(font.Size, locale));
    section.set(QStringLiteral("FontBold"), Bool(font.Bold));
    section.set(QStringLiteral("FontItalic"), Bool(font.Italic));
    section.set(QStringLiteral("FontStrikethrough"), Bool(font.Strikethrough));
    section.set(QStringLiteral("FontUnderline"), Bool(font.Underline));
}

void ReadFont(const SectionReader &reader, FontDesc &font)
{
    font.Name = reader.text(QStringLiteral("FontName"), font.Name);
    font.Size = reader.size(QStringLiteral("FontSize"), 10.0);
    font.Bold = reader.boolean(QStringLiteral("FontBold"), false);
    font.Italic = reader.boolean(QStringLiteral("FontItalic"), false);
    font.Strikethrough = reader.boolean(QStringLiteral("FontStrikethrough"), false);
    font.Underline = reader.boolean(QStringLiteral("FontUnderline"), false);
}

} // namespace kelvora::ValueForms
