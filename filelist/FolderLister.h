// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileAttributes.h"
#include "FileEntry.h"
#include "FilePattern.h"
#include "ListingText.h"

#include <QDirIterator>
#include <QList>
#include <QString>
#include <optional>

namespace kelvora {

class FileTypeCache;

// Which files with an attribute are listed; others are always listed.
struct AttributeFilter
{
    bool hidden = false;
    bool readOnly = true;
    bool system = false;
};

// Walks a folder's entries once, in the order the file system returns them,
// and turns each non-directory entry that matches the ";"-separated pattern
// and passes the filter into a row. Each row's listedOrder puts the pattern's
// pieces first, so rows sorted by it come piece by piece. The work per entry
// does not depend on how many came before.
class FolderScan
{
public:
    FolderScan(const QString &folder, const QString &pattern, const AttributeFilter &filter,
               FileTypeCache &types);

    // The next listed file; nothing once the folder is walked (at once for a
    // missing folder or an empty pattern).
    std::optional<FileEntry> next();

private:
    qsizetype firstMatch(const QString &name) const;
    FileEntry entryFor(const QFileInfo &info, const FileAttributes &attributes, qsizetype piece);

    QList<FilePattern> m_pieces;
    AttributeFilter m_filter;
    FileTypeCache &m_types;
    QDirIterator m_entries;
    WriteAccess m_access;
    ListingText::WrittenTimeFormatter m_times;
    qint64 m_seen = 0;
};

// Lists the non-directory entries of a folder that match a ";"-separated
// pattern: piece by piece in the pattern's order, each piece in the order the
// file system returns entries, every name once. A missing folder, an empty
// pattern or no match gives an empty list.
QList<FileEntry> listFolder(const QString &folder, const QString &pattern,
                            const AttributeFilter &filter, FileTypeCache &types);

} // namespace kelvora
