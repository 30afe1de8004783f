// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmTip.h"

#include "PathText.h"
#include "SettingsStore.h"
#include "ShellPictures.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace kelvora {

// The file name is joined to the program folder in the constructor, and named in the message shown
// when the file is missing.
const QString frmTip::TipsFileName = QStringLiteral("KelvoraTIPOFDAY.TXT");

namespace {
// Section and key of the stored yes/no choice: the checkbox reads it at construction, true when
// absent, and writes it on each click.
const QString Section = QStringLiteral("Kelvora");
const QString ShowTipsKey = QStringLiteral("Show Tips at Startup");
} // namespace

// The generator is seeded from the clock in milliseconds, so each run draws its own sequence of
// tips. The constructor ends by loading the tips, which also picks the first one to show.
frmTip::frmTip(WindowRegistry *registry, const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_registry(registry), m_random(quint32(QDateTime::currentMSecsSinceEpoch()))
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const QIcon icon = ShellPicture(QStringLiteral("TIPOFTHEDAY"));
    setWindowIcon(icon);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    // The panel gets a white background and black text whatever the current style's palette is.
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    auto *picture = new QLabel(panel);
    picture->setPixmap(icon.pixmap(32, 32));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *heading = new QLabel(QStringLiteral("Did you know..."), panel);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont headingFont(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    // The serif hint lets Qt choose another serif face where this family is not installed.
    headingFont.setStyleHint(QFont::Serif);
    heading->setFont(headingFont);

    m_tipText = new QLabel(panel);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so a line of the file is shown as written and never read as markup.
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *panelLayout = new QGridLayout(panel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    panelLayout->setHorizontalSpacing(12);
    panelLayout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    panelLayout->addWidget(heading, 0, 1);
    panelLayout->addWidget(m_tipText, 1, 1);
    panelLayout->setRowStretch(1, 1);
    panelLayout->setColumnStretch(1, 1);

    auto *next = new QPushButton(QStringLiteral("&Next Tip"), this);
    next->setObjectName(QStringLiteral("cmdNextTip"));
    // Not auto-default, so Enter goes to Ok, the default button, rather than drawing a new tip.
    next->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);

    m_loadAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_loadAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    m_loadAtStartup->setChecked(ReadBoolSetting(Section, ShowTipsKey, true));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(next);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_loadAtStartup);
    setMinimumWidth(470);
    // The width stays 470; the height is at least 250, or more if the layout asks for it.
    resize(470, qMax(250, sizeHint().height()));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(next, &QPushButton::clicked, this, &frmTip::nextTip);
    // Written at once on each click rather than when the dialog closes, so the choice is stored
    // however the dialog ends.
    connect(m_loadAtStartup, &QCheckBox::clicked, this,
            [](bool checked) { WriteBoolSetting(Section, ShowTipsKey, checked); });

    const QString folder = WithTrailingSlash(programFolder);
    // On failure the label shows this message instead of a tip. A file that opens but holds no
    // lines makes LoadTips return true without a tip, so the label stays blank.
    if (!LoadTips(folder + TipsFileName))
        m_tipText->setText(
            QStringLiteral("Can't find the file %1 in path %2.").arg(TipsFileName, programFolder));
}

bool frmTip::LoadTips(const QString &path)
{
    // An empty path, a folder or a missing file fails before anything is opened.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    // Cleared only once the file is open, so a failed load keeps the tips read earlier.
    m_tips.clear();
    // Every line counts as a tip, blank ones included, so a blank line can be drawn as an empty
    // tip.
    while (!in.atEnd())
        m_tips.append(in.readLine());
    nextTip();
    return true;
}

void frmTip::nextTip()
{
    if (m_tips.isEmpty())
        return;
    // bounded(n) gives 0 to n-1 and the +1 makes it 1-based: with 5 tips m_current is 1 to 5, and
    // DisplayCurrentTip subtracts the 1 again. The same tip can come up twice in a row.
    m_current = int(m_random.bounded(quint32(m_tips.size()))) + 1;
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // m_current below 1 means no tip has been drawn yet.
    if (m_tips.isEmpty() || m_current < 1)
        return;
    m_tipText->setText(m_tips.at(m_current - 1));
}

QString frmTip::tipText() const
{
    return m_tipText->text();
}

void frmTip::done(int result)
{
    // The last window to go ends the program; closing all closes this too.
    if (m_registry && !m_registry->closeOnlyThis(this))
        return;
    // Reached when there is no registry, or when the registry allowed this window to close.
    QDialog::done(result);
}

void ShowTipAfterStart(WindowRegistry &registry)
{
    if (!registry.isLoaded(WindowName::Tip))
        return;
    // load is called for the slide show only when it is already loaded.
    const QWidget *show =
        registry.isLoaded(WindowName::SlideShow) ? registry.load(WindowName::SlideShow) : nullptr;
    if (show && show->isVisible())
        registry.load(WindowName::Tip)->close();
    else
        registry.show(WindowName::Tip);
}

} // namespace kelvora
