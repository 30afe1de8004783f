// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoItem.h"

#include "Units.h"
#include "ValueForms.h"

#include <QFileInfo>

namespace kelvora {

using namespace ValueForms;

// The label is created at once with this item as its parent, so m_label is never null;
// setItemLabel keeps it that way.
PhotoItem::PhotoItem(std::shared_ptr<DocContext> context)
    : m_context(std::move(context)), m_label(std::make_unique<kelvora::ItemLabel>(this))
{}

PhotoItem::~PhotoItem() = default;

// Splits at the last dot. "beach.jpg" gives beach and jpg, and "a.tar.gz" gives a.tar and gz.
// "photo." gives photo and an empty extension, and ".hidden" gives an empty name. With no dot at
// all, the whole text becomes the name and the extension is cleared.
void PhotoItem::setFileNameWExt(const QString &nameWithExt)
{
    m_fileName = nameWithExt;
    const qsizetype dot = nameWithExt.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        m_fileName = nameWithExt.left(dot);
        m_fileExt = nameWithExt.mid(dot + 1);
    } else {
        m_fileExt.clear();
    }
}

QString PhotoItem::FileNameFull() const
{
    // The dot is added even when the extension is empty, so name README in folder /p/ gives
    // "/p/README.".
    return m_filePath + m_fileName + QLatin1Char('.') + m_fileExt;
}

QString PhotoItem::LocalFilePath() const
{
    const QString full = FileNameFull();
    // Drops the dot only when there is no extension and "/p/README." is not on disk; the result is
    // then "/p/README".
    if (m_fileExt.isEmpty() && !QFileInfo::exists(full))
        return m_filePath + m_fileName;
    return full;
}

void PhotoItem::setPrintWidth(float width)
{
    m_printWidth = width;
    // Clamping follows the assignment so that the limit is taken from the new size.
    ClampExtends();
}

void PhotoItem::setPrintHeight(float height)
{
    m_printHeight = height;
    ClampExtends();
}

float PhotoItem::ExtendLimit(Unit unit) const
{
    // A 3 by 2 inch picture gives a third of 2, about 0.667 inch. Converted to points (1440 and 20
    // twips per unit), that is 48.
    const float third = MinOf(m_printWidth, m_printHeight) / 3.0f;
    return ConvertUnit(third, m_printScale, unit);
}

// The frame and shadow are each checked against the limit in their own unit. Values are only
// lowered, never raised, so a smaller picture trims them and a larger one does not restore them.
void PhotoItem::ClampExtends()
{
    const float shadowLimit = ExtendLimit(m_shadowScale);
    if (m_shadowExtend > shadowLimit)
        m_shadowExtend = shadowLimit;
    const float frameLimit = ExtendLimit(m_frameScale);
    if (m_frameExtend > frameLimit)
        m_frameExtend = frameLimit;
}

float PhotoItem::ItemHeight() const
{
    // The label height is added whether the label is above or below the picture.
    return m_printHeight + m_label->LabelHeight();
}

void PhotoItem::setItemHeight(float height)
{
    // ClampExtends is not called here, unlike setPrintHeight.
    m_printHeight = height - m_label->LabelHeight();
}

float PhotoItem::PrintY() const
{
    // With the label above, the picture starts one label height below ItemY; otherwise the
    // picture's top is ItemY.
    if (m_label->LabelPosition() == kelvora::ItemLabel::Above)
        return m_itemY + m_label->LabelHeight();
    return m_itemY;
}

void PhotoItem::ConvScale(Unit unit)
{
    // Each conversion reads the old m_printScale, so the scale is switched only at the end.
    // Example: a width of 3 inches to centimetres is 3 × 1440 / 567, about 7.62. Frame and shadow
    // keep their own units.
    m_printHeight = ConvertUnit(m_printHeight, m_printScale, unit);
    m_printWidth = ConvertUnit(m_printWidth, m_printScale, unit);
    m_itemX = ConvertUnit(m_itemX, m_printScale, unit);
    m_itemY = ConvertUnit(m_itemY, m_printScale, unit);
    m_printScale = unit;
}

void PhotoItem::setItemLabel(std::unique_ptr<kelvora::ItemLabel> label)
{
    // A null label is replaced by a fresh one. Either way the label's parent is reset to this
    // item.
    m_label = label ? std::move(label) : std::make_unique<kelvora::ItemLabel>();
    m_label->setParent(this);
}

QString PhotoItem::GetDOCFileSetting(bool isDefault, const QLocale &locale) const
{
    // The header differs for the default item. Only a real item writes AddNew with its full file
    // name. AsDefault is written here, though not to the registry by SaveRegSetting.
    Block b(isDefault ? QStringLiteral("<[Printer Item Default]|[")
                      : QStringLiteral("<[Printer Item]|["));
    if (!isDefault)
        b.add(QStringLiteral("AddNew"), FileNameFull());
    b.add(QStringLiteral("Frame"), Bool(m_frame));
    b.add(QStringLiteral("FrameType"), Int(m_frameType));
    b.add(QStringLiteral("FrameExtend"), Real(m_frameExtend, locale));
    b.add(QStringLiteral("FrameColor"), Int(m_frameColor));
    b.add(QStringLiteral("PrintHeight"), Real(m_printHeight, locale));
    b.add(QStringLiteral("PrintWidth"), Real(m_printWidth, locale));
    b.add(QStringLiteral("PrintScale"), Int(m_printScale));
    b.add(QStringLiteral("Rotate"), Int(m_rotate.ToStored()));
    b.add(QStringLiteral("Shadow"), Bool(m_shadow));
    b.add(QStringLiteral("ClipShape"), Int(m_clipShape));
    b.add(QStringLiteral("Style"), Int(m_style));
    b.add(QStringLiteral("ShadowScale"), Int(m_shadowScale));
    b.add(QStringLiteral("FrameScale"), Int(m_frameScale));
    b.add(QStringLiteral("ShadowExtend"), Real(m_shadowExtend, locale));
    b.add(QStringLiteral("ShadowDirection"), Int(m_shadowDirection));
    b.add(QStringLiteral("ShadowColor"), Int(m_shadowColor));
    b.add(QStringLiteral("AsDefault"), Bool(m_asDefault));
    return b.text();
}

bool PhotoItem::LetDOCFileSetting(const QString &key, const QString &value)
{
    // Key matching is case-sensitive here, unlike StoredSection lookups.
    auto is = [&](const char *name) {
        return key == QLatin1String(name);
    };
    // Each helper converts the text with its To… function and assigns the field only on success,
    // returning Apply's result.
    auto integer = [&](std::int32_t &field) {
        return Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { field = v; });
    };
    // A template lambda: E is inferred from the field, so one helper serves every StoredCode enum
    // (units, clip, style, direction).
    auto code = [&]<StoredCode E>(E &field) {
        return Apply<E>(value, ToCodeValue<E>, [&](E v) { field = v; });
    };
    auto real = [&](float &field) {
        return Apply<float>(value, ToReal, [&](float v) { field = v; });
    };
    auto boolean = [&](bool &field) {
        return Apply<bool>(value, ToBool, [&](bool v) { field = v; });
    };
    // A key that matches nothing, AddNew included, leaves r Unknown and changes nothing.
    Let r = Let::Unknown;
    if (is("Frame"))
        r = boolean(m_frame);
    else if (is("FrameType"))
        r = integer(m_frameType);
    else if (is("FrameExtend"))
        r = real(m_frameExtend);
    else if (is("FrameColor"))
        r = integer(m_frameColor);
    else if (is("PrintHeight"))
        r = real(m_printHeight);
    else if (is("PrintWidth"))
        r = real(m_printWidth);
    else if (is("PrintScale"))
        r = code(m_printScale);
    else if (is("Rotate"))
        r = Apply<std::int32_t>(value, ToInt,
                                [&](std::int32_t v) { m_rotate = ItemRotation::FromStored(v); });
    else if (is("Shadow"))
        r = boolean(m_shadow);
    else if (is("ClipShape"))
        r = code(m_clipShape);
    else if (is("Style"))
        r = code(m_style);
    else if (is("ShadowScale"))
        r = code(m_shadowScale);
    else if (is("FrameScale"))
        r = code(m_frameScale);
    else if (is("ShadowExtend"))
        r = real(m_shadowExtend);
    else if (is("ShadowDirection"))
        r = code(m_shadowDirection);
    else if (is("ShadowColor"))
        r = integer(m_shadowColor);
    else if (is("AsDefault"))
        r = boolean(m_asDefault);
    // Unknown and Applied both count as success; only a value that fails to convert returns false.
    return r != Let::Bad;
}

void PhotoItem::GetRegSetting(const StoredSection &section, QStringList *badKeys)
{
    // Stored values were valid when saved: they are taken as they are,
    // without the clamping of the size setters.
    const SectionReader r(section, badKeys);
    // Defaults describe a 3 by 2 inch picture with a 3 point frame and a 20 point shadow. The file
    // name, the position, AsDefault and the label are not read here.
    m_frame = r.boolean(QStringLiteral("Frame"), false);
    m_frameType = r.integer(QStringLiteral("FrameType"), 0);
    m_frameExtend = r.real(QStringLiteral("FrameExtend"), 3.0f);
    m_frameColor = r.integer(QStringLiteral("FrameColor"), 0);
    m_printHeight = r.real(QStringLiteral("PrintHeight"), 2.0f);
    m_printWidth = r.real(QStringLiteral("PrintWidth"), 3.0f);
    m_printScale = r.code(QStringLiteral("PrintScale"), Unit::Inch);
    m_rotate = ItemRotation::FromStored(r.integer(QStringLiteral("Rotate"), 0));
    m_shadow = r.boolean(QStringLiteral("Shadow"), false);
    m_clipShape = r.code(QStringLiteral("ClipShape"), Rectangle);
    m_style = r.code(QStringLiteral("Style"), Picture);
    m_shadowScale = r.code(QStringLiteral("ShadowScale"), Unit::Point);
    m_frameScale = r.code(QStringLiteral("FrameScale"), Unit::Point);
    m_shadowExtend = r.real(QStringLiteral("ShadowExtend"), 20.0f);
    m_shadowDirection = r.code(QStringLiteral("ShadowDirection"), LowerRight);
    m_shadowColor = r.integer(QStringLiteral("ShadowColor"), 5592405);
}

void PhotoItem::SaveRegSetting(StoredSection &section, const QLocale &locale) const
{
    // Writes the same keys that GetRegSetting reads, in the same order, with reals formatted in
    // the given locale.
    auto put = [&](const char *key, const QString &value) {
        section.set(QLatin1String(key), value);
    };
    put("Frame", Bool(m_frame));
    put("FrameType", Int(m_frameType));
    put("FrameExtend", Real(m_frameExtend, locale));
    put("FrameColor", Int(m_frameColor));
    put("PrintHeight", Real(m_printHeight, locale));
    put("PrintWidth", Real(m_printWidth, locale));
    put("PrintScale", Int(m_printScale));
    put("Rotate", Int(m_rotate.ToStored()));
    put("Shadow", Bool(m_shadow));
    put("ClipShape", Int(m_clipShape));
    put("Style", Int(m_style));
    put("ShadowScale", Int(m_shadowScale));
    put("FrameScale", Int(m_frameScale));
    put("ShadowExtend", Real(m_shadowExtend, locale));
    put("ShadowDirection", Int(m_shadowDirection));
    put("ShadowColor", Int(m_shadowColor));
}

void PhotoItem::CopyFrom(const PhotoItem &other)
{
    // Fields are assigned directly, without the size setters, so the other item's frame and shadow
    // come over unclamped.
    m_filePath = other.m_filePath;
    m_fileName = other.m_fileName;
    m_fileExt = other.m_fileExt;
    m_printWidth = other.m_printWidth;
    m_printHeight = other.m_printHeight;
    m_printScale = other.m_printScale;
    m_itemX = other.m_itemX;
    m_itemY = other.m_itemY;
    m_frame = other.m_frame;
    m_frameType = other.m_frameType;
    m_frameExtend = other.m_frameExtend;
    m_frameScale = other.m_frameScale;
    m_frameColor = other.m_frameColor;
    m_shadow = other.m_shadow;
    m_shadowExtend = other.m_shadowExtend;
    m_shadowScale = other.m_shadowScale;
    m_shadowDirection = other.m_shadowDirection;
    m_shadowColor = other.m_shadowColor;
    m_rotate = other.m_rotate;
    m_clipShape = other.m_clipShape;
    m_style = other.m_style;
    m_asDefault = other.m_asDefault;
    // The label's own CopyFrom fills the existing label, so m_label and its parent link stay as
    // they are; m_context is not copied.
    m_label->CopyFrom(*other.m_label);
}

} // namespace kelvora
