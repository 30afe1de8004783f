// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterSetupDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora {

PrinterSetupDialog::PrinterSetupDialog(const QString &printerName, int orientation, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("cdlgPrint"));
    setWindowTitle(tr("Printer Setup"));
    auto *column = new QVBoxLayout(this);

    auto *printer = new QFormLayout;
    auto *name = new QLabel(printerName.isEmpty() ? tr("(no printer installed)") : printerName);
    name->setObjectName(QStringLiteral("lblPrinterName"));
    printer->addRow(tr("Printer:"), name);
    column->addLayout(printer);

    auto *paper = new QGroupBox(tr("Orientation"), this);
    auto *choices = new QVBoxLayout(paper);
    m_portrait = new QRadioButton(tr("&Portrait"), paper);
    m_portrait->setObjectName(QStringLiteral("optPortrait"));
    m_landscape = new QRadioButton(tr("&Landscape"), paper);
    m_landscape->setObjectName(QStringLiteral("optLandscape"));
    choices->addWidget(m_portrait);
    choices->addWidget(m_landscape);
    (orientation == 1 ? m_landscape : m_portrait)->setChecked(true);
    column->addWidget(paper);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

int PrinterSetupDialog::orientation() const
{
    return m_landscape->isChecked() ? 1 : 0;
}

bool PrinterSetupDialog::Ask(QWidget *parent, const QString &printerName, int &orientation)
{
    PrinterSetupDialog dialog(printerName, orientation, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    orientation = dialog.orientation();
    return true;
}

} // namespace kelvora
