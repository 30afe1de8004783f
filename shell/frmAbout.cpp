// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAbout.h"

#include "AppInfo.h"
#include "Messages.h"
#include "PathText.h"
#include "ShellPictures.h"
#include "StartupRegistration.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace kelvora {

// Uninstall looks for this name directly inside the program folder.
const QString frmAbout::UninstallScriptName = QStringLiteral("kelvora-uninstall");
// StartSysInfo stops at the first of these that is found on the PATH and starts.
const QStringList frmAbout::SystemInfoPrograms = {
    QStringLiteral("hardinfo"),    QStringLiteral("hardinfo2"),
    QStringLiteral("kinfocenter"), QStringLiteral("xfce4-about"),
    QStringLiteral("lshw-gtk"),    QStringLiteral("gnome-system-monitor")};

namespace {
// Used for both the window title and the large title label.
const QString Title = QStringLiteral("Kelvora");

// Plain text keeps any markup-like characters in the text from being read as rich text; the object
// name lets the widget be found by name.
QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// With auto-default off, Enter only triggers the button made default, which is OK.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

// Any of the pointers may be null: without a registry Uninstall closes only this dialog, without
// verbs nothing is reported as left over, and without a messenger messages go to a message box.
frmAbout::frmAbout(WindowRegistry *registry, ShellVerbRemoval *verbs, const QString &programFolder,
                   Messenger *messenger, QWidget *parent)
    : QDialog(parent), m_registry(registry), m_verbs(verbs), m_programFolder(programFolder),
      m_messenger(messenger)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + Title);
    // A fixed dialog without a system menu: it is left through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(ShellPicture(QStringLiteral("LOGO")).pixmap(QSize(85, 42)));
    logo->setFixedSize(85, 42);

    QLabel *title = label(this, "lblTitle", Title);
    QFont titleFont = title->font();
    // The title is drawn bold at 1.6 times the dialog's usual point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QLabel *version =
        label(this, "lblVersion", QStringLiteral("Version ") + AppInfo::VersionText());
    QLabel *description =
        label(this, "lblDescription",
              QStringLiteral("Prints your photographs as album pages: pictures framed, shadowed, "
                             "clipped and labelled in a grid of equal cells, with headers and "
                             "footers. Views folders of pictures and plays them as slide shows."));
    description->setWordWrap(true);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QLabel *disclaimer =
        label(this, "lblDisclaimer",
              QStringLiteral("This program is free software under the GNU General Public License, "
                             "version 3 or later. It comes with ABSOLUTELY NO WARRANTY, to the "
                             "extent permitted by law."));
    disclaimer->setWordWrap(true);

    QPushButton *ok = button(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton *sysInfo = button(this, "cmdSysInfo", QStringLiteral("&System Info..."));
    QPushButton *uninstall = button(this, "cmdUninstall", QStringLiteral("Uninstall"));

    auto *text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addSpacing(6);
    text->addWidget(description);
    auto *head = new QHBoxLayout;
    head->addWidget(logo, 0, Qt::AlignTop);
    head->addSpacing(10);
    head->addLayout(text, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    buttons->addWidget(uninstall);
    auto *foot = new QHBoxLayout;
    foot->addWidget(disclaimer, 1, Qt::AlignTop);
    foot->addSpacing(10);
    foot->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(line);
    layout->addLayout(foot);
    // The dialog takes the size the layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A minimum width gives the wrapped description a line length, so it does not wrap into a
    // narrow, tall column.
    description->setMinimumWidth(330);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    connect(uninstall, &QPushButton::clicked, this, &frmAbout::Uninstall);
}

// findExecutable returns an empty path when the program is not installed, and startDetached
// returns false when it will not start; either case moves on to the next name.
void frmAbout::StartSysInfo()
{
    for (const QString &name : SystemInfoPrograms) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    const QString text = QStringLiteral("System Information Is Unavailable At This Time");
    if (m_messenger)
        m_messenger->show(MessageIcon::Plain, text);
    else
        ShowMessage(this, MessageIcon::Plain, text);
}

// Both forms list the desktop entries and end by saying settings and documents stay; only the last
// item differs. With a script it names the program folder in native separators; without one it
// points to the package manager.
QString frmAbout::UninstallQuestion(bool withScript) const
{
    QString text = QStringLiteral(
        "Uninstall Kelvora?\n\n"
        "This removes:\n"
        "- \"Add to Album Printer\" and \"Album Image Viewer\" from the Open With menus of "
        "pictures,\n"
        "- the Kelvora Print Document type (.kvd) with its \"Open\" and \"Slide Show\", and "
        "Kelvora as the program that opens it,\n"
        "- the picture defaults Kelvora noted so that your own programs kept opening "
        "pictures");
    if (withScript) {
        text += QStringLiteral(",\n- the program itself, from \"%1\".")
                    .arg(QDir::toNativeSeparators(m_programFolder));
    } else {
        text += QStringLiteral(".\n\nThe program itself was installed with the package manager "
                               "and is removed with it.");
    }
    return text + QStringLiteral("\n\nYour settings and print documents are kept.");
}

// Sends the message the same way StartSysInfo does: to the messenger when there is one, otherwise
// to a message box over this dialog.
void frmAbout::tell(MessageIcon icon, const QString &text)
{
    if (m_messenger)
        m_messenger->show(icon, text);
    else
        ShowMessage(this, icon, text);
}

void frmAbout::Uninstall()
{
    // Only an install that left its script beside the program has one to run.
    const QString script = WithTrailingSlash(m_programFolder) + UninstallScriptName;
    // isFile is false both for a missing path and for a folder of that name.
    const bool withScript = QFileInfo(script).isFile();

    QMessageBox ask(QMessageBox::Question, QStringLiteral("Kelvora"), UninstallQuestion(withScript),
                    QMessageBox::Yes | QMessageBox::No, this);
    // Enter and Escape both answer No, so only an explicit Yes goes on.
    ask.setDefaultButton(QMessageBox::No);
    ask.setEscapeButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes)
        return;

    const QStringList problems = m_verbs ? m_verbs->RemoveShellVerbs() : QStringList();
    // The next start, here or elsewhere, registers afresh.
    ForgetShellRegistration();
    // When entries remain, the user is told which ones and nothing is closed or removed further.
    if (!problems.isEmpty()) {
        tell(MessageIcon::Critical,
             QStringLiteral("Kelvora could not remove everything it had registered:\n") +
                 problems.join(QLatin1Char('\n')));
        return;
    }
    // An install with a script gets no message here, since the script runs next.
    if (!withScript) {
        tell(MessageIcon::Information,
             QStringLiteral("Kelvora is no longer in your desktop's menus and file types.\n"
                            "The program itself is removed with the package manager, for "
                            "example: sudo apt remove kelvora"));
    }
    // Windows are closed before the script starts; the script runs detached, so it outlives the
    // program.
    if (m_registry)
        m_registry->closeAllWindows();
    else
        close();
    if (withScript)
        QProcess::startDetached(script, {});
}

} // namespace kelvora
