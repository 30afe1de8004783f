// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmLayout.h"

#include "ColorSwatch.h"
#include "DialogButtons.h"
#include "DocControl.h"
#include "LabelKinds.h"
#include "LayoutControls.h"
#include "LayoutStore.h"
#include "Messages.h"
#include "Units.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace kelvora {

namespace {

QButtonGroup *Options(QObject *owner, const QString &name)
{
    // The group's parent is owner, so the owner deletes it. Its objectName is the prefix of every
    // option's name.
    auto *group = new QButtonGroup(owner);
    group->setObjectName(name);
    return group;
}

QRadioButton *Option(QButtonGroup *group, int index, const QString &caption)
{
    auto *button = new QRadioButton(caption);
    // Each option is named prefix_index, e.g. optShape_2 for the third shape. Its index is also
    // its button id, so checkedId gives the index directly.
    button->setObjectName(QStringLiteral("%1_%2").arg(group->objectName()).arg(index));
    group->addButton(button, index);
    return button;
}

void Check(QButtonGroup *group, int index)
{
    // An index with no button, such as -1 or one past the end, checks nothing and leaves the group
    // as it was.
    if (QAbstractButton *button = group->button(index))
        button->setChecked(true);
}

// The option showing a stored code, or the first for an unknown code.
template <typename T, std::size_t N> int OptionOf(const std::array<T, N> &codes, T code)
{
    // The codes are searched in order, and the first match wins.
    for (std::size_t i = 0; i < N; ++i)
        if (codes[i] == code)
            return static_cast<int>(i);
    return 0;
}

template <typename T, std::size_t N>
T CodeOf(const std::array<T, N> &codes, const QButtonGroup *group)
{
    // checkedId is -1 when nothing is checked. That, and any id beyond the codes, falls back to
    // codes[0].
    const int index = group->checkedId();
    return index >= 0 && index < static_cast<int>(N) ? codes[static_cast<std::size_t>(index)]
                                                     : codes[0];
}

QSpinBox *ExtendBox(const QString &name)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    // Only the minimum is set here. The maximum comes from updateExtendLimits once a picture size
    // is known, and until then QSpinBox's own default applies.
    box->setMinimum(0);
    return box;
}

QGroupBox *Group(const QString &title, QLayout *layout)
{
    auto *group = new QGroupBox(title);
    // The group box takes ownership of the layout.
    group->setLayout(layout);
    return group;
}

QLabel *Caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    // The buddy makes the caption's & mnemonic move the focus to that widget.
    label->setBuddy(buddy);
    return label;
}

// A frame or shadow extent may be at most a third of the picture's smaller side.
constexpr float ExtendFraction = 3.0f;

} // namespace

QString frmLayout::UnitText(Unit unit)
{
    // Only inches and centimetres have a caption. Any other unit gives an empty string, and
    // showDocument then leaves the unit label as it is.
    if (unit == Unit::Inch)
        return QStringLiteral("Inch");
    if (unit == Unit::Centimetre)
        return QStringLiteral("CM");
    return QString();
}

frmLayout::frmLayout(DocControl &host, float printableWidth, float printableHeight, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_host(host), m_printableWidth(printableWidth), m_printableHeight(printableHeight)
{
    setObjectName(QStringLiteral("frmLayout"));
    setWindowTitle(QStringLiteral("Layout"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tbstLayout"));
    // The order of the tabs matters: entriesAreAcceptable opens widget(0) for the size boxes and
    // widget(1) for the spacing boxes, so Photographic and Spacing must stay first and second.
    m_tabs->addTab(buildPhotographic(), QStringLiteral("&Photographic"));
    m_tabs->addTab(buildSpacing(), QStringLiteral("&Spacing"));
    m_tabs->addTab(buildLabel(), QStringLiteral("&Label"));
    m_tabs->addTab(buildHeaderFooter(QStringLiteral("Header"), m_header),
                   QStringLiteral("&Header"));
    m_tabs->addTab(buildHeaderFooter(QStringLiteral("Footer"), m_footer),
                   QStringLiteral("&Footer"));

    auto *unitCaption = new QLabel(QStringLiteral("Unit :"), this);
    m_unit = new QLabel(this);
    m_unit->setObjectName(QStringLiteral("lblUnit"));
    m_unit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_unit->setMinimumWidth(48);
    QDialogButtonBox *buttons = OkCancelButtons(this);
    // Only accepted is wired here, to the overriding accept, which validates before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &frmLayout::accept);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(unitCaption);
    bottom->addWidget(m_unit);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(bottom);
    // SetFixedSize holds the dialog at the size its contents need, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Ctrl+Tab steps through the tabs wherever the focus is, wrapping round.
    auto step = [this](int by) {
        const int count = m_tabs->count();
        // Adding count before the remainder keeps the index from going negative: stepping back
        // from tab 0 of 5 gives (0 - 1 + 5) % 5 = 4.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + by + count) % count);
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [step] { step(1); });
    // With Shift held, Tab arrives as Backtab, which is why the backward shortcut is bound to
    // Shift+Backtab.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this),
            &QShortcut::activated, this, [step] { step(-1); });

    // showDocument must come after every build function, since it fills the widgets they create.
    // Index 0 then opens the first tab.
    showDocument();
    m_tabs->setCurrentIndex(0);
}

QWidget *frmLayout::buildPhotographic()
{
    // The widgets made below have no parent of their own. They join page when the layouts holding
    // them are installed on it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("fraPhotographicSize"));

    m_sizeX = new NumberBox(QStringLiteral("txtPictureSizeX"));
    m_sizeY = new NumberBox(QStringLiteral("txtPictureSizeY"));
    // showDocument later overwrites these texts with the default photo's size.
    m_sizeX->setText(QStringLiteral("2"));
    m_sizeY->setText(QStringLiteral("2"));
    // Whenever either size box loses focus, the frame and shadow maximums follow the new size.
    for (NumberBox *box : {m_sizeX, m_sizeY})
        connect(box, &NumberBox::rewritten, this, &frmLayout::updateExtendLimits);
    auto *size = new QGridLayout;
    size->addWidget(Caption(QStringLiteral("&Width"), m_sizeX), 0, 0);
    size->addWidget(m_sizeX, 0, 1);
    size->addWidget(Caption(QStringLiteral("H&eight"), m_sizeY), 1, 0);
    size->addWidget(m_sizeY, 1, 1);

    m_shape = Options(this, QStringLiteral("optShape"));
    auto *shape = new QVBoxLayout;
    const QStringList shapes{QStringLiteral("Rectangle"), QStringLiteral("Rounded rectangle"),
                             QStringLiteral("Circle"), QStringLiteral("Oval")};
    for (int i = 0; i < shapes.size(); ++i)
        shape->addWidget(Option(m_shape, i, shapes[i]));

    m_noFrame = new QCheckBox(QStringLiteral("None"));
    m_noFrame->setObjectName(QStringLiteral("chkNonFrame"));
    m_frameExtend = ExtendBox(QStringLiteral("txtFrameExtend"));
    m_frameColor = new ColorSwatch(nullptr, LayoutSwatchSize);
    m_frameColor->setObjectName(QStringLiteral("shpFrameColor"));
    auto *frameColor = new QPushButton(QStringLiteral("Color"));
    frameColor->setObjectName(QStringLiteral("cmdFrameColor"));
    // The colour is only changed on the swatch. readPhotoBoxes reads it back from there on Ok.
    connect(frameColor, &QPushButton::clicked, this, [this] { m_frameColor->askColor(this); });
    auto *frame = new QGridLayout;
    frame->addWidget(m_noFrame, 0, 0, 1, 3);
    frame->addWidget(m_frameExtend, 1, 0);
    frame->addWidget(new QLabel(QStringLiteral("Pt")), 1, 1);
    frame->addWidget(m_frameColor, 2, 0);
    frame->addWidget(frameColor, 2, 1, 1, 2);

    m_noShadow = new QCheckBox(QStringLiteral("None"));
    m_noShadow->setObjectName(QStringLiteral("chkNonShadow"));
    m_shadowExtend = ExtendBox(QStringLiteral("txtShadowExtend"));
    m_shadowDirection = Options(this, QStringLiteral("optShadowDirection"));
    m_shadowColor = new ColorSwatch(nullptr, LayoutSwatchSize);
    m_shadowColor->setObjectName(QStringLiteral("shpShadowColor"));
    auto *shadowColor = new QPushButton(QStringLiteral("Color"));
    shadowColor->setObjectName(QStringLiteral("cmdShadowColor"));
    connect(shadowColor, &QPushButton::clicked, this, [this] { m_shadowColor->askColor(this); });
    auto *directions = new QGridLayout;
    const QStringList arrows{QStringLiteral("\u2196"), QStringLiteral("\u2197"),
                             QStringLiteral("\u2199"), QStringLiteral("\u2198")};
    const QStringList tips{QStringLiteral("Up left"), QStringLiteral("Up right"),
                           QStringLiteral("Down left"), QStringLiteral("Down right")};
    for (int i = 0; i < 4; ++i) {
        QRadioButton *direction = Option(m_shadowDirection, i, arrows[i]);
        direction->setToolTip(tips[i]);
        // The direction buttons fill a 2 by 2 grid: ids 0 and 1 on the top row, 2 and 3 below,
        // matching the up and down arrows.
        directions->addWidget(direction, i / 2, i % 2);
    }
    auto *shadow = new QGridLayout;
    shadow->addWidget(m_noShadow, 0, 0, 1, 3);
    shadow->addWidget(m_shadowExtend, 1, 0);
    shadow->addWidget(new QLabel(QStringLiteral("Pt")), 1, 1);
    shadow->addLayout(directions, 2, 0, 1, 3);
    shadow->addWidget(m_shadowColor, 3, 0);
    shadow->addWidget(shadowColor, 3, 1, 1, 2);

    m_autoRotate = new QCheckBox(QStringLiteral("Auto &Rotate"));
    m_autoRotate->setObjectName(QStringLiteral("chkAutoRotate"));

    auto *grid = new QGridLayout(page);
    grid->addWidget(Group(QStringLiteral("Size"), size), 0, 0);
    grid->addWidget(Group(QStringLiteral("Shape"), shape), 1, 0);
    grid->addWidget(Group(QStringLiteral("Frame"), frame), 0, 1);
    // The Shadow group spans both rows of the third column, beside Frame and Auto Rotate.
    grid->addWidget(Group(QStringLiteral("Shadow"), shadow), 0, 2, 2, 1);
    grid->addWidget(m_autoRotate, 1, 1, Qt::AlignTop);
    return page;
}

QWidget *frmLayout::buildSpacing()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("fraSpacing"));
    m_spacingX = new NumberBox(QStringLiteral("txtPictureSpacingX"));
    // Only this box gets a starting text. showDocument sets all five from the document.
    m_spacingX->setText(QStringLiteral("0.1"));
    m_spacingY = new NumberBox(QStringLiteral("txtPictureSpacingY"));
    m_labelSpacing = new NumberBox(QStringLiteral("txtPictureLabelSpacing"));
    m_headerSpacing = new NumberBox(QStringLiteral("txtHeaderSpacing"));
    m_footerSpacing = new NumberBox(QStringLiteral("txtFooterSpacing"));
    auto *spacing = new QGridLayout;
    spacing->addWidget(Caption(QStringLiteral("Between pictures, &across"), m_spacingX), 0, 0);
    spacing->addWidget(m_spacingX, 0, 1);
    spacing->addWidget(Caption(QStringLiteral("Between pictures, &down"), m_spacingY), 1, 0);
    spacing->addWidget(m_spacingY, 1, 1);
    spacing->addWidget(Caption(QStringLiteral("Picture to la&bel"), m_labelSpacing), 2, 0);
    spacing->addWidget(m_labelSpacing, 2, 1);
    spacing->addWidget(Caption(QStringLiteral("H&eader to pictures"), m_headerSpacing), 3, 0);
    spacing->addWidget(m_headerSpacing, 3, 1);
    spacing->addWidget(Caption(QStringLiteral("Pictures to foo&ter"), m_footerSpacing), 4, 0);
    spacing->addWidget(m_footerSpacing, 4, 1);

    m_hAlign = Options(this, QStringLiteral("optHAlignment"));
    m_vAlign = Options(this, QStringLiteral("optVAlignment"));
    auto *alignment = new QGridLayout;
    const QStringList across{QStringLiteral("Left"), QStringLiteral("Center"),
                             QStringLiteral("Right")};
    const QStringList down{QStringLiteral("Top"), QStringLiteral("Middle"),
                           QStringLiteral("Bottom")};
    auto *acrossBox = new QVBoxLayout;
    auto *downBox = new QVBoxLayout;
    // Ids 0 to 2 stand for the stored alignments 1 to 3. showDocument subtracts the one, and
    // layoutFromBoxes adds it back.
    for (int i = 0; i < 3; ++i) {
        acrossBox->addWidget(Option(m_hAlign, i, across[i]));
        downBox->addWidget(Option(m_vAlign, i, down[i]));
    }
    alignment->addLayout(acrossBox, 0, 0);
    alignment->addLayout(downBox, 0, 1);

    auto *row = new QHBoxLayout(page);
    row->addWidget(Group(QStringLiteral("Spacing"), spacing));
    row->addWidget(Group(QStringLiteral("Alignment"), alignment));
    return page;
}

QWidget *frmLayout::buildLabel()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("fraLabel"));
    m_labelSetting = Options(this, QStringLiteral("optLabelSetting"));
    // The label options come from LabelKinds, with the given caption for user text. Their ids are
    // the rows that LabelKinds::RowOf and KindAt convert to and from label styles.
    const QStringList kinds = LabelKinds::Captions(QStringLiteral("User defined text"));
    auto *general = new QVBoxLayout;
    for (int i = 0; i < kinds.size(); ++i)
        general->addWidget(Option(m_labelSetting, i, kinds[i]));

    m_labelPosition = Options(this, QStringLiteral("optLabelPosition"));
    auto *position = new QVBoxLayout;
    position->addWidget(Option(m_labelPosition, 0, QStringLiteral("Label Above Picture")));
    position->addWidget(Option(m_labelPosition, 1, QStringLiteral("Label Below Picture")));

    m_labelAlignment = Options(this, QStringLiteral("optLabelAlignment"));
    auto *alignment = new QVBoxLayout;
    alignment->addWidget(Option(m_labelAlignment, 0, QStringLiteral("Left")));
    alignment->addWidget(Option(m_labelAlignment, 1, QStringLiteral("Center")));
    alignment->addWidget(Option(m_labelAlignment, 2, QStringLiteral("Right")));

    m_labelFont = new FontSampleBox(QStringLiteral("txtLabelFont"));
    auto *fontButton = new QPushButton(QStringLiteral("F&ont"));
    fontButton->setObjectName(QStringLiteral("cmdLabelFont"));
    connect(fontButton, &QPushButton::clicked, this, [this] { m_labelFont->ask(this); });
    auto *font = new QHBoxLayout;
    font->addWidget(m_labelFont, 1);
    font->addWidget(fontButton);

    auto *grid = new QGridLayout(page);
    grid->addWidget(Group(QStringLiteral("General"), general), 0, 0, 2, 1);
    grid->addWidget(Group(QStringLiteral("Position"), position), 0, 1);
    grid->addWidget(Group(QStringLiteral("Alignment"), alignment), 1, 1);
    grid->addWidget(Group(QStringLiteral("Font"), font), 2, 0, 1, 2);
    return page;
}

QWidget *frmLayout::buildHeaderFooter(const QString &which, TextControls &controls)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("fra") + which);
    // Names are built from which, e.g. optHeaderSetting or txtFooterContext.
    controls.setting = Options(this, QStringLiteral("opt%1Setting").arg(which));
    controls.context = new QLineEdit;
    controls.context->setObjectName(QStringLiteral("txt%1Context").arg(which));
    const QStringList kinds{QStringLiteral("None"), QStringLiteral("Page Number"),
                            QStringLiteral("Text"), QStringLiteral("Date and Time"),
                            QStringLiteral("Date"), QStringLiteral("Time")};
    auto *general = new QGridLayout;
    for (int i = 0; i < kinds.size(); ++i)
        general->addWidget(Option(controls.setting, i, kinds[i]), i, 0);
    // The context box sits beside option 2, "Text", and is enabled only while that option is
    // checked.
    general->addWidget(controls.context, 2, 1);
    // The lambdas capture these pointers themselves, not the controls reference.
    QLineEdit *context = controls.context;
    QButtonGroup *setting = controls.setting;
    // idToggled fires for the button turning off as well as the one turning on. The handler reads
    // checkedId each time, so either call leaves the right state.
    connect(setting, &QButtonGroup::idToggled, context,
            [context, setting] { context->setEnabled(setting->checkedId() == 2); });

    controls.alignment = Options(this, QStringLiteral("opt%1Alignment").arg(which));
    auto *alignment = new QVBoxLayout;
    alignment->addWidget(Option(controls.alignment, 0, QStringLiteral("Left")));
    alignment->addWidget(Option(controls.alignment, 1, QStringLiteral("Center")));
    alignment->addWidget(Option(controls.alignment, 2, QStringLiteral("Right")));

    controls.font = new FontSampleBox(QStringLiteral("txt%1Font").arg(which));
    auto *fontButton = new QPushButton(QStringLiteral("F&ont"));
    fontButton->setObjectName(QStringLiteral("cmd%1Font").arg(which));
    FontSampleBox *box = controls.font;
    connect(fontButton, &QPushButton::clicked, this, [this, box] { box->ask(this); });
    auto *font = new QHBoxLayout;
    font->addWidget(controls.font, 1);
    font->addWidget(fontButton);

    auto *grid = new QGridLayout(page);
    grid->addWidget(Group(QStringLiteral("General"), general), 0, 0);
    grid->addWidget(Group(QStringLiteral("Alignment"), alignment), 0, 1);
    grid->addWidget(Group(QStringLiteral("Font"), font), 1, 0, 1, 2);
    return page;
}

void frmLayout::showDocument()
{
    const Doc &doc = m_host.aDoc();
    const QString unit = UnitText(doc.PrintScale());
    // An empty caption leaves whatever the unit label already shows.
    if (!unit.isEmpty())
        m_unit->setText(unit);

    const kelvora::DocSetting &setting = doc.DocSetting();
    // Stored alignments count from 1 and option ids from 0. A stored value outside 1 to 3 checks
    // nothing, and the next lines then check the first option.
    Check(m_hAlign, setting.HAlignment() - 1);
    Check(m_vAlign, setting.VAlignment() - 1);
    if (m_hAlign->checkedId() < 0)
        Check(m_hAlign, 0);
    if (m_vAlign->checkedId() < 0)
        Check(m_vAlign, 0);

    const kelvora::ItemLabel &label = doc.DefaultLabel();
    m_labelFont->show(label.Font(), label.FontColor());
    // Any position other than Below shows as Above.
    Check(m_labelPosition, label.LabelPosition() == ItemLabel::Below ? 1 : 0);
    Check(m_labelSetting, LabelKinds::RowOf(label.Style()));
    Check(m_labelAlignment, OptionOf(TextAlignments, label.Alignment()));

    // The footer and header go through the same steps, each pairing its controls with its stored
    // text.
    for (auto [controls, text] :
         {std::pair{&m_footer, &doc.Footer()}, std::pair{&m_header, &doc.Header()}}) {
        controls->font->show(text->Font(), text->FontColor());
        controls->context->setText(text->Caption());
        Check(controls->alignment, OptionOf(TextAlignments, text->Alignment()));
        Check(controls->setting, OptionOf(HeaderStyles, text->Style()));
        // The enabled state is also set here, so the context box matches the option even when no
        // toggle signal fires.
        controls->context->setEnabled(controls->setting->checkedId() == 2);
    }

    const PhotoItem &photo = doc.DefaultPhoto();
    m_sizeX->setValue(photo.PrintWidth());
    m_sizeY->setValue(photo.PrintHeight());
    const std::int32_t shape = ToCode(photo.ClipShape());
    // Codes outside 0 to 3 show as the first option: Rectangle for the shape, up left for the
    // direction.
    Check(m_shape, shape >= 0 && shape <= 3 ? shape : 0);
    m_noFrame->setChecked(!photo.Frame());
    m_frameColor->setModelColor(photo.FrameColor());
    m_noShadow->setChecked(!photo.Shadow());
    const std::int32_t direction = ToCode(photo.ShadowDirection());
    Check(m_shadowDirection, direction >= 0 && direction <= 3 ? direction : 0);
    m_shadowColor->setModelColor(photo.ShadowColor());
    const RotationKind turn = photo.Rotate().kind;
    // Both Auto and Rotate90 show as checked. On Ok, readPhotoBoxes stores Auto for a checked box,
    // so a stored Rotate90 comes back as Auto.
    m_autoRotate->setChecked(turn == RotationKind::Auto || turn == RotationKind::Rotate90);
    m_spacingX->setValue(setting.SpacingX());
    m_spacingY->setValue(setting.SpacingY());
    m_labelSpacing->setValue(label.Spacing());
    m_footerSpacing->setValue(doc.Footer().Spacing());
    m_headerSpacing->setValue(doc.Header().Spacing());

    // The limits are set before the extents, so the spin boxes clamp the stored extents to the
    // current size: a stored 12 with a maximum of 8 shows 8.
    updateExtendLimits();
    // QSpinBox brings the value into its range; a fraction rounds to whole points.
    m_frameExtend->setValue(static_cast<int>(std::lround(photo.FrameExtend())));
    m_shadowExtend->setValue(static_cast<int>(std::lround(photo.ShadowExtend())));
}

static int ExtendMaximum(float sizeX, float sizeY, Unit unit, Unit extendUnit)
{
    // Example: a 2 by 3 inch picture gives 2/3 inch, which is 48 points.
    const float smaller = MinOf(sizeX, sizeY);
    return static_cast<int>(std::lround(ConvertUnit(smaller / ExtendFraction, unit, extendUnit)));
}

int frmLayout::FrameExtendMaximum() const
{
    // These report whatever updateExtendLimits last set on the spin boxes.
    return m_frameExtend->maximum();
}

int frmLayout::ShadowExtendMaximum() const
{
    return m_shadowExtend->maximum();
}

void frmLayout::updateExtendLimits()
{
    const auto x = m_sizeX->value();
    const auto y = m_sizeY->value();
    // While either size box holds no number, the old limits stay.
    if (!x || !y)
        return;
    // The working item's extents are in points, as every new item's are.
    const Unit unit = m_host.aDoc().DefaultPhoto().PrintScale();
    const int maximum = ExtendMaximum(*x, *y, unit, Unit::Point);
    m_frameExtend->setMaximum(maximum);
    m_shadowExtend->setMaximum(maximum);
}

NumberBox *frmLayout::malformedBox() const
{
    // The first box, in this order, whose text is empty or unreadable. An empty box counts as
    // malformed.
    for (NumberBox *box : {m_sizeX, m_sizeY, m_spacingX, m_spacingY, m_labelSpacing,
                           m_headerSpacing, m_footerSpacing})
        if (!box->value())
            return box;
    return nullptr;
}

bool frmLayout::entriesAreAcceptable()
{
    if (NumberBox *bad = malformedBox()) {
        // The size boxes are on the first tab and the rest on the second. The tab is shown first
        // so that the focus can land in the box.
        m_tabs->setCurrentWidget(bad == m_sizeX || bad == m_sizeY ? m_tabs->widget(0)
                                                                  : m_tabs->widget(1));
        ShowMessage(this, MessageIcon::Critical, QStringLiteral("Please enter a number."));
        bad->setFocus();
        bad->selectAll();
        return false;
    }
    // Both values are present here, since malformedBox found none missing. Only a size of exactly
    // zero is refused at this step.
    if (*m_sizeX->value() == 0.0f || *m_sizeY->value() == 0.0f) {
        ShowMessage(this, MessageIcon::Critical,
                    QStringLiteral("Photographic size should larger than zero!!"));
        return false;
    }
    return true;
}

frmLayout::Layout frmLayout::layoutFromBoxes(const Doc &doc) const
{
    // Fresh objects are built instead of editing the document, so a refusal by fitsOnPaper leaves
    // the document as it was. All four share the document's context.
    const auto context = doc.Context();
    Layout layout{std::make_unique<kelvora::DocSetting>(), std::make_unique<HeaderFooter>(context),
                  std::make_unique<HeaderFooter>(context), std::make_unique<PhotoItem>(context)};
    kelvora::DocSetting &setting = *layout.setting;
    setting.setPrintScale(doc.DocSetting().PrintScale());
    // Option ids 0 to 2 become the stored values 1 to 3.
    setting.setHAlignment(m_hAlign->checkedId() + 1);
    setting.setVAlignment(m_vAlign->checkedId() + 1);
    // Kept from the document, so Ok does not turn the stored orientation back
    // to portrait while the printer stays turned.
    setting.setOrientation(doc.DocSetting().Orientation());
    setting.setPaperPrintableWidth(doc.DocSetting().PaperPrintableWidth());
    setting.setPaperPrintableHeight(doc.DocSetting().PaperPrintableHeight());
    setting.setContext(context);
    layout.header->setPrintScale(doc.Header().PrintScale());
    layout.footer->setPrintScale(doc.Footer().PrintScale());
    layout.photo->setPrintScale(doc.DefaultPhoto().PrintScale());

    // The label is written into the new photo's own ItemLabel, the one that setDefaultPhoto
    // installs with it.
    readLabelBoxes(layout.photo->ItemLabel(), doc);
    readTextBoxes(*layout.header, *layout.footer);
    readPhotoBoxes(*layout.photo, doc);
    // Spacing runs last, after the label is filled, and writes the label spacing into that same
    // label.
    readSpacingBoxes(layout);
    return layout;
}

void frmLayout::readLabelBoxes(ItemLabel &label, const Doc &doc) const
{
    label.setPrintScale(doc.DefaultLabel().PrintScale());
    label.setFont(m_labelFont->desc());
    label.setFontColor(m_labelFont->color());
    label.setLabelPosition(m_labelPosition->checkedId() == 1 ? ItemLabel::Below : ItemLabel::Above);
    label.setStyle(LabelKinds::KindAt(m_labelSetting->checkedId()));
    label.setAlignment(CodeOf(TextAlignments, m_labelAlignment));
    // The typed label text has no box here; keep it for "User defined text".
    label.setCaption(doc.DefaultLabel().Caption());
}

void frmLayout::readTextBoxes(HeaderFooter &header, HeaderFooter &footer) const
{
    for (auto [controls, text] : {std::pair{&m_footer, &footer}, std::pair{&m_header, &header}}) {
        text->setFont(controls->font->desc());
        text->setFontColor(controls->font->color());
        text->setCaption(controls->context->text());
        text->setAlignment(CodeOf(TextAlignments, controls->alignment));
        // The setting id indexes HeaderStyles, and an unchecked group gives its first style.
        text->setStyle(CodeOf(HeaderStyles, controls->setting));
    }
}

void frmLayout::readPhotoBoxes(PhotoItem &photo, const Doc &doc) const
{
    photo.setPrintWidth(*m_sizeX->value());
    photo.setPrintHeight(*m_sizeY->value());
    // std::max turns an unchecked group's -1 into code 0. The direction below is handled the same
    // way.
    photo.setClipShape(FromCode<PhotoItem::Clip>(std::max(m_shape->checkedId(), 0)));
    photo.setFrame(!m_noFrame->isChecked());
    // The spin boxes hold whole points, so the stored extents are whole numbers.
    photo.setFrameExtend(static_cast<float>(m_frameExtend->value()));
    photo.setFrameColor(m_frameColor->modelColor());
    photo.setShadow(!m_noShadow->isChecked());
    photo.setShadowExtend(static_cast<float>(m_shadowExtend->value()));
    photo.setShadowDirection(
        FromCode<PhotoItem::Direction>(std::max(m_shadowDirection->checkedId(), 0)));
    photo.setShadowColor(m_shadowColor->modelColor());
    // Unchecked gives None and checked gives Auto.
    photo.setRotate({m_autoRotate->isChecked() ? RotationKind::Auto : RotationKind::None});
    // The frame type and style have no controls here, so they are copied from the current default
    // photo.
    photo.setFrameType(doc.DefaultPhoto().FrameType());
    photo.setStyle(doc.DefaultPhoto().Style());
}

void frmLayout::readSpacingBoxes(Layout &layout) const
{
    // Each box holds a number, because accept runs entriesAreAcceptable before this.
    layout.setting->setSpacingX(*m_spacingX->value());
    layout.setting->setSpacingY(*m_spacingY->value());
    layout.photo->ItemLabel().setSpacing(*m_labelSpacing->value());
    layout.footer->setSpacing(*m_footerSpacing->value());
    layout.header->setSpacing(*m_headerSpacing->value());
}

bool frmLayout::fitsOnPaper(const Layout &layout)
{
    const PhotoItem &photo = *layout.photo;
    // The item's width is checked against the printable width, and its height plus the header and
    // footer heights against the printable height. Example: an item 8 wide on a printable width of
    // 7.5 is refused.
    if (photo.ItemWidth() <= m_printableWidth &&
        photo.ItemHeight() + layout.header->Height() + layout.footer->Height() <= m_printableHeight)
        return true;
    // The unit text comes from the label, so it stays empty for units other than inch and
    // centimetre.
    const QString unit = m_unit->text();
    ShowMessage(this, MessageIcon::Critical,
                QStringLiteral("Photographic size larger than paper size!!\r\n"
                               "The paper size is %1%2 * %3%2.")
                    .arg(NumberBox::Shortest(m_printableWidth), unit,
                         NumberBox::Shortest(m_printableHeight)));
    return false;
}

void frmLayout::accept()
{
    // The order is: validate the boxes, build the layout, check it against the paper, then move it
    // into the document and save. Any refusal returns with the dialog still open.
    if (!entriesAreAcceptable())
        return;
    Doc &doc = m_host.aDoc();
    Layout layout = layoutFromBoxes(doc);
    if (!fitsOnPaper(layout))
        return;
    // Each move leaves the matching member of layout empty, and layout is not used afterwards.
    doc.setDocSetting(std::move(layout.setting));
    doc.setHeader(std::move(layout.header));
    doc.setFooter(std::move(layout.footer));
    // The label travels with its item.
    doc.setDefaultPhoto(std::move(layout.photo));
    // The settings are saved before the dialog closes.
    m_host.SaveSetting();
    QDialog::accept();
}

} // namespace kelvora
