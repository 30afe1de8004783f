// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocContext.h"
#include "PrinterOrientation.h"
#include "Units.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kelvora {

class StoredSection;

// Page-level settings of a document: gaps, block alignment, orientation and
// the document's unit code.
class DocSetting
{
public:
    explicit DocSetting(std::shared_ptr<DocContext> context = {}) : m_context(std::move(context)) {}

    const std::shared_ptr<DocContext> &Context() const { return m_context; }
    void setContext(std::shared_ptr<DocContext> context) { m_context = std::move(context); }

    float SpacingX() const { return m_spacingX; }
    void setSpacingX(float spacing) { m_spacingX = spacing; }
    float SpacingY() const { return m_spacingY; }
    void setSpacingY(float spacing) { m_spacingY = spacing; }
    Unit PrintScale() const { return m_printScale; }
    void setPrintScale(Unit unit) { m_printScale = unit; }
    // Writing stores the value and turns the printer for Portrait and
    // Landscape (a stored number the type does not name leaves it alone).
    PageOrientation Orientation() const { return m_orientation; }
    void setOrientation(PageOrientation orientation);
    // 1 left, 2 centred, 3 right (anything else acts as left).
    std::int32_t HAlignment() const { return m_hAlignment; }
    void setHAlignment(std::int32_t alignment) { m_hAlignment = alignment; }
    // 1 top, 2 middle, 3 bottom (anything else acts as top).
    std::int32_t VAlignment() const { return m_vAlignment; }
    void setVAlignment(std::int32_t alignment) { m_vAlignment = alignment; }
    float PaperPrintableWidth() const { return m_paperPrintableWidth; }
    void setPaperPrintableWidth(float width) { m_paperPrintableWidth = width; }
    float PaperPrintableHeight() const { return m_paperPrintableHeight; }
    void setPaperPrintableHeight(float height) { m_paperPrintableHeight = height; }

    // Converts SpacingX and SpacingY to the unit code, then takes it.
    void ConvScale(Unit unit);

    // Persistence. LetDOCFileSetting takes the whole tag line.
    QString GetDOCFileSetting(const QLocale &locale = QLocale::system()) const;
    bool LetDOCFileSetting(const QString &tag, const QString &value);
    void GetRegSetting(const StoredSection &section, QStringList *badKeys = nullptr);
    void SaveRegSetting(StoredSection &section, const QLocale &locale = QLocale::system()) const;

private:
    std::shared_ptr<DocContext> m_context;
    float m_spacingX = 0;
    float m_spacingY = 0;
    Unit m_printScale{};
    PageOrientation m_orientation = PageOrientation::Portrait;
    std::int32_t m_hAlignment = 0;
    std::int32_t m_vAlignment = 0;
    float m_paperPrintableWidth = 0;
    float m_paperPrintableHeight = 0;
};

} // namespace kelvora
