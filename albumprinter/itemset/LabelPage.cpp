// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelPage.h"

#include "ColorSwatch.h"
#include "ItemLabel.h"
#include "ItemSetRows.h"
#include "LabelKinds.h"
#include "OptionArray.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora {

// Puts Set As Default above two columns: General on the left with stretch 1, and Alignment over
// Font Color on the right. The toggled connection keeps the three frames' enabled state in step
// with the check box.
LabelPage::LabelPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraLabel"));

    m_setAsDefault = new QCheckBox(tr("Set As Default"), this);
    m_setAsDefault->setObjectName(QStringLiteral("chkLabelSetAsDefault"));
    connect(m_setAsDefault, &QCheckBox::toggled, this, &LabelPage::updateSetAsDefault);

    auto *right = new QVBoxLayout;
    right->addWidget(buildAlignment());
    right->addWidget(buildFontColor());
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(buildGeneral(), 1);
    columns->addLayout(right);
    auto *page = new QVBoxLayout(this);
    page->addWidget(m_setAsDefault);
    page->addLayout(columns);
}

QGroupBox *LabelPage::buildGeneral()
{
    m_generalFrame = new QGroupBox(tr("General"), this);
    m_generalFrame->setObjectName(QStringLiteral("fraLabelGeneral"));
    // The group is owned by the page. Its button ids are rows that LabelKinds::RowOf and KindAt
    // translate to and from label styles.
    m_kind = OptionArray::New(QStringLiteral("optLabelSetting"), this);

    // Qt shows a doubled ampersand as one, as the captions intend.
    const QStringList captions = LabelKinds::Captions(tr("Text"));
    m_caption = new QLineEdit(m_generalFrame);
    m_caption->setObjectName(QStringLiteral("txtLabelCaption"));
    m_caption->setMinimumWidth(160);

    auto *column = new QVBoxLayout(m_generalFrame);
    // Each button's id is its index in captions. Only the TextRow button shares a line with the
    // caption box, which takes the spare width.
    for (int row = 0; row < captions.size(); ++row) {
        auto *option = OptionArray::Add<QRadioButton>(m_kind, row, captions[row], m_generalFrame);
        if (row != LabelKinds::TextRow) {
            column->addWidget(option);
            continue;
        }
        auto *textRow = new QHBoxLayout;
        textRow->addWidget(option);
        textRow->addWidget(m_caption, 1);
        column->addLayout(textRow);
    }
    return m_generalFrame;
}

QGroupBox *LabelPage::buildAlignment()
{
    m_alignmentFrame = new QGroupBox(tr("Alignment"), this);
    m_alignmentFrame->setObjectName(QStringLiteral("fraLabelAlignment"));
    m_alignment = OptionArray::New(QStringLiteral("optLabelAlignment"), this);
    auto *column = new QVBoxLayout(m_alignmentFrame);
    const QStringList captions = {tr("Left"), tr("Center"), tr("Right")};
    for (int row = 0; row < captions.size(); ++row)
        column->addWidget(
            OptionArray::Add<QRadioButton>(m_alignment, row, captions[row], m_alignmentFrame));
    return m_alignmentFrame;
}

QGroupBox *LabelPage::buildFontColor()
{
    m_fontFrame = new QGroupBox(tr("Font Color"), this);
    m_fontFrame->setObjectName(QStringLiteral("fraLabelFont"));
    m_color = new ColorSwatch(m_fontFrame);
    m_color->setObjectName(QStringLiteral("shpLabelColor"));
    auto *colorButton = new QPushButton(tr("Color"), m_fontFrame);
    colorButton->setObjectName(QStringLiteral("cmdLabelColor"));
    // The chosen colour goes only into the swatch. store reads it back through modelColor, so Ok
    // decides whether it reaches the label.
    connect(colorButton, &QPushButton::clicked, this, [this] { m_color->askColor(this); });
    auto *row = new QHBoxLayout(m_fontFrame);
    row->addWidget(m_color);
    row->addWidget(colorButton);
    row->addStretch();
    return m_fontFrame;
}

// setChecked emits toggled only when the state changes, so updateSetAsDefault is called directly
// to keep the frames in step. If a row has no button, OptionArray::Check does nothing and the
// earlier choice stays checked.
void LabelPage::load(const ItemLabel &label)
{
    m_setAsDefault->setChecked(label.AsDefault());
    updateSetAsDefault();
    m_caption->setText(label.Caption());
    m_color->setModelColor(label.FontColor());
    OptionArray::Check(m_kind, LabelKinds::RowOf(label.Style()));
    OptionArray::Check(m_alignment, ItemSetRows::RowFromAlignment(label.Alignment()));
}

void LabelPage::store(ItemLabel &label) const
{
    // While Set As Default is checked, the label keeps its previous caption, colour, style and
    // alignment, and only the flag is written.
    if (m_setAsDefault->isChecked()) {
        label.setAsDefault(true);
        return;
    }
    label.setAsDefault(false);
    label.setFontColor(m_color->modelColor());
    label.setCaption(m_caption->text());
    // checkedId is -1 when no button is checked. AlignmentFromRow turns that into code 0.
    label.setStyle(LabelKinds::KindAt(m_kind->checkedId()));
    label.setAlignment(ItemSetRows::AlignmentFromRow(m_alignment->checkedId()));
}

void LabelPage::updateSetAsDefault()
{
    // Only the three frames are disabled. The check box itself stays usable so the user can turn
    // the page's own settings back on.
    const bool own = !m_setAsDefault->isChecked();
    for (QGroupBox *frame : {m_generalFrame, m_alignmentFrame, m_fontFrame})
        frame->setEnabled(own);
}

} // namespace kelvora
