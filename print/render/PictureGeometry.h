// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShadowCorner.h"

#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace kelvora {

// Effect flags of a picture cell.
enum PictureEffect : int
{
    EffectCircle = 1,
    EffectEllipse = 2,
    EffectRoundRect = 4,
    EffectRectangle = 8,
    EffectHugPicture = 32, // frame and shadow follow the fitted picture
    EffectShadow = 64,
    EffectFrame = 512,
};

// Rotation codes of a picture cell; a negative code is a user angle of -code degrees.
enum PictureRotation : int
{
    RotateNone = 0,
    Rotate90 = 1,
    RotateAuto = 2,
    Rotate270 = 3,
    Rotate180 = 4,
};

// Where the parts of one picture cell go, all in the drawing unit.
struct PictureGeometry
{
    QRectF area;    // P: room for picture and frame (the cell less the shadow's room)
    QRectF inner;   // I: room for the picture inside the frame
    QRectF picture; // Q: the fitted picture
    QRectF frame;   // F
    QRectF shadow;  // S
};

namespace PictureLayout {

// The angle in degrees that a rotation code turns a picture of the given
// aspect (width / height) in a cell of the given aspect; 0 for none.
int RotationAngle(int rotation, double cellAspect, double pictureAspect);

// Width / height of a picture of the given size after turning it by angle
// degrees (the bounding box of the turned picture).
double TurnedAspect(const QSize &size, double angle);

// Places picture, frame and shadow in the cell. shadow and frame are the
// extents in the cell's unit; pictureAspect is width / height after rotation.
PictureGeometry Fit(const QRectF &cell, int effects, double pictureAspect, double frame,
                    double shadow, ShadowCorner shadowDirection);

// Nearest whole pixel, halves to even.
int RoundPixel(double value);

// The shape region of a rectangle already converted to device pixels
// (unrounded); empty when no shape bit is set.
QPainterPath ShapeRegion(int effects, double left, double top, double width, double height);

// The rounded pixel rectangle that ShapeRegion starts from.
QRect PixelRect(double left, double top, double width, double height);

} // namespace PictureLayout
} // namespace kelvora
