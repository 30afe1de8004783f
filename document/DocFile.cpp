// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocFile.h"

#include "Doc.h"
#include "DocLineReader.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QFile>

namespace kelvora {

// The first line of every document. AddNewTag starts an item, and EndTag closes it.
const QString DocFile::FileMark = QStringLiteral("<[Kelvora Printer DOC]>");
const QString DocFile::AddNewTag = QStringLiteral("<[Printer Item]|[AddNew]>");
const QString DocFile::EndTag = QStringLiteral("<[Printer Item]|[End]>");
const QString DocFile::DefaultExtension = QStringLiteral("kvd");

namespace {

QString tr(const char *text)
{
    // Messages are looked up under the "DocFile" translation context.
    return QCoreApplication::translate("DocFile", text);
}

DocFileResult failure(DocFileResult::Status status, const QString &message)
{
    DocFileResult r;
    r.status = status;
    r.message = message;
    return r;
}

// Applies tag/value pairs to a document, tracking the item being read.
class Establisher
{
public:
    explicit Establisher(Doc &doc) : m_doc(doc) {}

    // False when the value does not convert for a known key.
    bool EstablishFromFile(const QString &tag, const QString &value)
    {
        // Each test stands on its own, as a tag may hold more than one prefix.
        bool ok = true;
        const QString key = keyOf(tag);
        if (tag.contains(QLatin1String("<[Printer DOC]")))
            ok = m_doc.DocSetting().LetDOCFileSetting(tag, value) && ok;
        if (tag.contains(QLatin1String("<[Printer DOC Header]")))
            ok = m_doc.Header().LetDOCFileSetting(key, value) && ok;
        if (tag.contains(QLatin1String("<[Printer DOC Footer]")))
            ok = m_doc.Footer().LetDOCFileSetting(key, value) && ok;
        if (tag.contains(QLatin1String("<[Printer Item Default]")))
            ok = m_doc.DefaultPhoto().LetDOCFileSetting(key, value) && ok;
        if (tag.contains(QLatin1String("<[Printer Item Default Label]")))
            ok = m_doc.DefaultLabel().LetDOCFileSetting(key, value) && ok;
        if (tag.contains(QLatin1String("<[Printer Item]"))) {
            // The value is a full path, split at the last slash. "/pics/a.jpg" gives folder
            // "/pics/" and name "a.jpg". With no slash, lastIndexOf gives -1, so the folder is
            // empty and mid(0) keeps the whole value as the name. Add is called with no key, so it
            // cannot refuse. The new item receives the item lines that follow.
            if (tag == DocFile::AddNewTag) {
                const qsizetype slash = value.lastIndexOf(QLatin1Char('/'));
                const QString folder = slash >= 0 ? value.left(slash + 1) : QString();
                m_current = m_doc.Add(value.mid(slash + 1), folder);
            } else if (tag == DocFile::EndTag) {
                m_current = nullptr;
            } else if (m_current) {
                ok = m_current->LetDOCFileSetting(key, value) && ok;
            }
        }
        if (tag.contains(QLatin1String("<[Printer Item Label]")) && m_current)
            ok = m_current->ItemLabel().LetDOCFileSetting(key, value) && ok;
        return ok;
    }

private:
    // The text after the first "]|[", less the tag's last two characters.
    static QString keyOf(const QString &tag)
    {
        const qsizetype mark = tag.indexOf(QLatin1String("]|["));
        const qsizetype start = mark >= 0 ? mark + 3 : 0;
        const qsizetype length = tag.size() - 2 - start;
        return length > 0 ? tag.mid(start, length) : QString();
    }

    Doc &m_doc;
    PhotoItem *m_current = nullptr;
};

} // namespace

DocFileResult DocFile::Write(const Doc &doc, QIODevice &device, const QLocale &locale,
                             const ItemHook &beforeItem)
{
    // Each piece is written as UTF-8 followed by CRLF. A short write counts as a failure.
    auto put = [&](const QString &text) {
        const QByteArray bytes = text.toUtf8() + "\r\n";
        return device.write(bytes) == bytes.size();
    };
    const auto writeFailed = [&] {
        return failure(DocFileResult::WriteError,
                       tr("The document cannot be written: %1").arg(device.errorString()));
    };
    if (!put(FileMark) || !put(doc.DocSetting().GetDOCFileSetting(locale)) ||
        !put(doc.Header().GetDOCFileSetting(true, locale)) ||
        !put(doc.Footer().GetDOCFileSetting(false, locale)) ||
        !put(doc.DefaultPhoto().GetDOCFileSetting(true, locale)) ||
        !put(doc.DefaultLabel().GetDOCFileSetting(true, locale)))
        return writeFailed();
    // The hook gets each 1-based position before that item is written; a false return abandons the
    // save.
    for (std::int32_t i = 1; i <= doc.Count(); ++i) {
        if (beforeItem && !beforeItem(i))
            return failure(DocFileResult::Abandoned, tr("Saving the document was stopped."));
        const PhotoItem &item = *doc.Item(i);
        if (!put(item.GetDOCFileSetting(false, locale)) ||
            !put(item.ItemLabel().GetDOCFileSetting(false, locale)))
            return writeFailed();
    }
    return DocFileResult::success();
}

DocFileResult DocFile::Read(Doc &doc, QIODevice &device)
{
    DocLineReader reader(device);
    const auto readFailed = [&] {
        return failure(DocFileResult::ReadError,
                       tr("The document cannot be read: %1").arg(reader.errorString()));
    };

    QString line;
    // An empty device skips the mark check and reads no pairs. It still succeeds, leaving the
    // document with an empty list and its shared values unchanged.
    if (!reader.atEnd()) {
        if (!reader.readLine(line))
            return readFailed();
        if (line != FileMark)
            return failure(DocFileResult::FileTypeError, QStringLiteral("File type error!"));
    }

    // Read into a copy that starts from the current shared settings, so a
    // file that fails half-way leaves the document as it was.
    Doc staging(doc.Context());
    staging.CopySharedFrom(doc);
    // Orientation is the one value put back on failure. When the staged orientation differs from
    // the old one, the document's own setting is given its old orientation again.
    const PageOrientation oldOrientation = doc.DocSetting().Orientation();
    const auto restorePrinter = [&] {
        if (staging.DocSetting().Orientation() != oldOrientation)
            doc.DocSetting().setOrientation(oldOrientation);
    };

    Establisher establisher(staging);
    QString tag;
    QString value;
    // Lines are read in tag/value pairs. A read that fails ends the loop, and hasError below tells
    // a failure apart from the end of the data.
    while (reader.readLine(tag)) {
        if (reader.atEnd())
            break; // a last tag without its value line
        if (!reader.readLine(value))
            break;
        if (!establisher.EstablishFromFile(tag, value)) {
            restorePrinter();
            // The line number reported is that of the value line just read.
            return failure(DocFileResult::ValueError,
                           tr("Line %1 of the document holds \"%2\", which is not a valid "
                              "value for %3.")
                               .arg(reader.lineNumber())
                               .arg(value, tag));
        }
    }
    if (reader.hasError()) {
        restorePrinter();
        return readFailed();
    }

    // The document changes only here, after the whole file has been read. The items then take the
    // defaults, each as far as its own flags allow.
    doc.TakeOver(staging);
    doc.ApplyToAll(false);
    return DocFileResult::success();
}

DocFileResult DocFile::ReadPictureList(QIODevice &device, QStringList &pictures)
{
    pictures.clear();
    DocLineReader reader(device);
    QString line;
    // Only AddNew values are collected, and nothing is applied to any document. An empty device
    // gives an empty list.
    if (reader.readLine(line) && line != FileMark)
        return failure(DocFileResult::FileTypeError, QStringLiteral("File type error!"));
    // Tag and value lines come in pairs.
    QString value;
    while (reader.readLine(line) && reader.readLine(value)) {
        if (line == AddNewTag)
            pictures.append(value);
    }
    return DocFileResult::success();
}

DocFileResult DocFile::SaveDOCFile(const Doc &doc, const QString &path, const QLocale &locale,
                                   const ItemHook &beforeItem)
{
    WholeFile file(path);
    if (!file.open())
        return failure(DocFileResult::OpenError,
                       tr("The file %1 cannot be created: %2.").arg(path, file.reason()));
    const DocFileResult result = Write(doc, *file.device(), locale, beforeItem);
    // An abandoned save returns before commit is called.
    if (result.status == DocFileResult::Abandoned)
        return result; // the old file stays
    // A failed write fails the commit too, which then gives its reason.
    if (!file.commit())
        return failure(DocFileResult::WriteError,
                       tr("The file %1 cannot be written: %2.").arg(path, file.reason()));
    return result;
}

DocFileResult DocFile::LoadDOCFile(Doc &doc, const QString &path)
{
    QFile file(path);
    // The file is opened read-only. Qt's own error text is reported when it cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return failure(DocFileResult::OpenError,
                       tr("The file %1 cannot be opened: %2").arg(path, file.errorString()));
    return Read(doc, file);
}

} // namespace kelvora
