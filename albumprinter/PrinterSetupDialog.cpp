// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterSetupDialog.h"

#include "PrinterSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora {

// m_printers is a reference, so the PrinterSystem must outlive the dialog; it is read again
// whenever another printer is chosen.
PrinterSetupDialog::PrinterSetupDialog(const PrinterSystem &printers, PageOrientation orientation,
                                       QWidget *parent)
    : QDialog(parent), m_printers(printers)
{
    setObjectName(QStringLiteral("cdlgPrint"));
    setWindowTitle(tr("Printer Setup"));
    auto *column = new QVBoxLayout(this);

    auto *form = new QFormLayout;
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cboPrinter"));
    m_printer->addItems(printers.printerNames());
    m_printer->setCurrentText(printers.currentPrinterName());
    // With no printers the combo stays empty and disabled and shows the placeholder; printerName
    // then returns an empty string.
    m_printer->setEnabled(m_printer->count() > 0);
    if (m_printer->count() == 0)
        m_printer->setPlaceholderText(tr("(no printer installed)"));
    form->addRow(tr("Printe&r:"), m_printer);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("cboPaperSize"));
    m_paper->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(tr("Paper &size:"), m_paper);
    column->addLayout(form);
    // The first fill is done by hand, because the printer was set before the change signal was
    // connected.
    fillPaperSizes(printers.currentPrinterName(), printers.paperSize());
    connect(m_printer, &QComboBox::currentTextChanged, this,
            [this](const QString &name) { fillPaperSizes(name, m_printers.paperSize()); });

    auto *paper = new QGroupBox(tr("Orientation"), this);
    auto *choices = new QVBoxLayout(paper);
    m_portrait = new QRadioButton(tr("&Portrait"), paper);
    m_portrait->setObjectName(QStringLiteral("optPortrait"));
    m_landscape = new QRadioButton(tr("&Landscape"), paper);
    m_landscape->setObjectName(QStringLiteral("optLandscape"));
    choices->addWidget(m_portrait);
    choices->addWidget(m_landscape);
    (orientation == PageOrientation::Landscape ? m_landscape : m_portrait)->setChecked(true);
    column->addWidget(paper);

    m_cuttingMarks = new QCheckBox(tr("&Cutting marks"), this);
    m_cuttingMarks->setObjectName(QStringLiteral("chkCuttingMarks"));
    m_cuttingMarks->setToolTip(tr("Thin lines beside the corners of every cell, to cut the "
                                  "sheet apart along"));
    column->addWidget(m_cuttingMarks);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void PrinterSetupDialog::fillPaperSizes(const QString &printer, const QPageSize &current)
{
    // m_sizes is kept parallel to the combo entries, so paperSize can map an index back to its
    // QPageSize.
    m_sizes = m_printers.paperSizesOf(printer);
    m_paper->clear();
    int chosen = 0;
    for (int i = 0; i < m_sizes.size(); ++i) {
        m_paper->addItem(m_sizes.at(i).name());
        // Sizes are matched by key, not by name. Example: if the current size is the third one
        // reported, chosen becomes 2; with no match, or an invalid current size, the first entry
        // (0) is chosen.
        if (current.isValid() && m_sizes.at(i).key() == current.key())
            chosen = i;
    }
    m_paper->setEnabled(!m_sizes.isEmpty());
    // With no sizes the combo stays empty and disabled at index -1.
    if (!m_sizes.isEmpty())
        m_paper->setCurrentIndex(chosen);
}

QString PrinterSetupDialog::printerName() const
{
    return m_printer->currentText();
}

QPageSize PrinterSetupDialog::paperSize() const
{
    const int index = m_paper->currentIndex();
    // The range check turns the -1 index of an empty combo into an invalid QPageSize.
    return index >= 0 && index < m_sizes.size() ? m_sizes.at(index) : QPageSize();
}

PageOrientation PrinterSetupDialog::orientation() const
{
    return m_landscape->isChecked() ? PageOrientation::Landscape : PageOrientation::Portrait;
}

bool PrinterSetupDialog::cuttingMarks() const
{
    return m_cuttingMarks->isChecked();
}

void PrinterSetupDialog::setCuttingMarks(bool on)
{
    m_cuttingMarks->setChecked(on);
}

} // namespace kelvora
