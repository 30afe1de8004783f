// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrinterOrientation.h"

#include <QDialog>
#include <QList>
#include <QPageSize>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kelvora {

class PrinterSystem;

// Printer Setup: the printer, the paper size (of those the chosen printer
// reports), the orientation the document prints in, and cutting marks.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    // Starts on the printers' current
    // printer and paper.
    PrinterSetupDialog(const PrinterSystem &printers, PageOrientation orientation,
                       QWidget *parent = nullptr);

    QString printerName() const;
    // Invalid when the printer reports no sizes.
    QPageSize paperSize() const;
    PageOrientation orientation() const;
    // Whether pages print with cutting marks between the cells.
    bool cuttingMarks() const;
    void setCuttingMarks(bool on);

private:
    void fillPaperSizes(const QString &printer, const QPageSize &current);

    const PrinterSystem &m_printers;
    QComboBox *m_printer;
    QComboBox *m_paper;
    QList<QPageSize> m_sizes;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QCheckBox *m_cuttingMarks;
};

} // namespace kelvora
