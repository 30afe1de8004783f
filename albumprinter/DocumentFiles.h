// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kelvora {

class Doc;

// The file dialogs and messages around reading and writing document files.
class DocumentFiles
{
public:
    static const QString Filter; // "Kelvora Documnent(*.kvd)"

    // Loads a document; with an empty path asks for one ("Load Document
    // File"). False when cancelled or failed (the user has been told why).
    // loadedPath, when given, receives the file read on success.
    static bool Load(QWidget *parent, Doc &doc, const QString &path = QString(),
                     QString *loadedPath = nullptr);
    // Asks for a file name ("Save Document File") and writes the document;
    // savedPath, when given, receives the file written on success.
    static bool SaveAs(QWidget *parent, const Doc &doc, QString *savedPath = nullptr);
    // Writes the document to path without asking.
    static bool Save(QWidget *parent, const Doc &doc, const QString &path);
};

} // namespace kelvora
