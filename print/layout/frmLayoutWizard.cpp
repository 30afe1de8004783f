// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmLayoutWizard.h"

#include "DocControl.h"
#include "LayoutControls.h"
#include "Messages.h"
#include "ProgramFiles.h"
#include "Units.h"
#include "ValueText.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace kelvora {

namespace {

// Digits only; a number beyond the ends is let through while typing and
// brought to the nearest end when the box loses the focus.
class RowColBox : public QSpinBox
{
public:
    // Rows and columns start at 2 each. CorrectToNearestValue makes an out-of-range entry snap to
    // the nearer end instead of reverting to the last valid value.
    explicit RowColBox(const QString &name)
    {
        setObjectName(name);
        setRange(1, frmLayoutWizard::MaxRowCol);
        setValue(2);
        setAlignment(Qt::AlignRight);
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

protected:
    // Empty text counts as Intermediate so the box can be cleared while typing. Any non-digit,
    // including a sign, is Invalid and the keystroke is refused. An in-range number is Acceptable.
    // Anything else stays Intermediate until fixup runs.
    QValidator::State validate(QString &text, int &) const override
    {
        if (text.isEmpty())
            return QValidator::Intermediate;
        for (const QChar c : text)
            if (!c.isDigit())
                return QValidator::Invalid;
        // A digit string too long for int makes toInt return 0, which falls below the minimum and
        // so stays Intermediate rather than Invalid.
        const int number = text.toInt();
        return number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
    }
    // Reads the text as a 64-bit number so long inputs still clamp; for example "0" becomes "1"
    // and "99999999999" becomes the maximum. Only when even that read fails does the box fall back
    // to its current value.
    void fixup(QString &text) const override
    {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok)
            text = QString::number(value());
        else
            text = QString::number(std::clamp<qlonglong>(number, minimum(), maximum()));
    }
};

// The button's id in the group equals index, and checkedId() later reads that id back. Its object
// name joins the group name and the index, for example "optOrientation_1".
QRadioButton *Option(QButtonGroup *group, int index, const QString &caption)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(QStringLiteral("%1_%2").arg(group->objectName()).arg(index));
    group->addButton(button, index);
    return button;
}

// The group is parented to owner, so it is deleted with the dialog even though it is not a widget.
QButtonGroup *Options(QObject *owner, const QString &name)
{
    auto *group = new QButtonGroup(owner);
    group->setObjectName(name);
    return group;
}

struct StepText
{
    const char *title;
    const char *explanation;
};

// Indexed by step number in buildStep, so it needs an entry for every step from 0 through
// LastStep.
constexpr std::array<StepText, 6> Steps{{
    {"Welcome to Album Printer Layout Wizard.",
     "Album Printer Layout Wizard will help you to build the layout of your printings."},
    {"Paper Orientation....", "Select the orientation of  your printing."},
    {"Photographics in Row.....", "Select the number of the Photographics in a row."},
    {"Photographics in Column.....", "Select the number of the Photographics in a column."},
    {"Spacing between photographics....", "Set the spacing between photographics."},
    {"Finish .....", "Album Printer Layout Wizard will build the layout now!!"},
}};

// Used as a divisor when centimetre spacings are converted to the inches the page is laid out in.
constexpr float CmPerInch = 2.54f;

} // namespace

// Whole values are returned unchanged. Otherwise the C-locale text of the value loses its final
// character and is read back. If that text cannot be parsed, the original value is kept.
float frmLayoutWizard::Trimmed(float value)
{
    if (value == std::trunc(value))
        return value;
    QString text = ValueText::fromReal(value, QLocale::c());
    text.chop(1);
    bool ok = false;
    const float trimmed = QLocale::c().toFloat(text, &ok);
    return ok ? trimmed : value;
}

// With CustomizeWindowHint plus only WindowTitleHint, the window gets a title bar but no close or
// other system buttons. Leaving is therefore only through Cancel or Finish.
frmLayoutWizard::frmLayoutWizard(DocControl &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_host(host)
{
    setObjectName(QStringLiteral("frmLayoutWizard"));
    setWindowTitle(QStringLiteral("Album Printer Layout Wizard"));

    // The groups must exist before the steps are built, because buildStep adds its radio buttons
    // to them.
    m_orientation = Options(this, QStringLiteral("optOrientation"));
    m_spacingX = Options(this, QStringLiteral("optSpacingX"));
    m_spacingY = Options(this, QStringLiteral("optSpacingY"));
    m_scale = Options(this, QStringLiteral("optScale"));

    m_steps = new QStackedWidget(this);
    for (int i = 0; i <= LastStep; ++i)
        m_steps->addWidget(buildStep(i));

    auto *separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    auto *nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("picNav"));
    // Auto-default is off so that focusing a button does not steal Enter. go() alone decides
    // whether Next or Finish is the default.
    auto button = [nav](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, nav);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *help = button("cmdHelp", QStringLiteral("Help"));
    QPushButton *cancel = button("cmdCancel", QStringLiteral("Cancel"));
    m_back = button("cmdBack", QStringLiteral("< &Back"));
    m_next = button("cmdNext", QStringLiteral("&Next >"));
    QPushButton *finish = button("cmdFinish", QStringLiteral("&Finish"));
    m_next->setDefault(true);
    auto *navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(0, 0, 0, 0);
    navRow->addWidget(help);
    navRow->addStretch();
    for (QPushButton *b : {cancel, m_back, m_next, finish})
        navRow->addWidget(b);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_steps, 1);
    column->addWidget(separator);
    column->addWidget(nav);
    // The dialog keeps the size of its largest step page and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(help, &QPushButton::clicked, this,
            [this] { OpenProgramFile(this, QStringLiteral("readme.htm"), QString()); });
    connect(cancel, &QPushButton::clicked, this, &frmLayoutWizard::reject);
    connect(m_back, &QPushButton::clicked, this, [this] { go(Move::Back); });
    connect(m_next, &QPushButton::clicked, this, [this] { go(Move::Next); });
    connect(finish, &QPushButton::clicked, this, &frmLayoutWizard::finish);

    // Both buttons start disabled. go(Start) then enables Next when the wizard begins at the first
    // page.
    m_back->setEnabled(false);
    m_next->setEnabled(false);
    go(Move::Start);
}

QWidget *frmLayoutWizard::buildStep(int step)
{
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("frmStep_%1").arg(step));
    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("imgStep_%1").arg(step));
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setFixedSize(140, 220);
    picture->setAlignment(Qt::AlignCenter);
    picture->setWordWrap(true);
    // The last page shows a different glyph from the other pages.
    picture->setText(step == LastStep ? QStringLiteral("\u2714") : QStringLiteral("\u25a6"));
    QFont big = picture->font();
    big.setPointSize(48);
    picture->setFont(big);

    auto *title = new QLabel(QLatin1String(Steps[static_cast<std::size_t>(step)].title), frame);
    title->setObjectName(QStringLiteral("lblStep_%1").arg(step));
    QFont titleFont(QStringLiteral("Times New Roman"), 12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *text =
        new QLabel(QLatin1String(Steps[static_cast<std::size_t>(step)].explanation), frame);
    text->setObjectName(QStringLiteral("txtStep_%1").arg(step));
    text->setWordWrap(true);

    auto *right = new QVBoxLayout;
    right->addWidget(title);
    right->addWidget(text);

    // Step 1 is orientation: option 0 is portrait and is preselected, and option 1 is landscape,
    // as finish() reads it.
    if (step == 1) {
        auto *row = new QHBoxLayout;
        row->addWidget(Option(m_orientation, 0, QStringLiteral("&Portrait")));
        row->addWidget(Option(m_orientation, 1, QStringLiteral("&Landscape")));
        row->addStretch();
        m_orientation->button(0)->setChecked(true);
        right->addLayout(row);
    } else if (step == 2 || step == 3) {
        // Index 0 is the across count and index 1 the down count. The label's buddy lets the
        // mnemonic move focus to the box.
        const int index = step - 2;
        m_rowCol[static_cast<std::size_t>(index)] =
            new RowColBox(QStringLiteral("txtRowCol_%1").arg(index));
        auto *row = new QHBoxLayout;
        auto *caption =
            new QLabel(index == 0 ? QStringLiteral("&Across:") : QStringLiteral("&Down:"));
        caption->setBuddy(m_rowCol[static_cast<std::size_t>(index)]);
        row->addWidget(caption);
        row->addWidget(m_rowCol[static_cast<std::size_t>(index)]);
        row->addStretch();
        right->addLayout(row);
    } else if (step == 4) {
        // Each spacing box stays disabled and at "0" until option 1 is chosen. Connecting with the
        // box as context ends the connection when the box is destroyed.
        auto spacingFrame = [](const QString &title, QButtonGroup *group, NumberBox *&box,
                               const QString &boxName, const QString &setText) {
            box = new NumberBox(boxName);
            box->setText(QStringLiteral("0"));
            box->setEnabled(false);
            auto *layout = new QVBoxLayout;
            layout->addWidget(Option(group, 0, QStringLiteral("None")));
            layout->addWidget(Option(group, 1, setText));
            layout->addWidget(box);
            group->button(0)->setChecked(true);
            NumberBox *target = box;
            QObject::connect(group, &QButtonGroup::idToggled, box,
                             [target, group] { target->setEnabled(group->checkedId() == 1); });
            auto *frame = new QGroupBox(title);
            frame->setLayout(layout);
            return frame;
        };
        auto *frames = new QHBoxLayout;
        frames->addWidget(spacingFrame(QStringLiteral("Vertical"), m_spacingY, m_spacingYBox,
                                       QStringLiteral("txtPictureSpacingY"),
                                       QStringLiteral("&Set as below:")));
        frames->addWidget(spacingFrame(QStringLiteral("Horizontal"), m_spacingX, m_spacingXBox,
                                       QStringLiteral("txtPictureSpacingX"),
                                       QStringLiteral("S&et as below:")));
        auto *scale = new QHBoxLayout;
        scale->addWidget(Option(m_scale, 0, QStringLiteral("&Inch")));
        scale->addWidget(Option(m_scale, 1, QStringLiteral("C&M")));
        scale->addStretch();
        m_scale->button(0)->setChecked(true);
        right->addLayout(frames);
        right->addLayout(scale);
    }
    right->addStretch();

    auto *row = new QHBoxLayout(frame);
    row->addWidget(picture);
    row->addLayout(right, 1);
    frame->setMinimumWidth(440);
    return frame;
}

// Next moves forward and disables itself when it reaches the last step, coming from LastStep - 1.
// Back enables Next and disables itself when it reaches step 0, coming from step 1.
void frmLayoutWizard::go(Move move)
{
    switch (move) {
    case Move::Next:
        m_next->setEnabled(m_step != LastStep - 1);
        m_back->setEnabled(true);
        ++m_step;
        break;
    case Move::Back:
        m_next->setEnabled(true);
        m_back->setEnabled(m_step != 1);
        --m_step;
        break;
    case Move::Start:
        // Start clamps a step that lies outside 0..LastStep and sets the buttons for the end
        // reached. Only step 0 re-enables Next.
        if (m_step <= 0) {
            m_step = 0;
            m_back->setEnabled(false);
        }
        if (m_step >= LastStep) {
            m_step = LastStep;
            m_next->setEnabled(false);
        }
        if (m_step == 0)
            m_next->setEnabled(true);
        break;
    }
    // The clamp keeps the page index valid even if Back or Next is triggered at an end.
    m_step = std::clamp(m_step, 0, LastStep);
    m_steps->setCurrentIndex(m_step);
    // The default button moved may have been disabled; keep Enter useful.
    if (!m_next->isEnabled())
        findChild<QPushButton *>(QStringLiteral("cmdFinish"))->setDefault(true);
    else
        m_next->setDefault(true);
}

// Refused input shows a message and leaves both the document and the wizard page unchanged.
// Accepted input overwrites the spacing, the alignment, the header, footer and label styles, and
// the default picture, then saves.
void frmLayoutWizard::finish()
{
    // Boxes still holding focus have not corrected themselves yet.
    for (QSpinBox *box : m_rowCol)
        box->interpretText();
    // The chosen orientation is applied before the printable size is read. It is restored to this
    // value if the layout is refused.
    const PageOrientation before = m_host.Orientation();
    m_host.setOrientation(m_orientation->checkedId() == 1 ? PageOrientation::Landscape
                                                          : PageOrientation::Portrait);

    // Centimetres are divided by 2.54, so 2.54 cm of spacing becomes 1 inch.
    const float divisor = m_scale->checkedId() == 1 ? CmPerInch : 1.0f;
    // An empty or malformed spacing counts as none.
    const float spacingX =
        m_spacingX->checkedId() == 1 ? m_spacingXBox->value().value_or(0.0f) / divisor : 0.0f;
    const float spacingY =
        m_spacingY->checkedId() == 1 ? m_spacingYBox->value().value_or(0.0f) / divisor : 0.0f;
    const auto across = static_cast<float>(m_rowCol[0]->value());
    const auto down = static_cast<float>(m_rowCol[1]->value());
    const float printableWidth = m_host.PrintableWidth(Unit::Inch);
    const float printableHeight = m_host.PrintableHeight(Unit::Inch);
    // Each cell gets the printable size minus the gaps, divided by the count. For example, 8 in
    // across 3 pictures with 0.5 in spacing gives (8 - 2*0.5)/3, about 2.33 in, before Trimmed.
    const float width = Trimmed((printableWidth - (across - 1) * spacingX) / across);
    const float height = Trimmed((printableHeight - (down - 1) * spacingY) / down);
    // Spacing that takes the whole page leaves cells of no size: refused
    // before anything changes, the wizard staying where it is.
    if (!(width > 0) || !(height > 0)) {
        m_host.setOrientation(before);
        ShowMessage(
            this, MessageIcon::Critical,
            QStringLiteral("Photographic size should larger than zero!!\r\n"
                           "The spacing leaves no room for %1 x %2 photographics on "
                           "the paper size of %3Inch * %4Inch.")
                .arg(m_rowCol[0]->value())
                .arg(m_rowCol[1]->value())
                .arg(NumberBox::Shortest(printableWidth), NumberBox::Shortest(printableHeight)));
        return;
    }
    // The sizes above are in inches, so the print scale is switched to inches to match.
    m_host.setPrintScale(Unit::Inch);

    Doc &doc = m_host.aDoc();
    kelvora::DocSetting &setting = doc.DocSetting();
    setting.setSpacingX(spacingX);
    setting.setSpacingY(spacingY);

    // The wizard's layout has no header, footer or label. Both alignments are set to 2.
    doc.Header().setStyle(HeaderFooter::None);
    doc.Footer().setStyle(HeaderFooter::None);
    doc.DefaultLabel().setStyle(ItemLabel::None);
    setting.setHAlignment(2);
    setting.setVAlignment(2);

    // The default picture gets automatic rotation, no frame and no shadow, and takes the computed
    // cell size.
    PhotoItem &photo = doc.DefaultPhoto();
    photo.setRotate({RotationKind::Auto});
    photo.setFrame(false);
    photo.setShadow(false);
    photo.setItemWidth(width);
    photo.setItemHeight(height);

    // The settings are stored before the dialog closes with an accepted result.
    m_host.SaveSetting();
    accept();
}

} // namespace kelvora
