// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocControl.h"

#include <functional>

class QWidget;

namespace kelvora {

class Messenger;

// Asks for printer and pages: true to print the chosen pages of pageCount.
using PrintDialogRunner =
    std::function<bool(QWidget *owner, DocControl &control, int pageCount, PageRanges &pages)>;

// The print dialog of the control's printer system.
bool RunSystemPrintDialog(QWidget *owner, DocControl &control, int pageCount, PageRanges &pages);

// The message that names pictures that would print below LowResolutionPpi
// or cannot be read: the first lines, then how many more.
QString PictureWarningText(const QList<PictureWarning> &warnings);
// Shows it with Print and Cancel; true to print.
bool ConfirmPictureWarnings(QWidget *owner, const QList<PictureWarning> &warnings);

// Prints the document: lays it out, asks for printer and pages, then, while
// the progress window, modal, answers the user, checks the pictures on a
// worker, names those that would not print well (Print or Cancel), and
// prints on a worker thread; returns when the job has ended. Refusals and
// failures are told through messenger (null: message boxes). The owner
// should be disabled by the caller.
void PrintOut(DocControl &control, QWidget *owner, Messenger *messenger = nullptr,
              const PrintDialogRunner &runDialog = RunSystemPrintDialog);

// Lays the document out and shows the preview window modally; it opens at
// once and its pages are drawn on a worker thread.
void Preview(DocControl &control, QWidget *owner, Messenger *messenger = nullptr);

} // namespace kelvora
