// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemLabel.h"

#include "PhotoItem.h"
#include "RegionalFormat.h"
#include "SettingsStore.h"
#include "TextMeasurer.h"
#include "Units.h"
#include "ValueForms.h"

#include <QFileInfo>

namespace kelvora {

using namespace ValueForms;

namespace {

// Creation (birth) or last-write time of the file, in local time; invalid
// when the file is missing, is a folder, or the file system keeps no such time.
QDateTime fileTime(const QString &path, bool creation)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    QDateTime t = creation ? info.birthTime() : info.lastModified();
    if (!t.isValid())
        return {};
    // Whole seconds only.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

} // namespace

float ItemLabel::X() const
{
    if (m_labelPosition == Free)
        return m_x;
    return m_parent ? m_parent->ItemX() : 0.0f;
}

void ItemLabel::setX(float x)
{
    m_x = x;
    m_labelPosition = Free;
}

float ItemLabel::Y() const
{
    switch (m_labelPosition) {
    case Above:
        return m_parent ? m_parent->ItemY() : 0.0f;
    case Below:
        return m_parent ? m_parent->ItemY() + m_parent->PrintHeight() + m_spacing : m_spacing;
    case Free:
        return m_y;
    default:
        return 0.0f;
    }
}

void ItemLabel::setY(float y)
{
    m_y = y;
    m_labelPosition = Free;
}

float ItemLabel::LabelContainHeight() const
{
    if (!m_parent || !m_parent->Context() || !m_parent->Context()->Measurer)
        return 0.0f;
    return m_parent->Context()->Measurer->MeasureTextHeight(m_font, m_printScale, 1);
}

float ItemLabel::LabelHeight() const
{
    if (m_style == None)
        return 0.0f;
    return LabelContainHeight() + m_spacing;
}

float ItemLabel::LabelWidth() const
{
    return m_parent ? m_parent->PrintWidth() : 0.0f;
}

void ItemLabel::ConvScale(std::int32_t unitCode)
{
    m_spacing = ConvertUnit(m_spacing, m_printScale, unitCode);
    m_x = ConvertUnit(m_x, m_printScale, unitCode);
    m_y = ConvertUnit(m_y, m_printScale, unitCode);
    m_printScale = unitCode;
}

QString ItemLabel::GetText(const QLocale &locale) const
{
    if (!m_parent || m_parent->Style() == PhotoItem::Blank)
        return {};
    const PhotoItem &p = *m_parent;
    const QString dot = QStringLiteral(".");
    switch (m_style) {
    case Text:
        return m_caption;
    case FileNameOnly:
        return p.FileName();
    case FileNameExt:
        return p.FileName() + dot + p.FileExt();
    case PathAndName:
        return p.FilePath() + p.FileName();
    case PathNameExt:
        return p.FilePath() + p.FileName() + dot + p.FileExt();
    case CreationDate:
    case CreationDateTime:
    case LastWrittenDate:
    case LastWrittenDateTime: {
        const bool creation = m_style == CreationDate || m_style == CreationDateTime;
        const QDateTime t = fileTime(p.LocalFilePath(), creation);
        if (!t.isValid())
            return {};
        if (m_style == CreationDate || m_style == LastWrittenDate)
            return RegionalFormat::ShortDate(t.date(), locale);
        return RegionalFormat::GeneralDate(t, locale);
    }
    default:
        return {};
    }
}

QString ItemLabel::GetDOCFileSetting(bool isDefault, const QLocale &locale) const
{
    Block b(isDefault ? QStringLiteral("<[Printer Item Default Label]|[")
                      : QStringLiteral("<[Printer Item Label]|["));
    AddFont(b, m_font, locale);
    b.add(QStringLiteral("FontColor"), Int(m_fontColor));
    b.add(QStringLiteral("Text"), m_caption);
    b.add(QStringLiteral("Alignment"), Int(m_alignment));
    b.add(QStringLiteral("Style"), Int(m_style));
    b.add(QStringLiteral("Spacing"), Real(m_spacing, locale));
    b.add(QStringLiteral("LabelPosition"), Int(m_labelPosition));
    b.add(QStringLiteral("LabelHeight"), Real(m_storedLabelHeight, locale));
    b.add(QStringLiteral("PrintScale"), Int(m_printScale));
    b.add(QStringLiteral("AsDefault"), Bool(m_asDefault));
    return b.text();
}

bool ItemLabel::LetDOCFileSetting(const QString &key, const QString &value)
{
    Let r = LetFont(m_font, key, value);
    if (r != Let::Unknown)
        return r != Let::Bad;
    auto is = [&](const char *name) {
        return key == QLatin1String(name);
    };
    if (is("FontColor"))
        r = Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { m_fontColor = v; });
    else if (is("Text")) {
        m_caption = value;
        r = Let::Applied;
    } else if (is("Alignment"))
        r = Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { m_alignment = v; });
    else if (is("Style"))
        r = Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { m_style = v; });
    else if (is("Spacing"))
        r = Apply<float>(value, ToReal, [&](float v) { m_spacing = v; });
    else if (is("LabelPosition"))
        r = Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { m_labelPosition = v; });
    else if (is("LabelHeight"))
        r = Apply<float>(value, ToReal, [&](float v) { m_storedLabelHeight = v; });
    else if (is("PrintScale"))
        r = Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { m_printScale = v; });
    else if (is("AsDefault"))
        r = Apply<bool>(value, ToBool, [&](bool v) { m_asDefault = v; });
    return r != Let::Bad;
}

void ItemLabel::GetRegSetting(const QString &app, const QString &section, QStringList *badKeys)
{
    const SectionReader r(app, section, badKeys);
    ReadFont(r, m_font);
    m_fontColor = r.integer(QStringLiteral("FontColor"), 0);
    m_caption = r.text(QStringLiteral("Text"), QString());
    m_alignment = r.integer(QStringLiteral("Alignment"), 2);
    m_style = r.integer(QStringLiteral("Style"), FileNameOnly);
    m_spacing = r.real(QStringLiteral("Spacing"), 0.1f);
    m_labelPosition = r.integer(QStringLiteral("LabelPosition"), Below);
    m_storedLabelHeight = r.real(QStringLiteral("LabelHeight"), -1000.0f);
    m_printScale = r.integer(QStringLiteral("PrintScale"), Unit::Inch);
}

void ItemLabel::SaveRegSetting(const QString &app, const QString &section,
                               const QLocale &locale) const
{
    SaveFont(app, section, m_font, locale);
    WriteSetting(app, section, QStringLiteral("FontColor"), Int(m_fontColor));
    WriteSetting(app, section, QStringLiteral("Text"), m_caption);
    WriteSetting(app, section, QStringLiteral("Alignment"), Int(m_alignment));
    WriteSetting(app, section, QStringLiteral("Style"), Int(m_style));
    WriteSetting(app, section, QStringLiteral("Spacing"), Real(m_spacing, locale));
    WriteSetting(app, section, QStringLiteral("LabelPosition"), Int(m_labelPosition));
    WriteSetting(app, section, QStringLiteral("LabelHeight"), Real(m_storedLabelHeight, locale));
    WriteSetting(app, section, QStringLiteral("PrintScale"), Int(m_printScale));
}

void ItemLabel::CopyFrom(const ItemLabel &other)
{
    PhotoItem *parent = m_parent;
    *this = other;
    m_parent = parent;
}

} // namespace kelvora
