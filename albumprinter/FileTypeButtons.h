// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kelvora {

// The quick file-type filter of the toolbar's four toggle buttons.
struct FileTypeButtons
{
    bool bitmap = true;
    bool gif = true;
    bool jpeg = true;
    bool icon = true;

    // The pressed buttons' patterns in fixed order, without the final ";";
    // empty when no button is pressed.
    QString pattern() const;
};

} // namespace kelvora
