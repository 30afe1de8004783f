// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConverterHelper.h"

#include "IsolatedRun.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace kelvora::formats {

namespace {

// Writes until every byte is out, retrying writes interrupted by a signal and resuming after
// partial ones; false on an error or on a write that makes no progress.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The whole of stdin, or an empty array when it cannot be opened.
QByteArray readInput()
{
    QFile in;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

// The result keeps its own descriptor; stdout itself goes nowhere, since
// parsers print about every oddity of a damaged file.
int takeResultChannel()
{
    // The duplicate still points where stdout did and becomes the only path for the result.
    const int fd = ::dup(STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    // If /dev/null cannot be opened, stdout is left as it was.
    if (devNull >= 0) {
        ::dup2(devNull, STDOUT_FILENO);
        ::close(devNull);
    }
    return fd;
}

} // namespace

QList<NamedConverter> helperConverters()
{
    return {{converterName(Converter::Wmf), wmfToSvg},
            {converterName(Converter::Emf), emfToSvg},
            {converterName(Converter::Wpg), wpgToSvg},
            {converterName(Converter::Dxf), dxfToDrawing}};
}

// Exit code 2 when no result channel exists, the name is unknown or the reply cannot be fully
// written; 0 otherwise, also when the conversion itself failed.
int serveConversion(const QString &name, const QList<NamedConverter> &converters)
{
    const int fd = takeResultChannel();
    if (fd < 0)
        return 2;
    ConvertWork work = nullptr;
    // There is no break, so with duplicate names the last matching converter is used.
    for (const NamedConverter &c : converters) {
        if (c.name == name)
            work = c.work;
    }
    if (!work)
        return 2;
    const QByteArray input = readInput();
    QByteArray out;
    PictureError error;
    bool ok = false;
    // An exception from a converter is reported as a damaged file instead of ending the program.
    try {
        ok = work(input, &out, &error);
    } catch (...) {
        ok = false;
        error.set(PictureFailure::Damaged, QStringLiteral("The file could not be read."));
    }
    const QByteArray payload = ok ? out : error.text.toUtf8();
    // Example: a Damaged failure, fourth in PictureFailure, gives status 4; only success gives 0.
    const char status = ok ? 0 : char(1 + int(error.kind));
    const qint64 size = payload.size();
    // The size goes out as the raw bytes of a qint64, in this machine's byte order.
    const bool written = writeAll(fd, &status, 1) &&
                         writeAll(fd, reinterpret_cast<const char *>(&size), sizeof size) &&
                         writeAll(fd, payload.constData(), size);
    return written ? 0 : 2;
}

} // namespace kelvora::formats
