// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFailure.h"

#include <QByteArray>
#include <QString>

namespace kelvora::formats {

struct IsolatedResult
{
    bool ok = false;
    QByteArray data;    // what the converter produced
    PictureError error; // the reason when !ok
};

// The third-party parsers that must not run inside the program: each turns a
// file's bytes into what its backend draws from.
enum class Converter
{
    Wmf,
    Emf,
    Wpg,
    Dxf
};

// The converter's name on the helper program's command line.
QString converterName(Converter converter);

// The helper program: $KELVORA_CONVERT, or "kelvora-convert" beside the
// running program.
QString converterProgram();

// Runs a converter in the helper program with a time and memory budget, so
// that a parser that crashes, loops or allocates without end on a damaged
// file gives an error instead of taking the program down. Blocks the calling
// thread until the helper ends; call it from a worker.
IsolatedResult runIsolated(Converter converter, const QByteArray &input, int timeoutMs = 30000);

// The same through a given program and converter name.
IsolatedResult runIsolatedIn(const QString &program, const QString &converter,
                             const QByteArray &input, int timeoutMs = 30000);

} // namespace kelvora::formats
