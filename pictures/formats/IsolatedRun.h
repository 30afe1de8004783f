// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace kelvora::formats {

struct IsolatedResult
{
    bool ok = false;
    QByteArray data; // what the work produced
    QString error;   // readable reason when !ok
};

// Runs work in a short-lived child process with a time and memory budget, so
// that a third-party parser that crashes, loops or allocates without end on
// a damaged file gives an error instead of taking the program down. work
// fills *out or sets *error and returns false; it must not touch Qt's event
// loop or windows.
IsolatedResult runIsolated(const std::function<bool(QByteArray *out, QString *error)> &work,
                           int timeoutMs = 30000);

} // namespace kelvora::formats
