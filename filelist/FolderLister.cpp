// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLister.h"

#include "FileAttributes.h"
#include "FilePattern.h"
#include "FileTypeCache.h"
#include "ListingText.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace kelvora {

namespace {

bool passes(const FileAttributes &a, const AttributeFilter &filter)
{
    return !(a.hidden && !filter.hidden) && !(a.readOnly && !filter.readOnly) &&
           !(a.system && !filter.system);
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
    QList<FileEntry> entries;
    QSet<QString> listed;
    for (const FilePattern &piece : pieces) {
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const QString &name = names.at(i);
            const QFileInfo &info = candidates.at(i);
            if (listed.contains(name) || !piece.matches(name) || info.isDir())
                continue;
            listed.insert(name);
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
            entries.append(std::move(entry));
        }
    }
    return entries;
}

} // namespace kelvora
