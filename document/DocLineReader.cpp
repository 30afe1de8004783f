// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocLineReader.h"

#include <QStringDecoder>

namespace kelvora {

// Strips a trailing LF and then a CR, so lines ending in CR LF or in LF both come back bare. Once
// an error is recorded, every later call returns false without reading the device again.
bool DocLineReader::readLine(QString &line)
{
    line.clear();
    if (hasError() || m_device.atEnd())
        return false;
    QByteArray bytes = m_device.readLine();
    // The device was not at its end, so an empty result from readLine means the read failed. The
    // error text is kept so that hasError turns true.
    if (bytes.isEmpty()) {
        m_error = m_device.errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("Unknown read error");
        return false;
    }
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // The three byte order mark bytes are removed only while m_lineNumber is still 0, that is,
    // from the first line.
    if (m_lineNumber == 0 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    ++m_lineNumber;

    // Stateless: a sequence cut off at the line end is an error, not pending.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    line = utf8.decode(bytes);
    // Latin-1 maps each byte to one character, so this fallback cannot fail.
    if (utf8.hasError())
        line = QString::fromLatin1(bytes);
    return true;
}

bool DocLineReader::atEnd() const
{
    return hasError() || m_device.atEnd();
}

} // namespace kelvora
