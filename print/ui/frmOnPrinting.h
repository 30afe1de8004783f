// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrintMonitor.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvora {

// The small window that shows which page and file are printing and lets the
// user stop. Shown without blocking; it stays in front of its owner.
class frmOnPrinting : public QDialog, public PrintMonitor
{
    Q_OBJECT

public:
    explicit frmOnPrinting(QWidget *owner = nullptr);

    // Set by the Cancel button; read after every printed item.
    bool Cancel = false;

    QLabel *lblMessage;
    QProgressBar *ProgressBar;
    QPushButton *cmdCancel;

    // "Print Page:" + page, a line break, "File Name: " + the file.
    static QString MessageText(int page, const QString &fileName);

    void itemPrinted(int page, const QString &fileName, int percent) override;
    bool cancelRequested() override;

public slots:
    // Esc asks to stop, as Cancel does; the job closes the window.
    void reject() override;
};

} // namespace kelvora
