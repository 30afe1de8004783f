// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifDateCache.h"

#include "ExifDateTaken.h"

#include <QFileInfo>

namespace kelvora {

namespace {
// A long session over many folders must not grow the cache without end;
// starting afresh costs one header read per picture.
constexpr qsizetype MaxEntries = 4096;
} // namespace

QDateTime ExifDateCache::DateTaken(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_entries.remove(path);
        return {};
    }
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    const auto found = m_entries.constFind(path);
    if (found != m_entries.cend() && found->modified == modified && found->size == size)
        return found->taken;
    if (m_entries.size() >= MaxEntries)
        m_entries.clear();
    const QDateTime taken = ReadDateTaken(path);
    m_entries.insert(path, Entry{modified, size, taken});
    return taken;
}

} // namespace kelvora
