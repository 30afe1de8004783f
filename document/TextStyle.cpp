// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextStyle.h"

#include "ValueForms.h"

namespace kelvora {

using namespace ValueForms;

void TextStyle::AddTextKeys(Block &block, const QLocale &locale, std::int32_t styleCode) const
{
    // Font keys come first, then the rest in the order the header gives. The Style value is the
    // owner's code, not a field of this class.
    AddFont(block, m_font, locale);
    block.add(QStringLiteral("FontColor"), Int(m_fontColor));
    block.add(QStringLiteral("Text"), m_caption);
    block.add(QStringLiteral("Alignment"), Int(m_alignment));
    block.add(QStringLiteral("Style"), Int(styleCode));
    block.add(QStringLiteral("Spacing"), Real(m_spacing, locale));
}

Let TextStyle::LetTextKey(const QString &key, const QString &value)
{
    // Font keys are tried first; any result but Unknown ends the lookup.
    const Let r = LetFont(m_font, key, value);
    if (r != Let::Unknown)
        return r;
    auto integer = [&](std::int32_t &field) {
        return Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { field = v; });
    };
    if (key == QLatin1String("FontColor"))
        return integer(m_fontColor);
    // Text is taken as it stands, so this key is never Bad.
    if (key == QLatin1String("Text")) {
        m_caption = value;
        return Let::Applied;
    }
    if (key == QLatin1String("Alignment"))
        return integer(m_alignment);
    if (key == QLatin1String("Spacing"))
        return Apply<float>(value, ToReal, [&](float v) { m_spacing = v; });
    // Style falls through to here, so the owner can handle it.
    return Let::Unknown;
}

void TextStyle::SaveTextKeys(StoredSection &section, const QLocale &locale,
                             std::int32_t styleCode) const
{
    // Writes the same keys in the same order as AddTextKeys, with values as text.
    SaveFont(section, m_font, locale);
    section.set(QStringLiteral("FontColor"), Int(m_fontColor));
    section.set(QStringLiteral("Text"), m_caption);
    section.set(QStringLiteral("Alignment"), Int(m_alignment));
    section.set(QStringLiteral("Style"), Int(styleCode));
    section.set(QStringLiteral("Spacing"), Real(m_spacing, locale));
}

void TextStyle::ReadTextKeys(const SectionReader &reader)
{
    // Defaults when a key is missing or unreadable: alignment 2 and spacing 0.1. Style is left for
    // the owner to read.
    ReadFont(reader, m_font);
    m_fontColor = reader.integer(QStringLiteral("FontColor"), 0);
    m_caption = reader.text(QStringLiteral("Text"), QString());
    m_alignment = reader.integer(QStringLiteral("Alignment"), 2);
    m_spacing = reader.real(QStringLiteral("Spacing"), 0.1f);
}

} // namespace kelvora
