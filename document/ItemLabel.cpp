// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemLabel.h"

#include "DateTakenReader.h"
#include "PhotoItem.h"
#include "RegionalFormat.h"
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
    // An invalid result makes the date label kinds print empty text, not a date.
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    // birthTime can be invalid where the file system keeps no creation time.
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
    // Above and Below both align with the item's X. The label is placed at 0 when it has no
    // parent.
    if (m_labelPosition == Free)
        return m_x;
    return m_parent ? m_parent->ItemX() : 0.0f;
}

void ItemLabel::setX(float x)
{
    // Writing X also switches the position to Free, so Y() then returns the stored m_y instead of
    // deriving it from the parent.
    m_x = x;
    m_labelPosition = Free;
}

float ItemLabel::Y() const
{
    switch (m_labelPosition) {
    case Above:
        return m_parent ? m_parent->ItemY() : 0.0f;
    case Below:
        // Below sits one Spacing under the item. For example, ItemY 1, PrintHeight 3 and Spacing
        // 0.1 give 4.1. Without a parent it gives Spacing alone.
        return m_parent ? m_parent->ItemY() + m_parent->PrintHeight() + Spacing() : Spacing();
    case Free:
        return m_y;
    // A position code outside the three kinds places the label at 0.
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
    // The measurer is reached through the parent's context, so a label with no parent, context or
    // Measurer measures 0.
    if (!m_parent || !m_parent->Context() || !m_parent->Context()->Measurer)
        return 0.0f;
    return m_parent->Context()->Measurer->MeasureTextHeight(Font(), m_printScale, 1);
}

float ItemLabel::LabelHeight() const
{
    if (Style() == None)
        return 0.0f;
    return LabelContainHeight() + Spacing();
}

float ItemLabel::LabelWidth() const
{
    // The label is always as wide as its item's print width.
    return m_parent ? m_parent->PrintWidth() : 0.0f;
}

void ItemLabel::ConvScale(Unit unit)
{
    setSpacing(ConvertUnit(Spacing(), m_printScale, unit));
    m_x = ConvertUnit(m_x, m_printScale, unit);
    m_y = ConvertUnit(m_y, m_printScale, unit);
    m_printScale = unit;
}

QString ItemLabel::GetText(const QLocale &locale) const
{
    // A missing or Blank parent gives empty text for every style, Text included.
    if (!m_parent || m_parent->Style() == PhotoItem::Blank)
        return {};
    const PhotoItem &p = *m_parent;
    const QString dot = QStringLiteral(".");
    const Kind style = Style();
    switch (style) {
    case Text:
        return Caption();
    case FileNameOnly:
        return p.FileName();
    case FileNameExt:
        // The extension is joined with a dot: FileName "beach" and FileExt "jpg" give "beach.jpg".
        // The path and name are joined with nothing inserted between them.
        return p.FileName() + dot + p.FileExt();
    case PathAndName:
        return p.FilePath() + p.FileName();
    case PathNameExt:
        return p.FilePath() + p.FileName() + dot + p.FileExt();
    case CreationDate:
    case CreationDateTime:
    case LastWrittenDate:
    case LastWrittenDateTime: {
        // Both Creation kinds use the birth time; both LastWritten kinds use the modification
        // time. The Date-only kinds print ShortDate and the DateTime kinds print GeneralDate.
        const bool creation = style == CreationDate || style == CreationDateTime;
        const QDateTime t = fileTime(p.LocalFilePath(), creation);
        if (!t.isValid())
            return {};
        if (style == CreationDate || style == LastWrittenDate)
            return RegionalFormat::ShortDate(t.date(), locale);
        return RegionalFormat::GeneralDate(t, locale);
    }
    case DateTaken:
    case DateTimeTaken: {
        // Never the file's own times: a picture that states no date has none.
        DateTakenReader *reader = p.Context() ? p.Context()->DateReader : nullptr;
        // Without a context, a DateReader or a readable date, the label is empty.
        const QDateTime t = reader ? reader->DateTaken(p.LocalFilePath()) : QDateTime();
        if (!t.isValid())
            return {};
        if (style == DateTaken)
            return RegionalFormat::ShortDate(t.date(), locale);
        return RegionalFormat::GeneralDate(t, locale);
    }
    default:
        return {};
    }
}

QString ItemLabel::GetDOCFileSetting(bool isDefault, const QLocale &locale) const
{
    // AsDefault is written only to the file block; the stored-section methods below neither read
    // nor write it.
    Block b(isDefault ? QStringLiteral("<[Printer Item Default Label]|[")
                      : QStringLiteral("<[Printer Item Label]|["));
    AddTextKeys(b, locale, ToCode(m_style));
    b.add(QStringLiteral("LabelPosition"), Int(m_labelPosition));
    b.add(QStringLiteral("LabelHeight"), Real(m_storedLabelHeight, locale));
    b.add(QStringLiteral("PrintScale"), Int(m_printScale));
    b.add(QStringLiteral("AsDefault"), Bool(m_asDefault));
    return b.text();
}

bool ItemLabel::LetDOCFileSetting(const QString &key, const QString &value)
{
    Let r = LetTextKey(key, value);
    // Any result for a shared text key ends the match here. A key still Unknown after the checks
    // below returns true.
    if (r != Let::Unknown)
        return r != Let::Bad;
    if (key == QLatin1String("Style"))
        r = Apply<Kind>(value, ToCodeValue<Kind>, [&](Kind v) { m_style = v; });
    else if (key == QLatin1String("LabelPosition"))
        r = Apply<Position>(value, ToCodeValue<Position>, [&](Position v) { m_labelPosition = v; });
    else if (key == QLatin1String("LabelHeight"))
        r = Apply<float>(value, ToReal, [&](float v) { m_storedLabelHeight = v; });
    else if (key == QLatin1String("PrintScale"))
        r = Apply<Unit>(value, ToCodeValue<Unit>, [&](Unit v) { m_printScale = v; });
    else if (key == QLatin1String("AsDefault"))
        r = Apply<bool>(value, ToBool, [&](bool v) { m_asDefault = v; });
    return r != Let::Bad;
}

void ItemLabel::GetRegSetting(const StoredSection &section, QStringList *badKeys)
{
    const SectionReader r(section, badKeys);
    ReadTextKeys(r);
    // Defaults used when a key is missing or bad: FileNameOnly, Below, LabelHeight -1000 and Inch.
    m_style = r.code(QStringLiteral("Style"), FileNameOnly);
    m_labelPosition = r.code(QStringLiteral("LabelPosition"), Below);
    m_storedLabelHeight = r.real(QStringLiteral("LabelHeight"), -1000.0f);
    m_printScale = r.code(QStringLiteral("PrintScale"), Unit::Inch);
}

void ItemLabel::SaveRegSetting(StoredSection &section, const QLocale &locale) const
{
    SaveTextKeys(section, locale, ToCode(m_style));
    section.set(QStringLiteral("LabelPosition"), Int(m_labelPosition));
    section.set(QStringLiteral("LabelHeight"), Real(m_storedLabelHeight, locale));
    section.set(QStringLiteral("PrintScale"), Int(m_printScale));
}

void ItemLabel::CopyFrom(const ItemLabel &other)
{
    // The parent is saved before the copy and put back after it, so the copied label still points
    // at its own PhotoItem and not at the other label's.
    PhotoItem *parent = m_parent;
    *this = other;
    m_parent = parent;
}

} // namespace kelvora
