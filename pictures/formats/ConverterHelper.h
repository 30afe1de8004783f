// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvora::formats {

// One converter of the helper program: fills *out, or sets *error and
// returns false.
using ConvertWork = bool (*)(const QByteArray &input, QByteArray *out, PictureError *error);

struct NamedConverter
{
    QString name;
    ConvertWork work;
};

// The converters that run only in the helper program (see runIsolated).
bool wmfToSvg(const QByteArray &input, QByteArray *out, PictureError *error);
bool emfToSvg(const QByteArray &input, QByteArray *out, PictureError *error);
bool wpgToSvg(const QByteArray &input, QByteArray *out, PictureError *error);
bool dxfToDrawing(const QByteArray &input, QByteArray *out, PictureError *error);
QList<NamedConverter> helperConverters();

// The helper program's side: reads the file's bytes from stdin, runs the
// converter named, and writes a status byte (0, or 1 plus the failure's
// kind), the payload size and the payload (the result, or the reason it
// failed) to stdout. Returns the exit code.
int serveConversion(const QString &name, const QList<NamedConverter> &converters);

} // namespace kelvora::formats
