// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocSetting.h"

#include "PrinterOrientation.h"
#include "Units.h"
#include "ValueForms.h"

namespace kelvora {

using namespace ValueForms;

namespace {
// A full tag is this prefix plus key plus "]>", for example "<[Printer DOC]|[SpacingX]>".
// GetDOCFileSetting writes it and LetDOCFileSetting compares against it.
const QString kPrefix = QStringLiteral("<[Printer DOC]|[");
}

void DocSetting::setOrientation(PageOrientation orientation)
{
    // The value is stored before the check, so a number that names neither Portrait nor Landscape
    // is still kept and written back. The printer is turned only when a context with a Printer is
    // present.
    m_orientation = orientation;
    const bool named =
        orientation == PageOrientation::Portrait || orientation == PageOrientation::Landscape;
    if (named && m_context && m_context->Printer)
        m_context->Printer->setOrientation(orientation);
}

void DocSetting::ConvScale(Unit unit)
{
    // Both spacings are converted from the current m_printScale before it is replaced; taking the
    // new unit first would convert from unit to itself.
    m_spacingX = ConvertUnit(m_spacingX, m_printScale, unit);
    m_spacingY = ConvertUnit(m_spacingY, m_printScale, unit);
    m_printScale = unit;
}

QString DocSetting::GetDOCFileSetting(const QLocale &locale) const
{
    Block b(kPrefix);
    // Spacings are written as reals in the given locale's number format; the unit, orientation and
    // alignments are written as integer codes.
    b.add(QStringLiteral("SpacingX"), Real(m_spacingX, locale));
    b.add(QStringLiteral("SpacingY"), Real(m_spacingY, locale));
    b.add(QStringLiteral("PrintScale"), Int(m_printScale));
    b.add(QStringLiteral("Orientation"), Int(m_orientation));
    b.add(QStringLiteral("HAlignment"), Int(m_hAlignment));
    b.add(QStringLiteral("VAlignment"), Int(m_vAlignment));
    return b.text();
}

bool DocSetting::LetDOCFileSetting(const QString &tag, const QString &value)
{
    // Compares the whole tag line, so a key only matches with this block's prefix.
    auto is = [&](const char *key) {
        return tag == kPrefix + QLatin1String(key) + QLatin1String("]>");
    };
    auto integer = [&](std::int32_t &field) {
        return Apply<std::int32_t>(value, ToInt, [&](std::int32_t v) { field = v; });
    };
    auto code = [&]<StoredCode E>(E &field) {
        return Apply<E>(value, ToCodeValue<E>, [&](E v) { field = v; });
    };
    // r stays Unknown for a tag not listed here, which still counts as success. Only Let::Bad, a
    // known key whose value did not convert, returns false.
    Let r = Let::Unknown;
    if (is("SpacingX"))
        r = Apply<float>(value, ToReal, [&](float v) { m_spacingX = v; });
    else if (is("SpacingY"))
        r = Apply<float>(value, ToReal, [&](float v) { m_spacingY = v; });
    else if (is("PrintScale"))
        r = code(m_printScale);
    else if (is("Orientation"))
        r = Apply<PageOrientation>(value, ToCodeValue<PageOrientation>,
                                   [&](PageOrientation v) { setOrientation(v); });
    else if (is("HAlignment"))
        r = integer(m_hAlignment);
    else if (is("VAlignment"))
        r = integer(m_vAlignment);
    return r != Let::Bad;
}

void DocSetting::GetRegSetting(const StoredSection &section, QStringList *badKeys)
{
    const SectionReader r(section, badKeys);
    // A missing key takes its default: spacings 0.1, unit Inch, Portrait, and alignment 1 (left
    // and top). Orientation goes through setOrientation as well.
    m_spacingX = r.real(QStringLiteral("SpacingX"), 0.1f);
    m_spacingY = r.real(QStringLiteral("SpacingY"), 0.1f);
    m_printScale = r.code(QStringLiteral("PrintScale"), Unit::Inch);
    setOrientation(r.code(QStringLiteral("Orientation"), PageOrientation::Portrait));
    m_hAlignment = r.integer(QStringLiteral("HAlignment"), 1);
    m_vAlignment = r.integer(QStringLiteral("VAlignment"), 1);
}

void DocSetting::SaveRegSetting(StoredSection &section, const QLocale &locale) const
{
    // Writes the same six keys as the file block; the paper printable sizes and the context are
    // not stored.
    section.set(QStringLiteral("SpacingX"), Real(m_spacingX, locale));
    section.set(QStringLiteral("SpacingY"), Real(m_spacingY, locale));
    section.set(QStringLiteral("PrintScale"), Int(m_printScale));
    section.set(QStringLiteral("Orientation"), Int(m_orientation));
    section.set(QStringLiteral("HAlignment"), Int(m_hAlignment));
    section.set(QStringLiteral("VAlignment"), Int(m_vAlignment));
}

} // namespace kelvora
