// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ItemRotation.h"
#include "PictureGeometry.h"
#include "Units.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace kelvora {

// What one picture cell needs, as plain values so that any thread can turn it
// into pixels. Lengths are in the drawing unit.
struct PictureRequest
{
    QString path; // the file, or empty when image is given
    QImage image; // an already decoded picture
    QRectF cell;  // the cell, margin applied, zoom not applied
    PictureEffectFlags effects;
    ItemRotation rotation;
    double frame = 0;  // frame extent
    double shadow = 0; // shadow extent
    ShadowCorner shadowDirection = ShadowCorner::LowerRight;
    double zoom = 1;
    Unit unit = Unit::Inch; // the drawing unit
    double dpiX = 96;       // the target's resolution
    double dpiY = 96;
    bool encodeJpeg = false; // the target embeds JPEG data as it is (a PDF)
    // A view on screen: the file's own EXIF thumbnail will do when it covers
    // the cell. Never for paper, which gets the picture itself.
    bool thumbnailWillDo = false;

    bool operator==(const PictureRequest &other) const;

    // The cell's size in device pixels at the zoom.
    QSizeF cellPixels() const;
    // The largest picture the cell can show after any rotation: the decoder
    // needs no more pixels than this.
    QSize decodeBox() const;
    // A rectangle in the drawing unit, zoomed, in device pixels (unrounded),
    // computed exactly as the target computes it.
    QRectF toPixels(const QRectF &rect) const;
};

struct PreparedPicture
{
    bool ok = false;
    QString error;            // why the picture could not be loaded
    QImage image;             // turned, and no larger than the pixels it covers;
                              // null when jpeg holds it
    QByteArray jpeg;          // the picture encoded, when the request asked for it
    QSize pixelSize;          // the picture's size in pixels
    PictureGeometry geometry; // in the drawing unit, zoom not applied
    QSize sourceSize;         // the file's own size
    double ppi = 0;           // the file's pixels per printed inch (PrintResolution)
    bool damaged = false;     // only part of the picture could be read
};

// Loads, turns and fits one picture, and encodes it when asked. Safe to run
// on a worker thread.
PreparedPicture PreparePicture(const PictureRequest &request);

} // namespace kelvora
