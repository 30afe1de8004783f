// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Codes.h"
#include "StoredSection.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kelvora {

struct FontDesc;

// The value forms shared by the document file and the settings store, and
// the conversions back with their failures reported. Internal to the model.
namespace ValueForms {

QString Int(std::int32_t value);
QString Real(float value, const QLocale &locale);
QString Size(double points, const QLocale &locale);
QString Bool(bool value);

// Each returns false, leaving *out alone, when the text does not convert.
bool ToInt(const QString &text, std::int32_t *out);
bool ToReal(const QString &text, float *out);
bool ToSize(const QString &text, double *out);
bool ToBool(const QString &text, bool *out);

// A code is written and read as its number.
template <StoredCode E> QString Int(E value)
{
    return Int(ToCode(value));
}
template <StoredCode E> bool ToCodeValue(const QString &text, E *out)
{
    std::int32_t number = 0;
    if (!ToInt(text, &number))
        return false;
    *out = FromCode<E>(number);
    return true;
}

// Outcome of applying one key of a block.
enum class Let
{
    Unknown,
    Applied,
    Bad
};

// Collects "tag\r\nvalue" pairs of one block.
class Block
{
public:
    explicit Block(const QString &prefix) : m_prefix(prefix) {}
    // A line break inside a value would shift every later pair, so it is
    // written as a space.
    void add(const QString &key, QString value)
    {
        value.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_lines << m_prefix + key + QStringLiteral("]>") << value;
    }
    QString text() const { return m_lines.join(QStringLiteral("\r\n")); }

private:
    QString m_prefix;
    QStringList m_lines;
};

// Reads keys of one settings section, each falling back to its default and
// noting values that do not convert.
class SectionReader
{
public:
    SectionReader(const StoredSection &section, QStringList *badKeys)
        : m_section(section), m_badKeys(badKeys)
    {}
    QString text(const QString &key, const QString &defaultValue) const;
    std::int32_t integer(const QString &key, std::int32_t defaultValue) const;
    template <StoredCode E> E code(const QString &key, E defaultValue) const
    {
        return FromCode<E>(integer(key, ToCode(defaultValue)));
    }
    float real(const QString &key, float defaultValue) const;
    double size(const QString &key, double defaultValue) const;
    bool boolean(const QString &key, bool defaultValue) const;

private:
    QString raw(const QString &key, bool *present) const;
    void bad(const QString &key) const;

    const StoredSection &m_section;
    QStringList *m_badKeys;
};

// The six font keys (FontName .. FontUnderline) that headers, footers and
// labels share, in their written order.
void AddFont(Block &block, const FontDesc &font, const QLocale &locale);
Let LetFont(FontDesc &font, const QString &key, const QString &value);
void SaveFont(StoredSection &section, const FontDesc &font, const QLocale &locale);
void ReadFont(const SectionReader &reader, FontDesc &font);

// Applies a converted value through the setter; Bad when it does not convert.
template <typename T, typename Convert, typename Setter>
Let Apply(const QString &value, Convert convert, Setter set)
{
    T v{};
    if (!convert(value, &v))
        return Let::Bad;
    set(v);
    return Let::Applied;
}

} // namespace ValueForms
} // namespace kelvora
