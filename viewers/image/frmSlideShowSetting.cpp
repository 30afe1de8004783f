// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSlideShowSetting.h"

#include "DialogButtons.h"
#include "Messages.h"
#include "SlideShowSettings.h"
#include "ValueText.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvora {
namespace {

// The arrows stop at the longest whole interval the timer holds, so they
// never offer a value Ok refuses.
constexpr int HighestStep = int(SlideShowInterval::MaximumSeconds);
// The arrows stop at one second, so an interval of 0 can be typed and stored but is never reached
// by stepping down.
constexpr int LowestStep = 1;

// Builds a check box whose object name comes from a Latin-1 name and whose state comes from the
// stored settings.
QCheckBox *CheckBox(QWidget *parent, const char *name, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Auto-repeat makes a held arrow fire clicked again and again, and NoFocus keeps the keyboard
// focus in the interval field while the arrows are used.
QToolButton *Arrow(QWidget *parent, Qt::ArrowType type)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(18, 12);
    return button;
}

} // namespace

frmSlideShowSetting::frmSlideShowSetting(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_timer(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmSlideShowSetting"));
    setWindowTitle(QStringLiteral("Slide Show Setting"));
    const SlideShowSettings stored = SlideShowSettings::Read();

    m_timer->setObjectName(QStringLiteral("txtTimer"));
    m_timer->setAlignment(Qt::AlignRight);
    m_timer->setText(SlideShowSettings::StoredIntervalText());
    m_timer->setMaximumWidth(60);

    auto *upDown = new QWidget(this);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto *arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    QToolButton *up = Arrow(upDown, Qt::UpArrow);
    QToolButton *down = Arrow(upDown, Qt::DownArrow);
    arrows->addWidget(up);
    arrows->addWidget(down);
    // Each click moves the interval by one whole second through stepInterval.
    connect(up, &QToolButton::clicked, this, [this] { stepInterval(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepInterval(-1); });

    auto *interval = new QHBoxLayout;
    interval->addWidget(new QLabel(QStringLiteral("Interval:"), this));
    interval->addWidget(m_timer);
    interval->addWidget(upDown);
    interval->addWidget(new QLabel(QStringLiteral("sec."), this));
    interval->addStretch();

    m_autoResize =
        CheckBox(this, "chkAutoResize", QStringLiteral("Auto Resize"), stored.autoResize);
    m_loop = CheckBox(this, "chkLoop", QStringLiteral("Loop"), stored.loop);
    m_keepLast = CheckBox(this, "chkKeepLastOnScreen",
                          QStringLiteral("Keep Last Picture on Screen"), stored.keepLast);

    QDialogButtonBox *buttons = OkCancelButtons(this);
    // Only cmdOk_Click calls accept(), so an interval it refuses keeps the dialog open with the
    // typed text unchanged.
    connect(buttons, &QDialogButtonBox::accepted, this, &frmSlideShowSetting::cmdOk_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(interval);
    layout->addWidget(m_autoResize);
    layout->addWidget(m_loop);
    layout->addWidget(m_keepLast);
    layout->addWidget(buttons);
    // Wide enough for its caption on a window manager's title bar.
    setFixedSize(sizeHint().expandedTo(QSize(std::max(300, CaptionWidth(this)), 0)));
}

void frmSlideShowSetting::stepInterval(int direction)
{
    // The arrows read the field the same way Ok does, so they start from the value that Ok would
    // store.
    const double now = SlideShowInterval::LeadingNumber(m_timer->text());
    // A fractional value first lands on its neighbouring whole second. For example, 2.5 steps up
    // to floor(2.5)+1 = 3 and down to ceil(2.5)-1 = 2, while 3 steps to 4 or 2.
    const double stepped = direction > 0 ? std::floor(now) + 1 : std::ceil(now) - 1;
    // Clamping keeps every result within the arrows' range. For example, stepping down from 0
    // gives -1, which becomes 1, and any value above HighestStep drops back to HighestStep.
    const int value = int(std::clamp(stepped, double(LowestStep), double(HighestStep)));
    m_timer->setText(QString::number(value));
}

void frmSlideShowSetting::cmdOk_Click()
{
    const double seconds = SlideShowInterval::LeadingNumber(m_timer->text());
    // The timer keeps at most 65.535 seconds; storing more would stall or
    // race the show without telling anyone.
    if (!SlideShowInterval::IsAccepted(seconds)) {
        ShowMessage(this, MessageIcon::Information,
                    QStringLiteral("The interval must be 0 or from 0.001 to %1 seconds.")
                        .arg(ValueText::fromReal(SlideShowInterval::MaximumSeconds)));
        // Focusing and selecting the refused text lets the user type over it at once.
        m_timer->setFocus();
        m_timer->selectAll();
        return;
    }
    // A fresh settings object gets all four values from the dialog before Write stores them
    // together, so nothing is stored unless the interval passed.
    SlideShowSettings settings;
    settings.seconds = seconds;
    settings.autoResize = m_autoResize->isChecked();
    settings.loop = m_loop->isChecked();
    settings.keepLast = m_keepLast->isChecked();
    settings.Write();
    accept();
}

} // namespace kelvora
