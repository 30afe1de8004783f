// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontDesc.h"

#include <QLocale>
#include <QString>
#include <cstdint>

namespace kelvora {

namespace ValueForms {
class Block;
class SectionReader;
enum class Let;
} // namespace ValueForms

// The printed text and its look, shared by headers, footers and labels.
// Style's values belong to the class that owns the text.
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
    std::int32_t Style() const { return m_style; }
    void setStyle(std::int32_t style) { m_style = style; }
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
    // written order; the owner adds its own keys after them.
    void AddTextKeys(ValueForms::Block &block, const QLocale &locale) const;
    // Unknown for a key that is not one of them.
    ValueForms::Let LetTextKey(const QString &key, const QString &value);
    void SaveTextKeys(const QString &app, const QString &section, const QLocale &locale) const;
    void ReadTextKeys(const ValueForms::SectionReader &reader, std::int32_t defaultStyle);

private:
    QString m_caption;
    FontDesc m_font;
    std::int32_t m_fontColor = 0;
    std::int32_t m_alignment = 0;
    std::int32_t m_style = 0;
    float m_spacing = 0;
};

} // namespace kelvora
