// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureGeometry.h"

#include "ItemRotation.h"

#include <cmath>

namespace kelvora::PictureLayout {

// Both aspects are width / height, so a value above 1 is landscape and below 1 is portrait.
int RotationAngle(const ItemRotation &rotation, double cellAspect, double pictureAspect)
{
    switch (rotation.kind) {
    // The added 360 lifts the negative remainder that % gives in C++: -90 gives (-90 + 360) % 360
    // = 270, and 450 gives 90.
    case RotationKind::UserAngle:
        // A whole number of turns more changes nothing, and keeps the angle
        // small enough for the decoder's hundredths of a degree.
        return static_cast<int>((rotation.userDegrees % 360 + 360) % 360);
    // A cell of aspect 1.5 with a picture of 0.75 turns by 90; an aspect of exactly 1 on either
    // side gives 0.
    case RotationKind::Auto:
        // Only a clear difference of orientation turns a picture; squares never do.
        return ((cellAspect > 1 && pictureAspect < 1) || (cellAspect < 1 && pictureAspect > 1)) ? 90
                                                                                                : 0;
    case RotationKind::Rotate90:
        return 90;
    case RotationKind::RotateMinus90:
        // A quarter turn the other way is given as 270 to keep the result within 0 .. 359.
        return 270;
    case RotationKind::Rotate180:
        return 180;
    default:
        return 0;
    }
}

// The turned box is w|cos| + h|sin| wide and w|sin| + h|cos| high: 400 x 300 turned by 90 gives
// 300 / 400 = 0.75, and by 45 gives 1; an empty size gives 0.
double TurnedAspect(const QSize &size, double angle)
{
    const double radians = angle * M_PI / 180.0;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const double w = size.width() * c + size.height() * s;
    const double h = size.width() * s + size.height() * c;
    return h > 0 ? w / h : 0;
}

PictureGeometry Fit(const QRectF &cell, PictureEffectFlags effects, double pictureAspect,
                    double frame, double shadow, ShadowCorner shadowDirection)
{
    PictureGeometry g;
    // With a bit unset its extent is 0, so the steps below need no further test of the flags.
    const double es = effects.testFlag(PictureEffect::Shadow) ? shadow : 0;
    const double ef = effects.testFlag(PictureEffect::Frame) ? frame : 0;

    // The shadow's room is taken from the side it falls on.
    double px = cell.x();
    double py = cell.y();
    // The default direction (lower right) keeps the cell's origin, and the shadow's room then
    // comes off the right and bottom.
    if (es != 0) {
        switch (shadowDirection) {
        case ShadowCorner::UpperLeft:
            px += es;
            py += es;
            break;
        case ShadowCorner::UpperRight:
            py += es;
            break;
        case ShadowCorner::LowerLeft:
            px += es;
            break;
        default:
            break;
        }
    }
    // Cell (0, 0, 100, 80) with a shadow of 5 to the upper left gives area (5, 5, 95, 75).
    g.area = QRectF(px, py, cell.width() - es, cell.height() - es);
    g.inner = g.area.adjusted(ef, ef, -ef, -ef);

    double qw = g.inner.width();
    double qh = g.inner.height();
    // The aspects are compared as floats, so two that agree to float precision take the else
    // branch.
    const float innerAspect =
        g.inner.height() != 0 ? float(g.inner.width() / g.inner.height()) : 0.0f;
    // Inner 90 x 60 (1.5) with a square picture gives 60 x 60, centred 15 in from the left; an
    // aspect of 0 or below fills inner as it is.
    if (pictureAspect > 0) {
        if (innerAspect > float(pictureAspect))
            qw = qh * pictureAspect;
        else
            qh = qw / pictureAspect;
    }
    if (qw <= 0 || qh <= 0)
        g.picture = QRectF(g.inner.center(), QSizeF(0, 0)); // frame wider than the cell
    else
        g.picture = QRectF(g.inner.x() + (g.inner.width() - qw) / 2,
                           g.inner.y() + (g.inner.height() - qh) / 2, qw, qh);

    // With HugPicture the frame lies ef outside the fitted picture; otherwise it is the whole
    // area.
    if (effects.testFlag(PictureEffect::HugPicture))
        g.frame = g.picture.adjusted(-ef, -ef, ef, ef);
    else
        g.frame = g.area;

    // The shadow moves the frame toward its corner, into the room taken from that side above.
    const double s = effects.testFlag(PictureEffect::Shadow) ? shadow : 0;
    switch (shadowDirection) {
    case ShadowCorner::UpperLeft:
        g.shadow = g.frame.translated(-s, -s);
        break;
    case ShadowCorner::UpperRight:
        g.shadow = g.frame.translated(s, -s);
        break;
    case ShadowCorner::LowerLeft:
        g.shadow = g.frame.translated(-s, s);
        break;
    default:
        g.shadow = g.frame.translated(s, s);
        break;
    }
    return g;
}

int RoundPixel(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// A length that is there never rounds away: a picture far wider than it is
// high still prints as a line one pixel thin.
int RoundExtent(double value)
{
    // 0.4 gives 1, while 0 and negative values stay as RoundPixel gives them.
    const int rounded = RoundPixel(value);
    return rounded == 0 && value > 0 ? 1 : rounded;
}

// Width and height are rounded apart from the edges, so the right edge is the rounded left plus
// the rounded width.
QRect PixelRect(double left, double top, double width, double height)
{
    const int l = RoundPixel(left);
    const int t = RoundPixel(top);
    return QRect(l, t, RoundExtent(width), RoundExtent(height));
}

QPainterPath ShapeRegion(PictureEffectFlags effects, double left, double top, double width,
                         double height)
{
    const QRect r = PixelRect(left, top, width, height);
    int l = r.x();
    int t = r.y();
    int w = r.width();
    int h = r.height();
    int right = l + w;
    int bottom = t + h;
    QPainterPath path;
    // Only one shape is drawn, tested in the order circle, ellipse, round rectangle, rectangle.
    if (effects.testFlag(PictureEffect::Circle)) {
        // The circle is the square on the shorter side, centred: 100 x 60 gives an inset of 20
        // each side and a 60 x 60 circle.
        if (h < w) {
            const double inset = (w - h) / 2.0;
            l = RoundPixel(l + inset);
            right = RoundPixel(right - inset);
        } else {
            const double inset = (h - w) / 2.0;
            t = RoundPixel(t + inset);
            bottom = RoundPixel(bottom - inset);
        }
        path.addEllipse(QRectF(l, t, right - l, bottom - t));
    } else if (effects.testFlag(PictureEffect::Ellipse)) {
        path.addEllipse(QRectF(l, t, w, h));
    } else if (effects.testFlag(PictureEffect::RoundRect)) {
        // The corner is an ellipse of a tenth of each side.
        const int ew = RoundPixel(0.1 * w);
        const int eh = RoundPixel(0.1 * h);
        path.addRoundedRect(QRectF(l, t, w, h), ew / 2.0, eh / 2.0, Qt::AbsoluteSize);
    } else if (effects.testFlag(PictureEffect::Rectangle)) {
        path.addRect(QRectF(l, t, w, h));
    }
    return path;
}

} // namespace kelvora::PictureLayout
