// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QRadioButton;

namespace kelvora {

// Printer Setup: the page orientation the document prints in, on the
// current printer.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    // orientation: 0 portrait, 1 landscape.
    PrinterSetupDialog(const QString &printerName, int orientation, QWidget *parent = nullptr);

    int orientation() const;

    // Shows the dialog modally; false (orientation untouched) when cancelled.
    static bool Ask(QWidget *parent, const QString &printerName, int &orientation);

private:
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
};

} // namespace kelvora
