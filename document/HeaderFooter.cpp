// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeaderFooter.h"

#include "RegionalFormat.h"
#include "TextMeasurer.h"
#include "Units.h"
#include "ValueForms.h"

namespace kelvora {

using namespace ValueForms;

QString HeaderFooter::GetText(const QLocale &locale) const
{
    // Reads the clock once and passes the time on, so the overload below can also be given a fixed
    // time.
    return GetText(QDateTime::currentDateTime(), locale);
}

QString HeaderFooter::GetText(const QDateTime &now, const QLocale &locale) const
{
    // PageNo prints the stored m_pageNumber. A Style value outside the listed kinds gives empty
    // text.
    switch (Style()) {
    case PageNo:
        return QString::number(m_pageNumber);
    case Text:
        return Caption();
    case Date:
        return RegionalFormat::ShortDate(now.date(), locale);
    case Time:
        return RegionalFormat::LongTime(now.time(), locale);
    case DateAndTime:
        return RegionalFormat::GeneralDate(now, locale);
    default:
        return {};
    }
}

QString HeaderFooter::TextOnPage(std::int32_t page, const QLocale &locale) const
{
    // For PageNo the page passed in replaces m_pageNumber. Any other style is the same as GetText,
    // so dates and times are read from the clock at each call.
    if (Style() == PageNo)
        return QString::number(page);
    return GetText(locale);
}

float HeaderFooter::ContainHeight() const
{
    // Without a context or a Measurer the height is 0, and Height then reduces to Spacing alone.
    if (!m_context || !m_context->Measurer)
        return 0.0f;
    return m_context->Measurer->MeasureTextHeight(Font(), m_printScale, 1);
}

float HeaderFooter::Height() const
{
    // Kind None reserves no space at all, not even Spacing.
    if (Style() == None)
        return 0.0f;
    return ContainHeight() + Spacing();
}

void HeaderFooter::ConvScale(Unit unit)
{
    // Spacing, X and Y are converted from the current m_printScale before it is replaced by unit.
    setSpacing(ConvertUnit(Spacing(), m_printScale, unit));
    m_x = ConvertUnit(m_x, m_printScale, unit);
    m_y = ConvertUnit(m_y, m_printScale, unit);
    m_printScale = unit;
}

QString HeaderFooter::GetDOCFileSetting(bool isHeader, const QLocale &locale) const
{
    // Only the prefix tells a header block from a footer block. The shared text keys come from
    // AddTextKeys, with the style passed as its stored code.
    Block b(isHeader ? QStringLiteral("<[Printer DOC Header]|[")
                     : QStringLiteral("<[Printer DOC Footer]|["));
    AddTextKeys(b, locale, ToCode(m_style));
    b.add(QStringLiteral("PrintScale"), Int(m_printScale));
    return b.text();
}

bool HeaderFooter::LetDOCFileSetting(const QString &key, const QString &value)
{
    // The shared text keys are tried first; only a key they do not know is matched against Style
    // and PrintScale. Unknown keys give true.
    Let r = LetTextKey(key, value);
    if (r == Let::Unknown && key == QLatin1String("Style"))
        r = Apply<Kind>(value, ToCodeValue<Kind>, [&](Kind v) { m_style = v; });
    else if (r == Let::Unknown && key == QLatin1String("PrintScale"))
        r = Apply<Unit>(value, ToCodeValue<Unit>, [&](Unit v) { m_printScale = v; });
    return r != Let::Bad;
}

void HeaderFooter::GetRegSetting(const StoredSection &section, QStringList *badKeys)
{
    const SectionReader r(section, badKeys);
    ReadTextKeys(r);
    // A missing Style or PrintScale falls back to None and Inch.
    m_style = r.code(QStringLiteral("Style"), None);
    m_printScale = r.code(QStringLiteral("PrintScale"), Unit::Inch);
}

void HeaderFooter::SaveRegSetting(StoredSection &section, const QLocale &locale) const
{
    SaveTextKeys(section, locale, ToCode(m_style));
    section.set(QStringLiteral("PrintScale"), Int(m_printScale));
}

} // namespace kelvora
