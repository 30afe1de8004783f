// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontDesc.h"

#include <QLocale>
#include <QString>
#include <cstdint>

namespace kelvora {

class StoredSection;

namespace ValueForms {
class Block;
class SectionReader;
enum class Let;
} // namespace ValueForms

// The printed text and its look, shared by headers, footers and labels.
// The kind of text (Style) belongs to the owner, whose type it has.
class TextStyle
{
public:
    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    const FontDesc &Font() const { return m_font; }
    FontDesc &Font() { return m_font; }
    void setFont(const FontDesc &font) { m_font = font; }
    std::int32_t FontColor() const { return m_fontColor; }
    void setFontColor(std::int32_t color) { m_fontColor = color; }
    std::int32_t Alignment() const { return m_alignment; }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }
    float Spacing() const { return m_spacing; }
    void setSpacing(float spacing) { m_spacing = spacing; }

protected:
    TextStyle() = default;
    ~TextStyle() = default;
    TextStyle(const TextStyle &) = default;
    TextStyle &operator=(const TextStyle &) = default;
    TextStyle(TextStyle &&) = default;
    TextStyle &operator=(TextStyle &&) = default;

    // The leading keys of a block or section, FontName .. Spacing, in their
    // written order, with the owner's Style as its stored number; the owner
    // adds its own keys after them.
    void AddTextKeys(ValueForms::Block &block, const QLocale &locale, std::int32_t styleCode) const;
    // Unknown for a key that is not one of them; Style is the owner's.
    ValueForms::Let LetTextKey(const QString &key, const QString &value);
    void SaveTextKeys(StoredSection &section, const QLocale &locale, std::int32_t styleCode) const;
    // Every key but Style.
    void ReadTextKeys(const ValueForms::SectionReader &reader);

private:
    QString m_caption;
    FontDesc m_font;
    std::int32_t m_fontColor = 0;
    std::int32_t m_alignment = 0;
    float m_spacing = 0;
};

} // namespace kelvora
