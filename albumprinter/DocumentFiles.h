// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kelvora {

class Doc;
class PrintListModel;

// The file dialogs and messages around reading and writing document files.
class DocumentFiles
{
public:
    static const QString Filter; // "Kelvora Documnent(*.kvd)"

    // Loads a document; with an empty path asks for one ("Load Document
    // File"). False when cancelled or failed (the user has been told why).
    // The print list follows whatever the document holds afterwards.
    static bool Load(QWidget *parent, PrintListModel &list, const QString &path = QString());
    // Asks for a file name ("Save Document File") and writes the document.
    static bool SaveAs(QWidget *parent, const Doc &doc);
};

} // namespace kelvora
