// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextStyle.h"
#include "Units.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kelvora {

class StoredSection;

class PhotoItem;

// The line of text printed with a picture. Owned by its PhotoItem; Parent
// points back without owning.
class ItemLabel : public TextStyle
{
public:
    // Label kinds (Style).
    enum class Kind : std::int32_t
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
        DateTaken = 10,
        DateTimeTaken = 11,
    };
    using enum Kind;
    // LabelPosition values.
    enum class Position : std::int32_t
    {
        Above = 0,
        Below = 1,
        Free = 2
    };
    using enum Position;

    explicit ItemLabel(PhotoItem *parent = nullptr) : m_parent(parent) {}

    PhotoItem *Parent() const { return m_parent; }
    void setParent(PhotoItem *parent) { m_parent = parent; }

    Kind Style() const { return m_style; }
    void setStyle(Kind style) { m_style = style; }
    Position LabelPosition() const { return m_labelPosition; }
    void setLabelPosition(Position position) { m_labelPosition = position; }
    Unit PrintScale() const { return m_printScale; }
    void setPrintScale(Unit unit) { m_printScale = unit; }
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

    void ConvScale(Unit unit);

    // The label text, computed at every call (file dates included).
    QString GetText(const QLocale &locale = QLocale::system()) const;

    // Persistence. isDefault chooses the default-label block.
    QString GetDOCFileSetting(bool isDefault, const QLocale &locale = QLocale::system()) const;
    // False only when a known key's value does not convert (nothing is set);
    // unknown keys are ignored.
    bool LetDOCFileSetting(const QString &key, const QString &value);
    // Missing keys take their defaults; keys whose values do not convert
    // take their defaults too and are appended to badKeys.
    void GetRegSetting(const StoredSection &section, QStringList *badKeys = nullptr);
    void SaveRegSetting(StoredSection &section, const QLocale &locale = QLocale::system()) const;

    // Copies every value except Parent.
    void CopyFrom(const ItemLabel &other);

private:
    PhotoItem *m_parent = nullptr;
    Kind m_style = None;
    Position m_labelPosition = Above;
    Unit m_printScale{};
    float m_x = 0;
    float m_y = 0;
    float m_storedLabelHeight = 0;
    bool m_asDefault = true;
};

} // namespace kelvora
