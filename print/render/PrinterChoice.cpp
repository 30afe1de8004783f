// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterChoice.h"

#include "PrinterSystem.h"
#include "SettingsStore.h"

namespace kelvora {

// Section and keys of the stored choice; Restore, Store and the cutting-mark functions all read
// and write through these names.
const QString PrinterChoice::Section = QStringLiteral("AlbumPrinter");
const QString PrinterChoice::PrinterKey = QStringLiteral("Printer");
const QString PrinterChoice::PaperSizeKey = QStringLiteral("PaperSize");
const QString PrinterChoice::CuttingMarksKey = QStringLiteral("CuttingMarks");

bool PrinterChoice::CuttingMarks()
{
    return ReadBoolSetting(Section, CuttingMarksKey, false);
}

void PrinterChoice::StoreCuttingMarks(bool on)
{
    WriteBoolSetting(Section, CuttingMarksKey, on);
}

// Two searches: first the exact key among the printer's own sizes, then the standard size Qt knows
// under that key, matched by id. An empty key, a key no standard size carries, or a standard size
// the printer does not list gives an invalid size.
QPageSize PrinterChoice::Find(const QList<QPageSize> &sizes, const QString &key)
{
    if (key.isEmpty())
        return {};
    for (const QPageSize &size : sizes)
        if (size.key() == key)
            return size;
    // Printers name the same sheet differently ("A4" and "iso_a4_210x297mm").
    QPageSize::PageSizeId standard = QPageSize::Custom;
    // Walks every id Qt knows, up to LastPageSize; when no key matches, standard stays Custom and
    // the search ends.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
        if (QPageSize::key(QPageSize::PageSizeId(id)) == key)
            standard = QPageSize::PageSizeId(id);
    if (standard == QPageSize::Custom)
        return {};
    for (const QPageSize &size : sizes)
        if (size.id() == standard)
            return size;
    return {};
}

void PrinterChoice::Restore(PrinterSystem &printers, bool selectPrinter)
{
    // Without any printer, neither a printer nor a paper is chosen.
    if (!printers.isPrinterInstalled())
        return;
    if (selectPrinter) {
        // The stored printer is selected only when it differs from the current one and is still
        // among the installed names.
        const QString name = ReadSetting(AppName, Section, PrinterKey);
        if (!name.isEmpty() && name != printers.currentPrinterName() &&
            printers.printerNames().contains(name))
            printers.selectPrinter(name);
    }
    // Read after any printer change, so paperSizes() lists the sheets of the printer selected now.
    const QPageSize paper =
        Find(printers.paperSizes(), ReadSetting(AppName, Section, PaperSizeKey));
    if (paper.isValid())
        printers.setPaperSize(paper);
}

void PrinterChoice::Store(const PrinterSystem &printers)
{
    if (!printers.isPrinterInstalled())
        return;
    // The printer's name is written whenever a printer is installed; an invalid paper leaves the
    // stored paper key as it was.
    WriteSetting(AppName, Section, PrinterKey, printers.currentPrinterName());
    const QPageSize paper = printers.paperSize();
    if (paper.isValid())
        WriteSetting(AppName, Section, PaperSizeKey, paper.key());
}

} // namespace kelvora
