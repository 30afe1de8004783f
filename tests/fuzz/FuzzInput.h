// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Each target defines this; libFuzzer calls it with generated inputs, the
// replay driver with every file of the corpora.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace kelvora::fuzz {

// The input as the program would hold it after reading a file: an array of
// its own, so that a read past the end is caught.
inline QByteArray Bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken promise of the reader under test: abort, so that the fuzzer keeps
// the input and the replay test fails.
void Require(bool condition, const char *what);

} // namespace kelvora::fuzz
