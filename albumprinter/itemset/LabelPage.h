// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace kelvora {

class ColorSwatch;
class ItemLabel;

// The "&Label" page of the Item Setting dialog: kind, text, alignment and
// colour of one item's label.
class LabelPage : public QWidget
{
    Q_OBJECT

public:
    explicit LabelPage(QWidget *parent = nullptr);

    void load(const ItemLabel &label);
    // Writes the page into the label as Ok does: only the AsDefault flag while
    // "Set As Default" is checked.
    void store(ItemLabel &label) const;

private:
    QGroupBox *buildGeneral();
    QGroupBox *buildAlignment();
    QGroupBox *buildFontColor();
    void updateSetAsDefault();

    QCheckBox *m_setAsDefault = nullptr;
    QGroupBox *m_generalFrame = nullptr;
    QGroupBox *m_alignmentFrame = nullptr;
    QGroupBox *m_fontFrame = nullptr;
    QButtonGroup *m_kind = nullptr;
    QLineEdit *m_caption = nullptr;
    QButtonGroup *m_alignment = nullptr;
    ColorSwatch *m_color = nullptr;
};

} // namespace kelvora
