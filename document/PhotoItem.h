// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocContext.h"
#include "ItemLabel.h"
#include "ItemRotation.h"
#include "ShadowCorner.h"
#include "Units.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kelvora {

class StoredSection;

// One cell of the print list (a picture or a blank cell), and the document's
// default item. Owns its label.
class PhotoItem
{
public:
    // Style values.
    enum class Kind : std::int32_t
    {
        Picture = 0,
        Blank = 1
    };
    using enum Kind;
    enum class Clip : std::int32_t
    {
        Rectangle = 0,
        RoundedRectangle = 1,
        Circle = 2,
        Ellipse = 3
    };
    using enum Clip;
    using Direction = ShadowCorner;
    using enum ShadowCorner;

    explicit PhotoItem(std::shared_ptr<DocContext> context = {});
    ~PhotoItem();
    PhotoItem(const PhotoItem &) = delete;
    PhotoItem &operator=(const PhotoItem &) = delete;

    // The print engine's services; shared with the owning document.
    const std::shared_ptr<DocContext> &Context() const { return m_context; }
    void setContext(std::shared_ptr<DocContext> context) { m_context = std::move(context); }

    // Folder ending with "/", name without extension, extension without dot.
    const QString &FilePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    const QString &FileExt() const { return m_fileExt; }
    void setFileExt(const QString &ext) { m_fileExt = ext; }
    // Splits at the last "." into FileName and FileExt.
    void setFileNameWExt(const QString &nameWithExt);
    // FilePath + FileName + "." + FileExt, the dot always present.
    QString FileNameFull() const;
    // The file on disk: FileNameFull, or without the dot when that does not
    // exist and there is no extension (Linux keeps trailing dots in names).
    QString LocalFilePath() const;

    // Writing either clamps frame and shadow to a third of the shorter side.
    float PrintWidth() const { return m_printWidth; }
    void setPrintWidth(float width);
    float PrintHeight() const { return m_printHeight; }
    void setPrintHeight(float height);
    // The same width, written without clamping.
    float ItemWidth() const { return m_printWidth; }
    void setItemWidth(float width) { m_printWidth = width; }
    // PrintHeight plus the label height (the cell); writing sets PrintHeight
    // to the rest, without clamping.
    float ItemHeight() const;
    void setItemHeight(float height);
    float ItemX() const { return m_itemX; }
    void setItemX(float x) { m_itemX = x; }
    float ItemY() const { return m_itemY; }
    void setItemY(float y) { m_itemY = y; }
    float PrintX() const { return m_itemX; }
    // Top of the picture: below the label when the label is above it.
    float PrintY() const;
    Unit PrintScale() const { return m_printScale; }
    void setPrintScale(Unit unit) { m_printScale = unit; }
    // Converts PrintWidth, PrintHeight, ItemX, ItemY (not the frame or shadow).
    void ConvScale(Unit unit);

    bool Frame() const { return m_frame; }
    void setFrame(bool frame) { m_frame = frame; }
    std::int32_t FrameType() const { return m_frameType; }
    void setFrameType(std::int32_t type) { m_frameType = type; }
    float FrameExtend() const { return m_frameExtend; }
    void setFrameExtend(float extend) { m_frameExtend = extend; }
    Unit FrameScale() const { return m_frameScale; }
    void setFrameScale(Unit unit) { m_frameScale = unit; }
    std::int32_t FrameColor() const { return m_frameColor; }
    void setFrameColor(std::int32_t color) { m_frameColor = color; }
    bool Shadow() const { return m_shadow; }
    void setShadow(bool shadow) { m_shadow = shadow; }
    float ShadowExtend() const { return m_shadowExtend; }
    void setShadowExtend(float extend) { m_shadowExtend = extend; }
    Unit ShadowScale() const { return m_shadowScale; }
    void setShadowScale(Unit unit) { m_shadowScale = unit; }
    Direction ShadowDirection() const { return m_shadowDirection; }
    void setShadowDirection(Direction direction) { m_shadowDirection = direction; }
    std::int32_t ShadowColor() const { return m_shadowColor; }
    void setShadowColor(std::int32_t color) { m_shadowColor = color; }
    ItemRotation Rotate() const { return m_rotate; }
    void setRotate(ItemRotation rotate) { m_rotate = rotate; }
    Clip ClipShape() const { return m_clipShape; }
    void setClipShape(Clip shape) { m_clipShape = shape; }
    Kind Style() const { return m_style; }
    void setStyle(Kind style) { m_style = style; }
    bool AsDefault() const { return m_asDefault; }
    void setAsDefault(bool asDefault) { m_asDefault = asDefault; }

    // The largest frame width or shadow offset allowed, in the given unit:
    // a third of the picture's shorter side.
    float ExtendLimit(Unit unit) const;

    kelvora::ItemLabel &ItemLabel() { return *m_label; }
    const kelvora::ItemLabel &ItemLabel() const { return *m_label; }
    // Takes over another label object (null gives a fresh one).
    void setItemLabel(std::unique_ptr<kelvora::ItemLabel> label);

    // Persistence. isDefault chooses the default-item block (no AddNew pair).
    QString GetDOCFileSetting(bool isDefault, const QLocale &locale = QLocale::system()) const;
    // False only when a known key's value does not convert (nothing is set).
    // Sizes and Style are stored as read, without the setters' clamping.
    bool LetDOCFileSetting(const QString &key, const QString &value);
    void GetRegSetting(const StoredSection &section, QStringList *badKeys = nullptr);
    void SaveRegSetting(StoredSection &section, const QLocale &locale = QLocale::system()) const;

    // Copies every value, the label's included; keeps this item's context
    // and label object.
    void CopyFrom(const PhotoItem &other);

private:
    void ClampExtends();

    std::shared_ptr<DocContext> m_context;
    QString m_filePath;
    QString m_fileName;
    QString m_fileExt;
    float m_printWidth = 0;
    float m_printHeight = 0;
    Unit m_printScale{};
    float m_itemX = 0;
    float m_itemY = 0;
    bool m_frame = false;
    std::int32_t m_frameType = 0;
    float m_frameExtend = 0;
    Unit m_frameScale = Unit::Point;
    std::int32_t m_frameColor = 0;
    bool m_shadow = false;
    float m_shadowExtend = 0;
    Unit m_shadowScale = Unit::Point;
    Direction m_shadowDirection = UpperLeft;
    std::int32_t m_shadowColor = 0;
    ItemRotation m_rotate;
    Clip m_clipShape = Rectangle;
    Kind m_style = Picture;
    bool m_asDefault = true;
    std::unique_ptr<kelvora::ItemLabel> m_label;
};

} // namespace kelvora
