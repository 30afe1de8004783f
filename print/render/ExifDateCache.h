// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DateTakenReader.h"

#include <QHash>

namespace kelvora {

// Dates taken read from the pictures' EXIF headers, remembered per path for
// as long as the file keeps its size and modification time: layout and
// drawing ask for a label's text more than once per page. Used on the
// thread that lays pages out only.
class ExifDateCache : public DateTakenReader
{
public:
    QDateTime DateTaken(const QString &path) override;

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        QDateTime taken;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace kelvora
