// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLister.h"

#include "FileAttributes.h"
#include "FilePattern.h"
#include "FileTypeCache.h"
#include "ListingText.h"

#include <QDirIterator>
#include <QFileInfo>

namespace kelvora {

namespace {

bool passes(const FileAttributes &a, const AttributeFilter &filter)
{
    return !(a.hidden && !filter.hidden) && !(a.readOnly && !filter.readOnly) &&
           !(a.system && !filter.system);
}

qsizetype firstMatch(const QList<FilePattern> &pieces, const QString &name)
{
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        if (pieces.at(p).matches(name))
            return p;
    }
    return -1;
}

} // namespace

QList<FileEntry> listFolder(const QString &folder, const QString &pattern,
                            const AttributeFilter &filter, FileTypeCache &types)
{
    const QList<FilePattern> pieces = FilePattern::parse(pattern);
    if (pieces.isEmpty())
        return {};

    // Read the folder once; every piece then walks the same entries.
    QList<QFileInfo> candidates;
    QStringList names;
    // Without a type filter the iterator does not stat each entry itself; the
    // one stat per entry happens below.
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        candidates.append(it.fileInfo());
        names.append(it.fileName());
    }

    const WriteAccess access = WriteAccess::forFolder(folder);
    ListingText::WrittenTimeFormatter times;
    // One pass: each file goes to the first piece it matches, and the pieces'
    // lists are joined in order, so the cost grows with files times pieces
    // rather than with a look-up per piece and file.
    QList<QList<FileEntry>> byPiece(pieces.size());
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString &name = names.at(i);
        const qsizetype piece = firstMatch(pieces, name);
        if (piece < 0)
            continue;
        const QFileInfo &info = candidates.at(i);
        if (info.isDir())
            continue;
        const FileAttributes attributes = FileAttributes::of(info, access);
        if (!passes(attributes, filter))
            continue;
        FileEntry entry;
        entry.texts[FileEntry::Name] = name;
        entry.bytes = info.isFile() ? info.size() : 0;
        entry.written = info.lastModified();
        entry.texts[FileEntry::Size] = ListingText::sizeText(entry.bytes);
        entry.texts[FileEntry::Type] = types.typeOf(name);
        entry.texts[FileEntry::Attribution] = attributes.letters();
        entry.texts[FileEntry::WrittenTime] = times.text(entry.written);
        byPiece[piece].append(std::move(entry));
    }
    QList<FileEntry> entries;
    entries.reserve(candidates.size());
    for (QList<FileEntry> &list : byPiece) {
        for (FileEntry &entry : list)
            entries.append(std::move(entry));
    }
    return entries;
}

} // namespace kelvora
