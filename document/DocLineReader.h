// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

namespace kelvora {

// Reads whole text lines ending in CR LF or LF from a device opened for
// reading. Lines are UTF-8; a line that is not valid UTF-8 is taken as
// Latin-1 so files from older 8-bit systems still open. A UTF-8 byte order
// mark at the start is skipped.
class DocLineReader
{
public:
    explicit DocLineReader(QIODevice &device) : m_device(device) {}

    // The next line without its line end; false at the end of the data or on
    // a read error (see hasError).
    bool readLine(QString &line);
    bool atEnd() const;
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // 1-based number of the line last read.
    qint64 lineNumber() const { return m_lineNumber; }

private:
    QIODevice &m_device;
    QString m_error;
    qint64 m_lineNumber = 0;
};

} // namespace kelvora
