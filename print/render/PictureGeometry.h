// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShadowCorner.h"

#include <QFlags>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace kelvora {

struct ItemRotation;

// Effect flags of a picture cell.
enum class PictureEffect : int
{
    Circle = 1,
    Ellipse = 2,
    RoundRect = 4,
    Rectangle = 8,
    HugPicture = 32, // frame and shadow follow the fitted picture
    Shadow = 64,
    Frame = 512,
};
Q_DECLARE_FLAGS(PictureEffectFlags, PictureEffect)
Q_DECLARE_OPERATORS_FOR_FLAGS(PictureEffectFlags)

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

// The angle in degrees, 0 .. 359, that a rotation turns a picture of the given
// aspect (width / height) in a cell of the given aspect; 0 for none.
int RotationAngle(const ItemRotation &rotation, double cellAspect, double pictureAspect);

// Width / height of a picture of the given size after turning it by angle
// degrees (the bounding box of the turned picture).
double TurnedAspect(const QSize &size, double angle);

// Places picture, frame and shadow in the cell. shadow and frame are the
// extents in the cell's unit; pictureAspect is width / height after rotation.
PictureGeometry Fit(const QRectF &cell, PictureEffectFlags effects, double pictureAspect,
                    double frame, double shadow, ShadowCorner shadowDirection);

// Nearest whole pixel, halves to even.
int RoundPixel(double value);

// The shape region of a rectangle already converted to device pixels
// (unrounded); empty when no shape bit is set.
QPainterPath ShapeRegion(PictureEffectFlags effects, double left, double top, double width,
                         double height);

// The rounded pixel rectangle that ShapeRegion starts from.
QRect PixelRect(double left, double top, double width, double height);

} // namespace PictureLayout
} // namespace kelvora
