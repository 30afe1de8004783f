// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeaderFooter.h"

#include "RegionalFormat.h"
#include "SettingsStore.h"
#include "TextMeasurer.h"
#include "Units.h"
#include "ValueForms.h"

namespace kelvora {

using namespace ValueForms;

QString HeaderFooter::GetText(const QLocale &locale) const
{
    return GetText(QDateTime::currentDateTime(), locale);
}

QString HeaderFooter::GetText(const QDateTime &now, const QLocale &locale) const
{
    switch (m_style) {
    case PageNo:
        return QString::number(m_pageNumber);
    case Text:
        return m_caption;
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

float HeaderFooter::ContainHeight() const
{
    if (!m_context || !m_context->Measurer)
        return 0.0f;
    return m_context->Measurer->MeasureTextHeight(m_font, m_printScale, 1);
}

float HeaderFooter::Height() const
{
    if (m_style == None)
        return 0.0f;
    return ContainHeight() + m_spacing;
}

void HeaderFooter::ConvScale(std::int32_t unitCode)
{
    m_spacing = ConvertUnit(m_spacing, m_printScale, unitCode);
    m_x = ConvertUnit(m_x, m_printScale, unitCode);
    m_y = ConvertUnit(m_y, m_printScale, unitCode);
    m_printScale = unitCode;
}

QString HeaderFooter::GetDOCFileSetting(bool isHeader, const QLocale &locale) const
{
    Block b(isHeader ? QStringLiteral("<[Printer DOC Header]|[")
                     : QStringLiteral("<[Printer DOC Footer]|["));
    AddFont(b, m_font, locale);
    b.add(QStringLiteral("FontColor"), Int(m_fontColor));
    b.add(QStringLiteral("Text"), m_caption);
    b.add(QStringLiteral("Alignment"), Int(m_alignment));
    b.add(QStringLiteral("Style"), Int(m_style));
    b.add(QStringLiteral("Spacing"), Real(m_spacing, locale));
    b.add(QStringLiteral("PrintScale"), Int(m_printScale));
    return b.text();
}

bool HeaderFooter::LetDOCFileSetting(const QString &key, const QString &value)
{
    Let r = LetFont(m_font, key, value);
    if (r != Let::Unknown)
        return r != Let::Bad;
    auto integer = [&](std::int32_t &field) {
        return Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { field = v; });
    };
    if (key == QLatin1String("FontColor"))
        r = integer(m_fontColor);
    else if (key == QLatin1String("Text")) {
        m_caption = value;
        r = Let::Applied;
    } else if (key == QLatin1String("Alignment"))
        r = integer(m_alignment);
    else if (key == QLatin1String("Style"))
        r = integer(m_style);
    else if (key == QLatin1String("Spacing"))
        r = Apply<float>(value, ToReal, [&](float v) { m_spacing = v; });
    else if (key == QLatin1String("PrintScale"))
        r = integer(m_printScale);
    return r != Let::Bad;
}

void HeaderFooter::GetRegSetting(const QString &app, const QString &section, QStringList *badKeys)
{
    const SectionReader r(app, section, badKeys);
    ReadFont(r, m_font);
    m_fontColor = r.integer(QStringLiteral("FontColor"), 0);
    m_caption = r.text(QStringLiteral("Text"), QString());
    m_alignment = r.integer(QStringLiteral("Alignment"), 2);
    m_style = r.integer(QStringLiteral("Style"), None);
    m_spacing = r.real(QStringLiteral("Spacing"), 0.1f);
    m_printScale = r.integer(QStringLiteral("PrintScale"), Unit::Inch);
}

void HeaderFooter::SaveRegSetting(const QString &app, const QString &section,
                                  const QLocale &locale) const
{
    SaveFont(app, section, m_font, locale);
    WriteSetting(app, section, QStringLiteral("FontColor"), Int(m_fontColor));
    WriteSetting(app, section, QStringLiteral("Text"), m_caption);
    WriteSetting(app, section, QStringLiteral("Alignment"), Int(m_alignment));
    WriteSetting(app, section, QStringLiteral("Style"), Int(m_style));
    WriteSetting(app, section, QStringLiteral("Spacing"), Real(m_spacing, locale));
    WriteSetting(app, section, QStringLiteral("PrintScale"), Int(m_printScale));
}

} // namespace kelvora
