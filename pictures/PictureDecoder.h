// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace kelvora {

// Each window's hidden decoder ("ImgM"): holds one picture and describes it.
class PictureDecoder
{
public:
    PictureDecoder();
    ~PictureDecoder();

    // Decodes a file (full size when maxSize is empty, else fitting inside it).
    // On failure the decoder is empty and error() describes why.
    bool load(const QString &path, QSize maxSize = {});
    // Takes a picture loaded elsewhere (the system loader's icon on white).
    // Colours follow the picture's format; resolutions become 0.
    void setPicture(const QImage &image);
    // Takes a picture together with what its file said about it.
    void setDecoded(DecodedPicture picture);
    const DecodedPicture &decoded() const { return m_picture; }
    QImage picture() const { return m_picture.image; }

    int width() const { return m_picture.image.width(); }
    int height() const { return m_picture.image.height(); }
    // The file's own size before any reduction (equals width/height after
    // setPicture or a full-size load).
    QSize sourceSize() const { return m_picture.sourceSize; }
    // Indexed pictures: their palette size; others 2^(colour bits), alpha left
    // out (16777216 for 24-bit colour).
    qint64 colorCount() const { return m_picture.colors; }
    int dpiX() const { return m_picture.dpiX; }
    int dpiY() const { return m_picture.dpiY; }
    QString error() const { return m_error; }

    // Turns the picture by hundredths of a degree (counter-clockwise for
    // positive angles), filling the uncovered corners with fill.
    void rotate(int hundredthsOfDegree, const QColor &fill);
    // Lets go of the picture (the callers' "write empty text").
    void release();

private:
    DecodedPicture m_picture;
    QString m_error;
};

// Loads any picture file into the decoder: icons and cursors through the
// system loader on a white background, every other file through the decoder
// first and the system loader as fall-back. Returns false with a readable
// description in *error when nothing could read the file.
bool LoadPictureFile(PictureDecoder &decoder, const QString &path, QString *error = nullptr,
                     QSize maxSize = {});

// Convenience for thumbnails, previews and printing: the picture reduced to
// fit inside maxSize (aspect kept; empty maxSize: full size), EXIF
// orientation applied, by the same route as LoadPictureFile. Raster pictures
// are never enlarged; drawings (EPS, metafiles, DXF) are drawn at the size
// that fits. Needs no decoder object and may be called from any thread; the
// error text is in the result's error member.
DecodedPicture LoadPictureScaled(const QString &path, QSize maxSize);

// The resource bitmap shown in place of a picture that cannot be loaded (73 x 80).
QImage FileErrorPicture();

} // namespace kelvora
