// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneButtons.h"

#include "AlbumIcons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace kelvora {

QToolButton *SquareButton(QWidget *parent, const char *name, const QString &key, const QString &tip,
                          int side)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(AlbumIcon(key));
    button->setToolTip(tip);
    // The button is fixed at side by side pixels, and with auto-raise off it shows its frame even
    // when the pointer is elsewhere.
    button->setFixedSize(side, side);
    button->setAutoRaise(false);
    return button;
}

QWidget *ButtonPanel(QWidget *parent, const char *name, QSize size,
                     const QList<QToolButton *> &buttons)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedSize(size);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // A stretch goes before the first button and after every button. With two buttons that gives
    // stretch, button, stretch, button, stretch, so the three gaps are equal.
    layout->addStretch();
    for (QToolButton *button : buttons) {
        // Each button moves into the panel and is centred horizontally.
        button->setParent(panel);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addStretch();
    }
    return panel;
}

} // namespace kelvora
