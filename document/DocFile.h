// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace kelvora {

class Doc;

// The outcome of reading or writing a document file.
struct DocFileResult
{
    enum Status
    {
        Ok,
        FileTypeError, // first line is not the file mark
        OpenError,     // the file cannot be opened or created
        ReadError,     // the platform failed while reading
        ValueError,    // a value line does not convert to its property's type
        WriteError,    // the platform failed while writing
        Abandoned,     // the caller stopped the save
    };
    Status status = Ok;
    // For the message box: "File type error!" or what failed, with the
    // platform's description where there is one.
    QString message;

    explicit operator bool() const { return status == Ok; }
    static DocFileResult success() { return {}; }
};

// The tagged-line document file (extension kvd). Lines end in CR LF and are
// UTF-8. Numbers are written in the user's number format; the reader takes
// "." and "," alike as the decimal point, so files travel between locales.
class DocFile
{
public:
    static const QString FileMark;         // "<[Kelvora Printer DOC]>"
    static const QString AddNewTag;        // "<[Printer Item]|[AddNew]>"
    static const QString EndTag;           // "<[Printer Item]|[End]>"
    static const QString DefaultExtension; // "kvd"

    // Runs before each item's blocks are written (1-based position); false
    // abandons the save.
    using ItemHook = std::function<bool(std::int32_t position)>;

    // Writes the whole document: 1 + 124 + 66 x Count lines.
    static DocFileResult Write(const Doc &doc, QIODevice &device,
                               const QLocale &locale = QLocale::system(),
                               const ItemHook &beforeItem = {});
    // Reads a document into doc. The file is read into a copy that starts
    // from doc's shared settings; doc takes it over only when everything was
    // read and converted, and is then synchronised (ApplyToAll(false)).
    // On any failure doc is unchanged. The printer turns as the orientation
    // is read, and back when the read then fails.
    static DocFileResult Read(Doc &doc, QIODevice &device);
    // Only the picture paths (the line after each item tag), in list order,
    // for playing a document as a slide show. Tolerates documents it could
    // not load in full; an empty device gives an empty list.
    static DocFileResult ReadPictureList(QIODevice &device, QStringList &pictures);

    // The same on files. Saving goes through a temporary file in the target's
    // folder that replaces the old file only when everything was written.
    static DocFileResult SaveDOCFile(const Doc &doc, const QString &path,
                                     const QLocale &locale = QLocale::system(),
                                     const ItemHook &beforeItem = {});
    static DocFileResult LoadDOCFile(Doc &doc, const QString &path);
};

} // namespace kelvora
