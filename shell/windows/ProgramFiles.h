// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kelvora {

// One of the program's own files: a copy in its "readme" folder comes before
// the one beside the program. Empty when neither is there.
QString ProgramFile(const QString &name);

// Opens "readme.htm" with the desktop's viewer, or tells the user it is missing.
void OpenHelpFile(QWidget *parent);

} // namespace kelvora
