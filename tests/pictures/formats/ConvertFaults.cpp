// SPDX-License-Identifier: GPL-3.0-or-later
// A converter helper for tests only: the real converters plus converters
// that misbehave the ways a damaged file can make a parser misbehave.
#include "ConverterHelper.h"

#include <csignal>
#include <new>

using namespace kelvora::formats;
using kelvora::PictureError;

namespace {

bool echo(const QByteArray &input, QByteArray *out, PictureError *)
{
    *out = input;
    return true;
}

bool refuse(const QByteArray &, QByteArray *, PictureError *error)
{
    error->set(kelvora::PictureFailure::Damaged, QStringLiteral("The test drawing is damaged."));
    return false;
}

bool crash(const QByteArray &, QByteArray *, PictureError *)
{
    std::raise(SIGSEGV);
    return false;
}

bool spin(const QByteArray &, QByteArray *, PictureError *)
{
    for (volatile bool going = true; going;) {
    }
    return false;
}

// Four gibibytes of address space, never touched: only a limit on the
// address space stops it, so it costs no memory where there is none.
bool reserve(const QByteArray &, QByteArray *out, PictureError *)
{
    // Kept where the compiler cannot see it unused and drop the allocation.
    static char *volatile block;
    block = new char[std::size_t(4) << 30];
    delete[] block;
    *out = "reserved";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QList<NamedConverter> converters = helperConverters();
    converters += {{QStringLiteral("echo"), echo},
                   {QStringLiteral("refuse"), refuse},
                   {QStringLiteral("crash"), crash},
                   {QStringLiteral("spin"), spin},
                   {QStringLiteral("reserve"), reserve}};
    return serveConversion(QString::fromLocal8Bit(argv[1]), converters);
}
