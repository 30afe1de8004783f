// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kelvora {

// A file of the program's own folder: the copy in its "readme" subfolder
// comes first, then the one beside the program; empty when neither exists.
QString ProgramFilePath(const QString &programFolder, const QString &name);

// Opens one of the program's files (the help page) with the desktop's
// default application. A file in neither place is reported with the error
// icon; what the desktop then does is not looked at.
void OpenProgramFile(QWidget *parent, const QString &name, const QString &suffix = QString());

} // namespace kelvora
