// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QMenu;

namespace kelvora {

// Menu entries whose text comes from the user (template names, folders,
// file paths): a "&" in them is shown as itself, not taken for an access key.

// The text as a menu or button shows it unchanged.
QString PlainMenuText(const QString &text);
// Appends an entry showing text; EntryText gives the text back.
QAction *AddTextEntry(QMenu *menu, const QString &text);
QString EntryText(const QAction *entry);

} // namespace kelvora
