// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace kelvora {

bool ShowMessage(QWidget *parent, MessageIcon icon, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Kelvora"));
    box.setText(text);
    switch (icon) {
    case MessageIcon::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // A busy pointer left on by the caller must not hide the box's buttons.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Yes;
}

} // namespace kelvora
