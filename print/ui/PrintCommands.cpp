// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintCommands.h"

#include "BusyPointer.h"
#include "DocControl.h"
#include "EventLoopGuard.h"
#include "Messages.h"
#include "PrintDialog.h"
#include "QtPrinterSystem.h"
#include "frmOnPrinting.h"
#include "frmPrintPreview.h"

#include <QApplication>
#include <QProgressBar>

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

} // namespace

bool RunSystemPrintDialog(QWidget *owner, DocControl &control, int pageCount, PageRanges &pages)
{
    if (auto *printers = dynamic_cast<QtPrinterSystem *>(&control.Printers()))
        return RunPrintDialog(*printers, owner, pageCount, pages);
    pages = {PageRange{1, pageCount}};
    return true;
}

void PrintOut(DocControl &control, QWidget *owner, Messenger *messenger,
              const PrintDialogRunner &runDialog)
{
    if (control.aDoc().Count() == 0)
        return;
    const PrintResult layout = control.PrepareLayout();
    if (layout.status == PrintResult::Refused) {
        if (!layout.error.isEmpty())
            Tell(messenger, owner, MessageIcon::Information, layout.error);
        return;
    }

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

    BusyPointer busy;
    // The progress window lets events run between items while the job
    // reads the owner's document.
    EventLoopGuard printing;
    frmOnPrinting progress(owner);
    progress.show();
    progress.ProgressBar->setValue(0);
    QCoreApplication::processEvents();
    const PrintResult result = control.Print(pages, &progress);
    progress.close();
    if (result.status == PrintResult::Failed)
        Tell(messenger, owner, MessageIcon::Critical,
             result.error + QStringLiteral("\nStop Printing!!"));
}

void Preview(DocControl &control, QWidget *owner, Messenger *messenger)
{
    if (control.aDoc().Count() == 0)
        return;
    const PrintResult layout = control.PrepareLayout();
    if (layout.status == PrintResult::Refused) {
        if (!layout.error.isEmpty())
            Tell(messenger, owner, MessageIcon::Information, layout.error);
        return;
    }
    frmPrintPreview window(control, owner, messenger);
    const Unit unit = control.aDoc().PrintScale();
    window.paperWidth = control.DP().PaperWidth(unit);
    window.paperHeight = control.DP().PaperHeight(unit);
    if (!window.Load())
        return;
    window.exec();
}

} // namespace kelvora
