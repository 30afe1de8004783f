// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintCommands.h"

#include "BusyPointer.h"
#include "DocControl.h"
#include "Messages.h"
#include "PrintJob.h"
#include "frmOnPrinting.h"
#include "frmPrintPreview.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <memory>
#include <optional>

namespace kelvora {

namespace {

void Tell(Messenger *messenger, QWidget *owner, MessageIcon icon, const QString &text)
{
    if (messenger)
        messenger->show(icon, text);
    else
        ShowMessage(owner, icon, text);
}

bool SamePaper(const PaperInfo &a, const PaperInfo &b)
{
    return a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight &&
           a.printableWidth == b.printableWidth && a.printableHeight == b.printableHeight;
}

// More than this and the message would run off the screen.
constexpr int ListedWarnings = 15;

// False for an empty list, or when no page can be laid out (the user is told why).
bool LaidOut(DocControl &control, QWidget *owner, Messenger *messenger)
{
    if (control.aDoc().Count() == 0)
        return false;
    const PrintResult layout = control.PrepareLayout();
    if (layout.status == PrintResult::Refused) {
        if (!layout.error.isEmpty())
            Tell(messenger, owner, MessageIcon::Information, layout.error);
        return false;
    }
    return true;
}

// One print as the user sees it: the pictures are checked on a worker (only
// their headers, but a long list on a slow disk takes a while), any warnings
// are put to the user, then the job prints on its own thread. The progress
// window, modal over the owner, is up throughout, so nothing edits the
// document meanwhile and forwarded commands wait for it (CommandQueue).
class PrintRun
{
public:
    PrintRun(DocControl &control, const PageRanges &pages, QWidget *owner)
        : m_control(control), m_progress(owner), m_job(control, pages)
    {
        QObject::connect(&m_job, &PrintJob::itemPrinted, &m_progress, &frmOnPrinting::itemPrinted);
        QObject::connect(&m_progress, &frmOnPrinting::stopRequested, &m_job, &PrintJob::cancel);
        QObject::connect(&m_job, &PrintJob::finished, &m_progress, &QDialog::accept);
    }
    ~PrintRun()
    {
        if (m_check)
            m_check->wait();
    }
    PrintRun(const PrintRun &) = delete;
    PrintRun &operator=(const PrintRun &) = delete;

    PrintResult exec()
    {
        m_progress.lblMessage->setText(
            QCoreApplication::translate("kelvora::PrintCommands", "Checking the pictures..."));
        m_check.reset(QThread::create([this] { m_warnings = m_control.CheckPictures(); }));
        m_check->setObjectName(QStringLiteral("picture check"));
        QObject::connect(
            m_check.get(), &QThread::finished, &m_progress, [this] { picturesChecked(); },
            Qt::QueuedConnection);
        m_check->start();
        m_progress.exec();
        if (!m_printing) {
            PrintResult stopped;
            stopped.status = PrintResult::Cancelled;
            return stopped;
        }
        return m_job.result();
    }

private:
    // Named before the job starts, so that the user can still fix them.
    void picturesChecked()
    {
        if (m_job.isCancelled() ||
            (!m_warnings.isEmpty() && !ConfirmPictureWarnings(&m_progress, m_warnings))) {
            m_progress.accept();
            return;
        }
        m_progress.lblMessage->setText(frmOnPrinting::MessageText(1, QString()));
        m_busy.emplace();
        m_printing = true;
        m_job.start();
    }

    DocControl &m_control;
    frmOnPrinting m_progress;
    PrintJob m_job;
    QList<PictureWarning> m_warnings;
    std::unique_ptr<QThread> m_check;
    std::optional<BusyPointer> m_busy;
    bool m_printing = false;
};

} // namespace

QString PictureWarningText(const QList<PictureWarning> &warnings)
{
    QStringList lines = PictureWarningLines(warnings);
    const qsizetype more = lines.size() - ListedWarnings;
    if (more > 0) {
        lines.resize(ListedWarnings);
        lines << QCoreApplication::translate("kelvora::PrintCommands", "and %1 more").arg(more);
    }
    return QCoreApplication::translate("kelvora::PrintCommands",
                                       "Some pictures may not print well. Below %1 ppi a "
                                       "picture looks blurred on paper; a damaged picture prints "
                                       "only as far as it can be read; a picture that is too "
                                       "large or cannot be read leaves its cell empty.")
               .arg(LowResolutionPpi) +
           QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

bool ConfirmPictureWarnings(QWidget *owner, const QList<PictureWarning> &warnings)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kelvora"), PictureWarningText(warnings),
                    QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("msgPictureWarnings"));
    QPushButton *print = box.addButton(
        QCoreApplication::translate("kelvora::PrintCommands", "&Print"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(print);
    box.exec();
    return box.clickedButton() == print;
}

bool RunSystemPrintDialog(QWidget *owner, DocControl &control, int pageCount, PageRanges &pages)
{
    return control.Printers().choosePages(owner, pageCount, pages);
}

void PrintOut(DocControl &control, QWidget *owner, Messenger *messenger,
              const PrintDialogRunner &runDialog)
{
    if (!LaidOut(control, owner, messenger))
        return;

    PageRanges pages;
    const PaperInfo before = control.DP().paperTwips();
    if (!runDialog(owner, control, control.aDoc().PageCount(), pages))
        return;

    // What the dialog chose is the window's printer and paper from now on, so
    // the next preview shows the same sheet; another paper gets its own layout.
    control.adoptPrinterChoice();
    if (!SamePaper(before, control.DP().paperTwips())) {
        const PrintResult again = control.PrepareLayout();
        if (again.status == PrintResult::Refused) {
            Tell(messenger, owner, MessageIcon::Information, again.error);
            return;
        }
    }

    const PrintResult result = PrintRun(control, pages, owner).exec();
    if (result.status == PrintResult::Failed)
        Tell(messenger, owner, MessageIcon::Critical,
             result.error + QStringLiteral("\nStop Printing!!"));
}

void Preview(DocControl &control, QWidget *owner, Messenger *messenger)
{
    if (!LaidOut(control, owner, messenger))
        return;
    frmPrintPreview window(control, owner, messenger);
    const Unit unit = control.aDoc().PrintScale();
    window.paperWidth = control.DP().PaperWidth(unit);
    window.paperHeight = control.DP().PaperHeight(unit);
    if (!window.Load())
        return;
    window.exec();
}

} // namespace kelvora
