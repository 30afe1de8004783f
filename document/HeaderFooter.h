// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocContext.h"
#include "FontDesc.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kelvora {

// One line of text at the top or bottom of every page.
class HeaderFooter
{
public:
    // Style values.
    enum Kind : std::int32_t
    {
        None = 0,
        PageNo = 1,
        Text = 2,
        Date = 3,
        Time = 4,
        DateAndTime = 5
    };

    explicit HeaderFooter(std::shared_ptr<DocContext> context = {}) : m_context(std::move(context))
    {}

    const std::shared_ptr<DocContext> &Context() const { return m_context; }
    void setContext(std::shared_ptr<DocContext> context) { m_context = std::move(context); }

    std::int32_t PageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int32_t page) { m_pageNumber = page; }
    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    const FontDesc &Font() const { return m_font; }
    FontDesc &Font() { return m_font; }
    void setFont(const FontDesc &font) { m_font = font; }
    std::int32_t FontColor() const { return m_fontColor; }
    void setFontColor(std::int32_t color) { m_fontColor = color; }
    std::int32_t Alignment() const { return m_alignment; }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }
    std::int32_t Style() const { return m_style; }
    void setStyle(std::int32_t style) { m_style = style; }
    float Spacing() const { return m_spacing; }
    void setSpacing(float spacing) { m_spacing = spacing; }
    std::int32_t PrintScale() const { return m_printScale; }
    void setPrintScale(std::int32_t unitCode) { m_printScale = unitCode; }
    float X() const { return m_x; }
    void setX(float x) { m_x = x; }
    float Y() const { return m_y; }
    void setY(float y) { m_y = y; }

    // The text for the current Style; date and time come from the clock.
    QString GetText(const QLocale &locale = QLocale::system()) const;
    QString GetText(const QDateTime &now, const QLocale &locale = QLocale::system()) const;

    // One line of the sample text in Font, in PrintScale, on the print target.
    float ContainHeight() const;
    // 0 for kind None, else ContainHeight + Spacing.
    float Height() const;

    void ConvScale(std::int32_t unitCode);

    // Persistence. isHeader chooses the header prefix, else the footer's.
    QString GetDOCFileSetting(bool isHeader, const QLocale &locale = QLocale::system()) const;
    bool LetDOCFileSetting(const QString &key, const QString &value);
    void GetRegSetting(const QString &app, const QString &section, QStringList *badKeys = nullptr);
    void SaveRegSetting(const QString &app, const QString &section,
                        const QLocale &locale = QLocale::system()) const;

private:
    std::shared_ptr<DocContext> m_context;
    std::int32_t m_pageNumber = 0;
    QString m_caption;
    FontDesc m_font;
    std::int32_t m_fontColor = 0;
    std::int32_t m_alignment = 0;
    std::int32_t m_style = 0;
    float m_spacing = 0;
    std::int32_t m_printScale = 0;
    float m_x = 0;
    float m_y = 0;
};

} // namespace kelvora
