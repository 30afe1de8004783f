// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

namespace kelvora {

class PrinterSystem;

// The window's printer and paper, kept in the settings store (section
// "AlbumPrinter", keys "Printer" and "PaperSize") beside the layout, whose
// "Doc" section holds the orientation. Preview, Print and the PDF export
// all start from it.
class PrinterChoice
{
public:
    static const QString Section;
    static const QString PrinterKey;
    static const QString PaperSizeKey;
    static const QString CuttingMarksKey;

    // Puts the stored choice on the printers: the stored printer when
    // selectPrinter is true and it is still installed, then the stored paper
    // when that printer reports it. Anything else keeps the printer's own.
    static void Restore(PrinterSystem &printers, bool selectPrinter);
    // Stores the current printer and its paper.
    static void Store(const PrinterSystem &printers);

    // Whether pages print with cutting marks between the cells ("CuttingMarks",
    // off when never chosen).
    static bool CuttingMarks();
    static void StoreCuttingMarks(bool on);

    // The size of sizes that a stored paper key names: the same key, or the
    // same standard size under another key; invalid when there is none.
    static QPageSize Find(const QList<QPageSize> &sizes, const QString &key);
};

} // namespace kelvora
