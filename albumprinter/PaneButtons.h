// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

namespace kelvora {

// A square button of a list's button panel, with its icon and tip.
QToolButton *SquareButton(QWidget *parent, const char *name, const QString &key, const QString &tip,
                          int side);

// The buttons one above the other, evenly spaced, in a panel of the given size.
QWidget *ButtonPanel(QWidget *parent, const char *name, QSize size,
                     const QList<QToolButton *> &buttons);

} // namespace kelvora
