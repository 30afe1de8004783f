// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontDesc.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kelvora {

class PhotoItem;

// The line of text printed with a picture. Owned by its PhotoItem; Parent
// points back without owning.
class ItemLabel
{
public:
    // Label kinds (Style).
    enum Kind : std::int32_t
    {
        None = 0,
        Text = 1,
        FileNameOnly = 2,
        FileNameExt = 3,
        PathAndName = 4,
        PathNameExt = 5,
        CreationDate = 6,
        CreationDateTime = 7,
        LastWrittenDate = 8,
        LastWrittenDateTime = 9,
    };
    // LabelPosition values.
    enum Position : std::int32_t
    {
        Above = 0,
        Below = 1,
        Free = 2
    };

    explicit ItemLabel(PhotoItem *parent = nullptr) : m_parent(parent) {}

    PhotoItem *Parent() const { return m_parent; }
    void setParent(PhotoItem *parent) { m_parent = parent; }

    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    const FontDesc &Font() const { return m_font; }
    FontDesc &Font() { return m_font; }
    void setFont(const FontDesc &font) { m_font = font; }
    std::int32_t FontColor() const { return m_fontColor; }
    void setFontColor(std::int32_t color) { m_fontColor = color; }
    std::int32_t Style() const { return m_style; }
    void setStyle(std::int32_t style) { m_style = style; }
    std::int32_t Alignment() const { return m_alignment; }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }
    std::int32_t LabelPosition() const { return m_labelPosition; }
    void setLabelPosition(std::int32_t position) { m_labelPosition = position; }
    float Spacing() const { return m_spacing; }
    void setSpacing(float spacing) { m_spacing = spacing; }
    std::int32_t PrintScale() const { return m_printScale; }
    void setPrintScale(std::int32_t unitCode) { m_printScale = unitCode; }
    bool AsDefault() const { return m_asDefault; }
    void setAsDefault(bool asDefault) { m_asDefault = asDefault; }

    // The stored X/Y with position Free; otherwise derived from the parent.
    // Writing either switches the label to a free position.
    float X() const;
    void setX(float x);
    float Y() const;
    void setY(float y);

    // One line of the sample text in Font, in PrintScale, on the print target.
    float LabelContainHeight() const;
    // 0 for kind None, else LabelContainHeight + Spacing. Writing only keeps
    // the value (StoredLabelHeight), which layout never uses.
    float LabelHeight() const;
    void setLabelHeight(float height) { m_storedLabelHeight = height; }
    float StoredLabelHeight() const { return m_storedLabelHeight; }
    float LabelWidth() const;

    void ConvScale(std::int32_t unitCode);

    // The label text, computed at every call (file dates included).
    QString GetText(const QLocale &locale = QLocale::system()) const;

    // Persistence. isDefault chooses the default-label block.
    QString GetDOCFileSetting(bool isDefault, const QLocale &locale = QLocale::system()) const;
    // False only when a known key's value does not convert (nothing is set);
    // unknown keys are ignored.
    bool LetDOCFileSetting(const QString &key, const QString &value);
    // Missing keys take their defaults; keys whose values do not convert
    // take their defaults too and are appended to badKeys.
    void GetRegSetting(const QString &app, const QString &section, QStringList *badKeys = nullptr);
    void SaveRegSetting(const QString &app, const QString &section,
                        const QLocale &locale = QLocale::system()) const;

    // Copies every value except Parent.
    void CopyFrom(const ItemLabel &other);

private:
    PhotoItem *m_parent = nullptr;
    QString m_caption;
    FontDesc m_font;
    std::int32_t m_fontColor = 0;
    std::int32_t m_style = 0;
    std::int32_t m_alignment = 0;
    std::int32_t m_labelPosition = 0;
    float m_spacing = 0;
    std::int32_t m_printScale = 0;
    float m_x = 0;
    float m_y = 0;
    float m_storedLabelHeight = 0;
    bool m_asDefault = true;
};

} // namespace kelvora
