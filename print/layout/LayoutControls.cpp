// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutControls.h"

#include "AppInfo.h"
#include "ColorSwatch.h"
#include "ValueText.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora {

NumberBox::NumberBox(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight);
}

std::optional<float> NumberBox::value() const
{
    // Spaces around the number are ignored. An empty text gives nothing, as does any text that
    // ValueText::toReal rejects.
    const QString text = this->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double number = ValueText::toReal(text, &ok);
    if (!ok)
        return std::nullopt;
    // The double is narrowed to float, so anything beyond float precision is lost.
    return static_cast<float>(number);
}

void NumberBox::setValue(float value)
{
    setText(Shortest(value));
}

QString NumberBox::Shortest(float value)
{
    return ValueText::fromReal(value);
}

void NumberBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Only printable text typed without Control or Alt counts as a character. Backspace, the
    // arrows, and shortcuts such as Ctrl+C reach QLineEdit unfiltered.
    const bool character = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character) {
        const bool digit = typed.size() == 1 && typed.at(0).isDigit();
        // A character that is neither one digit nor the separator given by AppInfo is swallowed:
        // the event is accepted and never passed on.
        if (!digit && typed != AppInfo::DecimalSeparator()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent *event)
{
    // A malformed text stays as typed, so Ok can point at it.
    if (const auto number = value())
        setValue(*number);
    QLineEdit::focusOutEvent(event);
    emit rewritten();
}

FontSampleBox::FontSampleBox(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

QString FontSampleBox::Describe(const FontDesc &font)
{
    // The text gives the name and size, then each style that is set, in the order bold, italic,
    // underline, strikethrough.
    QString text = font.Name + QStringLiteral(", Size ") + ValueText::fromReal(font.Size);
    if (font.Bold)
        text += QStringLiteral(", Bold");
    if (font.Italic)
        text += QStringLiteral(", Italic");
    if (font.Underline)
        text += QStringLiteral(", Underline");
    if (font.Strikethrough)
        text += QStringLiteral(", Strikethrough");
    return text;
}

static QFont ToQFont(const FontDesc &desc)
{
    QFont font(desc.Name);
    // A size that is not positive falls back to 10 points.
    font.setPointSizeF(desc.Size > 0 ? desc.Size : 10);
    font.setBold(desc.Bold);
    font.setItalic(desc.Italic);
    font.setUnderline(desc.Underline);
    font.setStrikeOut(desc.Strikethrough);
    return font;
}

void FontSampleBox::show(const FontDesc &font, std::int32_t color)
{
    m_desc = font;
    m_color = color;
    setText(Describe(font));
    // The sample keeps a readable size whatever the printed size is.
    QFont look = ToQFont(font);
    // Example: a 36-point font is sampled at 14 points and a 4-point one at 6, while the text
    // still states the real size.
    look.setPointSizeF(qBound(6.0, font.Size, 14.0));
    setFont(look);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, ColorSwatch::ToQColor(color));
    setPalette(palette);
    setCursorPosition(0);
}

void FontSampleBox::ask(QWidget *dialogParent)
{
    QDialog dialog(dialogParent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    // The font dialog is embedded as a plain widget without buttons of its own, so the outer
    // dialog's Ok and Cancel decide the outcome.
    auto *fonts = new QFontDialog(&dialog);
    fonts->setObjectName(QStringLiteral("cdlgFont"));
    fonts->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setCurrentFont(ToQFont(m_desc));
    auto *swatch = new ColorSwatch(&dialog, LayoutSwatchSize);
    swatch->setObjectName(QStringLiteral("shpFontColor"));
    // The swatch starts at the current colour. Color... may change it while the dialog is open,
    // but its colour is read only after Ok.
    swatch->setModelColor(m_color);
    auto *colorButton = new QPushButton(QStringLiteral("&Color..."), &dialog);
    QObject::connect(colorButton, &QPushButton::clicked, &dialog,
                     [swatch, &dialog] { swatch->askColor(&dialog); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(colorButton);
    colorRow->addWidget(swatch);
    colorRow->addStretch();
    auto *column = new QVBoxLayout(&dialog);
    column->addWidget(fonts);
    column->addLayout(colorRow);
    column->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = fonts->currentFont();
    // Starting from m_desc keeps every field this dialog does not edit.
    FontDesc desc = m_desc;
    desc.Name = chosen.family();
    // A font whose point size is not positive, as when it is set in pixels, keeps the previous
    // size.
    desc.setSize(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : m_desc.Size);
    desc.Bold = chosen.bold();
    // The weight is set only from the bold flag, 700 or 400, so finer weights are not kept.
    desc.Weight = static_cast<std::int16_t>(chosen.bold() ? 700 : 400);
    desc.Italic = chosen.italic();
    desc.Underline = chosen.underline();
    desc.Strikethrough = chosen.strikeOut();
    show(desc, swatch->modelColor());
}

} // namespace kelvora
