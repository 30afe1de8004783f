// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace trayvane {

// The library's small about window: its name, version and default icon.
class AboutTrayvane : public QDialog
{
    Q_OBJECT

public:
    explicit AboutTrayvane(QWidget *parent = nullptr);
};

} // namespace trayvane
