// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmOnPrinting.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kelvora {

// The customize hint with only the title hint shows a title bar without close buttons, so the user
// stops the job only through Cancel or Esc.
frmOnPrinting::frmOnPrinting(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmOnPrinting"));
    setWindowTitle(QStringLiteral("Printing"));
    // Modal to its owner's window when there is one, otherwise to the whole application.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // Plain text, so a file name is shown as written and never read as markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setMinimumWidth(240);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, &frmOnPrinting::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblMessage, 0, 0, 1, 2);
    layout->addWidget(ProgressBar, 1, 0, 1, 2);
    layout->addWidget(cmdCancel, 2, 1, Qt::AlignRight);
    layout->setColumnStretch(0, 1);
    // The window keeps the size its contents need and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Filled before adjustSize, so the window is sized for the two-line message.
    lblMessage->setText(MessageText(1, QString()));
    adjustSize();
    // Centred over the owner's frame; without an owner the platform places it.
    if (owner)
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

QString frmOnPrinting::MessageText(int page, const QString &fileName)
{
    return QStringLiteral("Print Page:") + QString::number(page) + QLatin1Char('\n') +
           QStringLiteral("File Name: ") + fileName;
}

void frmOnPrinting::itemPrinted(int page, const QString &fileName, int percent)
{
    lblMessage->setText(MessageText(page, fileName));
    // The percent is clamped to the bar's range of 0 to 100.
    ProgressBar->setValue(qBound(0, percent, 100));
}

void frmOnPrinting::reject()
{
    // Only the first request counts, so stopRequested is emitted once. The base reject is never
    // called, so the window stays open until the job's end accepts it.
    if (m_cancel)
        return;
    m_cancel = true;
    // The job stops at its next picture; the window stays until it has.
    cmdCancel->setEnabled(false);
    emit stopRequested();
}

} // namespace kelvora
