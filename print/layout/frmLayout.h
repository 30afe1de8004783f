// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HeaderFooter.h"
#include "ItemLabel.h"
#include "Units.h"

#include <QDialog>
#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace kelvora {

class Doc;
class DocControl;
class DocSetting;
class PhotoItem;
class FontSampleBox;
class NumberBox;
class ColorSwatch;

// The document-wide defaults of the Album Printer: default picture, page
// spacing and alignment, default label, header and footer. Ok replaces the
// document's shared objects and stores them as the current layout.
class frmLayout : public QDialog
{
    Q_OBJECT

public:
    // The printable size is in the document's unit.
    frmLayout(DocControl &host, float printableWidth, float printableHeight,
              QWidget *parent = nullptr);

    // The extents' upper end for the sizes in the boxes (whole points).
    int FrameExtendMaximum() const;
    int ShadowExtendMaximum() const;

    // The header / footer kinds in the order of their options.
    static constexpr std::array<HeaderFooter::Kind, 6> HeaderStyles{
        HeaderFooter::None,        HeaderFooter::PageNo, HeaderFooter::Text,
        HeaderFooter::DateAndTime, HeaderFooter::Date,   HeaderFooter::Time};
    static constexpr std::array<int, 3> TextAlignments{0, 2, 1};

    static QString UnitText(Unit unit);

private:
    struct TextControls
    {
        QButtonGroup *setting = nullptr;
        QButtonGroup *alignment = nullptr;
        QLineEdit *context = nullptr;
        FontSampleBox *font = nullptr;
    };

    QWidget *buildPhotographic();
    QWidget *buildSpacing();
    QWidget *buildLabel();
    QWidget *buildHeaderFooter(const QString &which, TextControls &controls);
    void showDocument();
    void updateExtendLimits();
    // Null when all boxes hold numbers, else the first one that does not.
    NumberBox *malformedBox() const;
    void accept() override;

    // The layout the dialog's boxes describe, built apart from the document
    // so that a refused Ok leaves the document as it was.
    struct Layout
    {
        std::unique_ptr<DocSetting> setting;
        std::unique_ptr<HeaderFooter> header;
        std::unique_ptr<HeaderFooter> footer;
        std::unique_ptr<PhotoItem> photo; // holds the default label
    };
    // Names the first box that holds no number, or a zero picture size;
    // true when the entries may be taken.
    bool entriesAreAcceptable();
    Layout layoutFromBoxes(const Doc &doc) const;
    void readLabelBoxes(ItemLabel &label, const Doc &doc) const;
    void readTextBoxes(HeaderFooter &header, HeaderFooter &footer) const;
    void readPhotoBoxes(PhotoItem &photo, const Doc &doc) const;
    void readSpacingBoxes(Layout &layout) const;
    // Names the paper size when the layout does not fit on it.
    bool fitsOnPaper(const Layout &layout);

    DocControl &m_host;
    float m_printableWidth;
    float m_printableHeight;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_unit = nullptr;
    NumberBox *m_sizeX = nullptr;
    NumberBox *m_sizeY = nullptr;
    QButtonGroup *m_shape = nullptr;
    QCheckBox *m_noFrame = nullptr;
    QSpinBox *m_frameExtend = nullptr;
    ColorSwatch *m_frameColor = nullptr;
    QCheckBox *m_noShadow = nullptr;
    QSpinBox *m_shadowExtend = nullptr;
    QButtonGroup *m_shadowDirection = nullptr;
    ColorSwatch *m_shadowColor = nullptr;
    QCheckBox *m_autoRotate = nullptr;
    NumberBox *m_spacingX = nullptr;
    NumberBox *m_spacingY = nullptr;
    NumberBox *m_labelSpacing = nullptr;
    NumberBox *m_headerSpacing = nullptr;
    NumberBox *m_footerSpacing = nullptr;
    QButtonGroup *m_hAlign = nullptr;
    QButtonGroup *m_vAlign = nullptr;
    QButtonGroup *m_labelSetting = nullptr;
    QButtonGroup *m_labelPosition = nullptr;
    QButtonGroup *m_labelAlignment = nullptr;
    FontSampleBox *m_labelFont = nullptr;
    TextControls m_header;
    TextControls m_footer;
};

} // namespace kelvora
