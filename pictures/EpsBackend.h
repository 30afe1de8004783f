// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QRectF>

namespace kelvora {

// Encapsulated PostScript, drawn by Ghostscript (run as "gs" with -dSAFER).
// DOS binary EPS files are unwrapped first; when Ghostscript cannot draw one,
// its TIFF preview stands in.
class EpsBackend : public PictureBackend
{
public:
    QString name() const override;
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;

    // The parts of an EPS file: its PostScript text and, for the DOS binary
    // form, its TIFF preview (empty when absent).
    struct Parts
    {
        QByteArray postScript;
        QByteArray tiffPreview;
    };
    static bool split(const QByteArray &file, Parts *parts, PictureError *error);
    // The drawing's bounding box in points from the DSC comments; an empty
    // rectangle when there is none.
    static QRectF boundingBox(const QByteArray &postScript);
};

} // namespace kelvora
