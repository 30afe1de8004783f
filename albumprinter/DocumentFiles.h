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
    static const QString Filter; // "Kelvora Document (*.kvd)"

    // Loads a document; with an empty path asks for one ("Load Document
    // File"). Returns the file read, empty when cancelled or failed (the user
    // has been told why). The print list follows whatever the document holds
    // afterwards.
    static QString Load(QWidget *parent, PrintListModel &list, const QString &path = QString());
    // Asks for a file name ("Save Document File") and writes the document;
    // returns the file written, empty when cancelled or failed.
    static QString SaveAs(QWidget *parent, const Doc &doc);
    // Writes the document to a file it was read from or saved to before.
    static bool Save(QWidget *parent, const Doc &doc, const QString &path);
};

} // namespace kelvora
