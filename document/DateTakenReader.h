// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace kelvora {

// Tells when a picture was taken. The model cannot read picture files
// itself; the print engine hands it one of these.
class DateTakenReader
{
public:
    virtual ~DateTakenReader() = default;
    // The wall-clock moment the picture states (its date and time are used
    // as they stand); invalid when it states none.
    virtual QDateTime DateTaken(const QString &path) = 0;
};

} // namespace kelvora
