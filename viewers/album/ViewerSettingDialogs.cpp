// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewerSettingDialogs.h"

#include "Messages.h"
#include "SettingsStore.h"
#include "ValueText.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

// The settings section both dialogs read and write; the album window reads the same keys under the
// same section name.
const QString Section = QStringLiteral("AlbumViewer");

// Seconds shown as the shortest decimal text ("4", "2.5").
class SecondsBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    // The arrows stop at the longest whole interval the timer holds, so
    // they never offer a value Ok refuses.
    void stepBy(int steps) override
    {
        // Arrows always move in whole seconds from the rounded value, held between 0 and the floor
        // of the arrow maximum. For example, 2.5 stepped up once gives round(2.5)+1 = 4, and a
        // typed 70 stepped down gives 69, held to 65 when the maximum is 65.535.
        setValue(std::clamp(std::round(value()) + steps, 0.0, std::floor(m_arrowMaximum)));
    }
    // Until this is called the maximum is 0, so the up arrow stays disabled and stepping down can
    // only reach 0.
    void setArrowMaximum(double seconds) { m_arrowMaximum = seconds; }

protected:
    // Formats with the box's own locale, so the shown text uses the separator the box reads typed
    // text with.
    QString textFromValue(double value) const override
    {
        return ValueText::fromReal(value, locale());
    }
    // Uses the same floor bound as stepBy, so an arrow is enabled only when pressing it can change
    // the value. At 65.2 with a maximum of 65.535, the up arrow is off while the down arrow still
    // gives 64.
    StepEnabled stepEnabled() const override
    {
        StepEnabled enabled = StepNone;
        if (value() > 0)
            enabled |= StepDownEnabled;
        if (value() < std::floor(m_arrowMaximum))
            enabled |= StepUpEnabled;
        return enabled;
    }

private:
    double m_arrowMaximum = 0;
};

// Large enough that any interval can be typed in full ("70" must not stop at
// "7"); Ok then says what the timer holds.
constexpr double TypedMaximum = 99999.999;

// Builds the frame both dialogs share: a field grid on the left and an Ok/Cancel column on the
// right. It returns the grid for the caller to fill and hands back the buttons through the
// out-parameters. Only Cancel is wired here (to reject), so each caller must connect Ok itself.
QGridLayout *DialogFrame(QDialog *dialog, const QString &caption, QPushButton **ok,
                         QPushButton **cancel)
{
    dialog->setWindowTitle(caption);
    // A fixed-size dialog with only a title and a close button, no minimise or maximise.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    auto *outer = new QHBoxLayout(dialog);
    auto *fields = new QGridLayout;
    // Stretch factor 1 gives any spare width to the fields, so the buttons keep their natural
    // width.
    outer->addLayout(fields, 1);
    auto *buttons = new QVBoxLayout;
    *ok = new QPushButton(QStringLiteral("Ok"), dialog);
    (*ok)->setObjectName(QStringLiteral("cmdOk"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    (*cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(*ok);
    buttons->addWidget(*cancel);
    // The stretch keeps Ok and Cancel at the top of their column however tall the fields are.
    buttons->addStretch();
    outer->addLayout(buttons);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return fields;
}

} // namespace

frmViewAreaSetting::frmViewAreaSetting(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewAreaSetting"));
    QPushButton *ok;
    QPushButton *cancel;
    QGridLayout *fields = DialogFrame(this, QStringLiteral("View Area Setting"), &ok, &cancel);
    // Both count boxes are built alike; their range means store can only write counts from 1 to
    // MaxCount.
    auto countBox = [this](const char *name) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAlignment(Qt::AlignRight);
        // Counts outside 1 to 5 are refused as they are typed.
        box->setRange(1, MaxCount);
        return box;
    };
    m_col = countBox("txtCol");
    m_row = countBox("txtRow");
    fields->addWidget(new QLabel(QStringLiteral("Column:"), this), 0, 0);
    fields->addWidget(m_col, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Row:"), this), 0, 2);
    fields->addWidget(m_row, 0, 3);
    m_names = new QCheckBox(QStringLiteral("Show File &Names"), this);
    m_names->setObjectName(QStringLiteral("chkFileNames"));
    // The check box starts from the stored flag, which is on when nothing is stored.
    m_names->setChecked(ShowFileNames());
    fields->addWidget(m_names, 1, 0, 1, 4);

    // A missing or unreadable count falls back to 2 for that side.
    m_col->setValue(CountFrom(ReadSetting(AppName, Section, QStringLiteral("NumOfImageInCol")), 2));
    m_row->setValue(CountFrom(ReadSetting(AppName, Section, QStringLiteral("NumOfImageInRow")), 2));
    // Stores before accepting, so whoever opened the dialog reads the new values once exec
    // returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    // Fixed at the larger of the layout's width and the width the caption needs.
    setFixedSize(sizeHint().expandedTo(QSize(CaptionWidth(this), 0)));
}

// Examples under the default rounding mode: "2.5" gives 2, "3.5" gives 4, "7" gives 5 and "0"
// gives 1. Text that is not a number gives the fallback, which is returned as given, without being
// held to the range.
int frmViewAreaSetting::CountFrom(const QString &stored, int fallback)
{
    bool ok = false;
    const double value = ValueText::toReal(stored, &ok);
    // Infinity and NaN are refused here, because neither has a count that clamp and the int
    // conversion could give.
    if (!ok || !std::isfinite(value))
        return fallback;
    const double rounded = std::nearbyint(value); // halves to even, as the store rounds
    return int(std::clamp(rounded, 1.0, double(MaxCount)));
}

bool frmViewAreaSetting::ShowFileNames()
{
    return ReadBoolSetting(Section, QStringLiteral("ShowFileNames"), true);
}

void frmViewAreaSetting::store()
{
    WriteBoolSetting(Section, QStringLiteral("ShowFileNames"), m_names->isChecked());
    // interpretText commits text still being typed; without it, value() could return the number
    // from before the last edit.
    m_col->interpretText();
    m_row->interpretText();
    WriteSetting(AppName, Section, QStringLiteral("NumOfImageInCol"),
                 ValueText::fromInt(m_col->value()));
    WriteSetting(AppName, Section, QStringLiteral("NumOfImageInRow"),
                 ValueText::fromInt(m_row->value()));
}

// The host may be null: the interval then starts at 0, and Ok closes the dialog without storing
// anything.
frmAutoShowSetting::frmAutoShowSetting(AutoShowHost *host_, QWidget *parent)
    : QDialog(parent), host(host_)
{
    setObjectName(QStringLiteral("frmAutoShowSetting"));
    QPushButton *ok;
    QPushButton *cancel;
    QGridLayout *fields = DialogFrame(this, QStringLiteral("Auto Show Setting"), &ok, &cancel);
    auto *timer = new SecondsBox(this);
    m_timer = timer;
    m_timer->setObjectName(QStringLiteral("txtTimer"));
    m_timer->setAlignment(Qt::AlignRight);
    // Three decimals keep the box at whole milliseconds, the unit the host stores.
    m_timer->setDecimals(3);
    m_timer->setRange(0, TypedMaximum);
    // Typing may exceed MaxSeconds, up to TypedMaximum, but the arrows stop at floor(65.535) = 65.
    timer->setArrowMaximum(MaxSeconds);
    m_timer->setSingleStep(1);
    m_loop = new QCheckBox(QStringLiteral("Loop"), this);
    m_loop->setObjectName(QStringLiteral("chkLoop"));
    fields->addWidget(new QLabel(QStringLiteral("Interval:"), this), 0, 0);
    fields->addWidget(m_timer, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("sec."), this), 0, 2);
    fields->addWidget(m_loop, 1, 1);

    if (host) {
        // The host keeps milliseconds: 4000 shows as 4 and 400 as 0.4.
        m_timer->setValue(host->autoShowInterval() / 1000.0);
        m_loop->setChecked(host->autoShowLoop());
    }
    connect(ok, &QPushButton::clicked, this, [this] {
        if (apply())
            accept();
    });
    setFixedSize(sizeHint().expandedTo(QSize(CaptionWidth(this), 0)));
}

// For example, 0.4 gives 400 and 1.25 gives 1250. 100 is held to 65535, and a negative value or
// NaN gives 0.
int frmAutoShowSetting::MillisecondsFrom(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    return int(std::clamp(std::nearbyint(seconds * 1000.0), 0.0, 65535.0));
}

bool frmAutoShowSetting::apply()
{
    // The box may still hold typed text that has not become its value.
    m_timer->interpretText();
    // Exactly MaxSeconds is accepted; only values above it are refused.
    if (m_timer->value() > MaxSeconds) {
        // Held silently to the limit, the user would never learn why the
        // show runs faster than asked.
        ShowMessage(this, MessageIcon::Information,
                    QStringLiteral("The interval must be from 0 to %1 seconds.")
                        .arg(ValueText::fromReal(MaxSeconds)));
        // Focus and selection let the user type a new interval at once over the refused one.
        m_timer->setFocus();
        m_timer->selectAll();
        return false;
    }
    if (!host)
        return true;
    // The value is at most MaxSeconds here, so the conversion only rounds to whole milliseconds.
    host->setAutoShowInterval(MillisecondsFrom(m_timer->value()));
    host->setAutoShowLoop(m_loop->isChecked());
    return true;
}

} // namespace kelvora
