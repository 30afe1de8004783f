// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QString>
#include <type_traits>

namespace kelvora::OptionArray {

// A row of option buttons under one name: every member carries the name, and
// the exclusive group of the same name maps rows to buttons.
inline QButtonGroup *New(const QString &name, QObject *owner)
{
    auto *group = new QButtonGroup(owner);
    group->setObjectName(name);
    return group;
}

template <typename Button>
Button *Add(QButtonGroup *group, int row, const QString &caption, QWidget *parent)
{
    auto *button = new Button(parent);
    button->setObjectName(group->objectName());
    button->setText(caption);
    if constexpr (!std::is_base_of_v<QRadioButton, Button>)
        button->setCheckable(true);
    group->addButton(button, row);
    return button;
}

inline void Check(QButtonGroup *group, int row)
{
    if (QAbstractButton *button = group->button(row))
        button->setChecked(true);
}

} // namespace kelvora::OptionArray
