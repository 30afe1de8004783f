// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvora {

// The small window that shows which page and file are printing and lets the
// user stop. An ordinary window: the job runs elsewhere and reports here by
// signals. It stays in front of its owner.
class frmOnPrinting : public QDialog
{
    Q_OBJECT

public:
    explicit frmOnPrinting(QWidget *owner = nullptr);

    // Set by the Cancel button and Esc.
    bool cancelRequested() const { return m_cancel; }

    QLabel *lblMessage;
    QProgressBar *ProgressBar;
    QPushButton *cmdCancel;

    // "Print Page:" + page, a line break, "File Name: " + the file.
    static QString MessageText(int page, const QString &fileName);

signals:
    // The user asked to stop (once).
    void stopRequested();

public slots:
    void itemPrinted(int page, const QString &fileName, int percent);
    // Esc asks to stop, as Cancel does; the job closes the window.
    void reject() override;

private:
    bool m_cancel = false;
};

} // namespace kelvora
