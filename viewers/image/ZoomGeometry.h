// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringList>

namespace kelvora {

// The image viewer's arithmetic, kept free of widgets so it can be checked
// with plain numbers.
namespace ZoomGeometry {

// Every scroll bar of the viewer runs from 0 to this.
inline constexpr int ScrollMaximum = 1000;

// The zoom menu's captions, largest first; the factor is the leading number / 100.
QStringList ZoomCaptions();
double ZoomFactor(const QString &caption);
// The item chosen when a picture is opened ("100%").
inline constexpr int DefaultZoomItem = 2;

// A picture's size on this screen: its stored physical size turned into
// screen pixels through the screen's logical DPI. A picture that states no
// resolution is shown pixel for pixel.
QSizeF ScreenSize(QSize pixels, int dpiX, int dpiY, double screenDpiX, double screenDpiY);

// The canvas of a zoom: factor times the picture's screen size, at least 1 x 1.
QSize CanvasSize(QSizeF screenSize, double factor);

// Canvas units per scroll-bar unit: the whole bar moves the canvas by the
// difference between canvas and viewport.
double ScrollStep(int canvasExtent, int viewportExtent);

// Which scroll bars a canvas needs in an area of `area` with no bars, given
// the room each bar takes (`bars`: the vertical bar's width, the horizontal
// bar's height). A bar that comes takes room from the other direction, so
// it may bring the other bar along.
struct NeededBars
{
    bool horizontal = false;
    bool vertical = false;
};
NeededBars BarsNeeded(QSize canvas, QSize area, QSize bars);

// Where the canvas starts inside the viewport when it has been moved by
// `travel` viewport pixels (a scroll-bar value times its step). A canvas
// larger than the viewport moves up or left until its far edge meets the
// viewport's; a smaller one stays centred, as a photo on a table would.
double CanvasOffset(double travel, int canvasExtent, int viewportExtent);

// "Fit to Window": the whole picture of `source` pixels inside the viewport,
// never enlarged beyond one picture pixel per screen pixel (devicePixelRatio
// screen pixels per viewport unit).
QSize FitCanvas(QSize source, QSize viewport, double devicePixelRatio);
// "Actual Pixels": one picture pixel on one screen pixel.
QSize ActualPixelsCanvas(QSize source, double devicePixelRatio);
// The next zoom of the +/- keys and the wheel, as viewport units per picture
// pixel, from `scale` in `direction` (+1 larger, -1 smaller): the nearest
// step of a fixed ladder (1/20 to 16) beyond it, so pressing + then - comes
// back to the same step. At either end the scale stays.
double NextScale(double scale, int direction);

// How many pixels the canvas needs decoded: the canvas size, but never more
// than the file holds (beyond that the pixels are only enlarged on screen).
QSize DecodeSize(QSize canvas, QSize source);

// Whether a decoded picture of size `have` serves a canvas needing `need`:
// not visibly coarser, and not so much larger that drawing it wastes memory
// and blurs by aliasing.
bool DecodeServes(QSize have, QSize need);

// The part of a decoded picture that lands in the visible rectangle `visible`
// (canvas coordinates) when the picture of size `decoded` is stretched over
// a canvas of size `canvas`.
QRectF SourceRect(QRectF visible, QSize canvas, QSize decoded);

} // namespace ZoomGeometry
} // namespace kelvora
