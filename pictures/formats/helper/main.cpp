// SPDX-License-Identifier: GPL-3.0-or-later
// kelvora-convert <converter>: converts one picture file, given on stdin, in a
// process of its own, so that a parser's crash or endless loop on a damaged
// file ends only this process. The program starts it (see runIsolated).
#include "ConverterHelper.h"

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    using namespace kelvora::formats;
    return serveConversion(QString::fromLocal8Bit(argv[1]), helperConverters());
}
