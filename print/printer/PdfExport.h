// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTextStream>

namespace kelvora {

// Prints a document to a PDF file without any window, as the Album Printer
// would: the stored current layout, the document synchronised with it, every
// page. Progress (one line per page) goes to err when standard error is a
// terminal; problems go to err always. Returns 0 on success; otherwise no
// output file is left behind. Needs a QGuiApplication.
int PrintDocumentToPdf(const QString &docPath, const QString &pdfPath, QTextStream &err);

} // namespace kelvora
