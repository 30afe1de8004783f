// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLister.h"

#include "FileTypeCache.h"

#include <QFileInfo>
#include <algorithm>

namespace kelvora {

namespace {

bool passes(const FileAttributes &a, const AttributeFilter &filter)
{
    // An attribute drops a file only when the file has it and the filter does not allow it, so a
    // file with none of the three always passes.
    return !(a.hidden && !filter.hidden) && !(a.readOnly && !filter.readOnly) &&
           !(a.system && !filter.system);
}

// Room for the folder's own order below the piece number.
constexpr int PieceShift = 40;

} // namespace

FolderScan::FolderScan(const QString &folder, const QString &pattern, const AttributeFilter &filter,
                       FileTypeCache &types)
    : m_pieces(FilePattern::parse(pattern)), m_filter(filter), m_types(types),
      // Without a type filter the iterator does not stat each entry itself;
      // the one stat per entry happens in next().
      m_entries(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
      m_access(WriteAccess::forFolder(folder))
{}

std::optional<FileEntry> FolderScan::next()
{
    // An empty pattern lists nothing, without walking the folder.
    if (m_pieces.isEmpty())
        return std::nullopt;
    while (m_entries.hasNext()) {
        m_entries.next();
        // Counts every entry, matching or not, so each row's m_seen is distinct and rises in file
        // system order.
        ++m_seen;
        // The name is matched before fileInfo(), so entries that fail the pattern are never
        // statted.
        const qsizetype piece = firstMatch(m_entries.fileName());
        if (piece < 0)
            continue;
        const QFileInfo info = m_entries.fileInfo();
        if (info.isDir())
            continue;
        const FileAttributes attributes = FileAttributes::of(info, m_access);
        if (passes(attributes, m_filter))
            return entryFor(info, attributes, piece);
    }
    return std::nullopt;
}

qsizetype FolderScan::firstMatch(const QString &name) const
{
    for (qsizetype p = 0; p < m_pieces.size(); ++p) {
        // The first matching piece wins, so a name that several pieces match is listed once, under
        // the earliest piece.
        if (m_pieces.at(p).matches(name))
            return p;
    }
    return -1;
}

FileEntry FolderScan::entryFor(const QFileInfo &info, const FileAttributes &attributes,
                               qsizetype piece)
{
    FileEntry entry;
    const QString name = info.fileName();
    entry.texts[FileEntry::Name] = name;
    // Only regular files have a size; any other kind of entry shows 0 bytes.
    entry.bytes = info.isFile() ? info.size() : 0;
    entry.written = info.lastModified();
    entry.texts[FileEntry::Size] = ListingText::sizeText(entry.bytes);
    entry.texts[FileEntry::Type] = m_types.typeOf(name);
    entry.texts[FileEntry::Attribution] = attributes.letters();
    entry.texts[FileEntry::WrittenTime] = m_times.text(entry.written);
    entry.listedOrder = (qint64(piece) << PieceShift) | m_seen;
    return entry;
}

QList<FileEntry> listFolder(const QString &folder, const QString &pattern,
                            const AttributeFilter &filter, FileTypeCache &types)
{
    FolderScan scan(folder, pattern, filter, types);
    QList<FileEntry> entries;
    while (std::optional<FileEntry> entry = scan.next())
        entries.append(std::move(*entry));
    // listedOrder values are distinct, so this sort gives one order: piece by piece, then the
    // order the entries were seen.
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry &a, const FileEntry &b) { return a.listedOrder < b.listedOrder; });
    return entries;
}

} // namespace kelvora
