// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocContext.h"
#include "TextStyle.h"
#include "Units.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kelvora {

class StoredSection;

// One line of text at the top or bottom of every page.
class HeaderFooter : public TextStyle
{
public:
    // Style values.
    enum class Kind : std::int32_t
    {
        None = 0,
        PageNo = 1,
        Text = 2,
        Date = 3,
        Time = 4,
        DateAndTime = 5
    };
    using enum Kind;

    explicit HeaderFooter(std::shared_ptr<DocContext> context = {}) : m_context(std::move(context))
    {}

    const std::shared_ptr<DocContext> &Context() const { return m_context; }
    void setContext(std::shared_ptr<DocContext> context) { m_context = std::move(context); }

    Kind Style() const { return m_style; }
    void setStyle(Kind style) { m_style = style; }
    std::int32_t PageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int32_t page) { m_pageNumber = page; }
    Unit PrintScale() const { return m_printScale; }
    void setPrintScale(Unit unit) { m_printScale = unit; }
    float X() const { return m_x; }
    void setX(float x) { m_x = x; }
    float Y() const { return m_y; }
    void setY(float y) { m_y = y; }

    // The text for the current Style; date and time come from the clock.
    QString GetText(const QLocale &locale = QLocale::system()) const;
    QString GetText(const QDateTime &now, const QLocale &locale = QLocale::system()) const;
    // The text as printed on the given page: the drawing passes the page
    // rather than writing it into the model, which a print job only reads.
    QString TextOnPage(std::int32_t page, const QLocale &locale = QLocale::system()) const;

    // One line of the sample text in Font, in PrintScale, on the print target.
    float ContainHeight() const;
    // 0 for kind None, else ContainHeight + Spacing.
    float Height() const;

    void ConvScale(Unit unit);

    // Persistence. isHeader chooses the header prefix, else the footer's.
    QString GetDOCFileSetting(bool isHeader, const QLocale &locale = QLocale::system()) const;
    bool LetDOCFileSetting(const QString &key, const QString &value);
    void GetRegSetting(const StoredSection &section, QStringList *badKeys = nullptr);
    void SaveRegSetting(StoredSection &section, const QLocale &locale = QLocale::system()) const;

private:
    std::shared_ptr<DocContext> m_context;
    Kind m_style = None;
    std::int32_t m_pageNumber = 0;
    Unit m_printScale{};
    float m_x = 0;
    float m_y = 0;
};

} // namespace kelvora
