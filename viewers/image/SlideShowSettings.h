// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace kelvora {

// The slide show's options (settings section "AlbumSlideShow").
struct SlideShowSettings
{
    double seconds = 4;     // "AutoShowTimer": seconds per picture
    bool loop = false;      // "AutoShowLoop"
    bool autoResize = true; // "AutoResize": fit pictures to the screen
    bool keepLast = false;  // "KeepLast"

    static SlideShowSettings Read();
    // The interval text as stored (the user's number format), "4" when unset.
    static QString StoredIntervalText();
    void Write() const;
    // The timer interval: whole milliseconds, 0 for a show that never advances.
    int intervalMs() const;
};

namespace SlideShowInterval {
// The longest interval the timer takes, in seconds.
inline constexpr double MaximumSeconds = 65.535;
// The number at the start of text, read with "." or "," as the decimal point
// whatever the user's number format; 0 when it does not begin with one.
double LeadingNumber(const QString &text);
// Whether the timer can keep this many seconds: 0 (never advance) or from
// one millisecond to MaximumSeconds.
bool IsAccepted(double seconds);
} // namespace SlideShowInterval

// One picture ready for the screen: what to draw and where (window
// coordinates; it may reach past the edges, which then cut it off evenly).
struct Slide
{
    QImage image;
    QRectF target;
    // For a picture that could not be read: "<file>: <reason>", shown with it.
    QString problem;
};

// Where a picture of pixelSize (its width-to-height ratio given apart, as the
// stand-in picture has none of its own) goes on a window of windowSize:
// filling it one way with autoResize, else at its own size; centred, never
// thinner than one pixel.
QRectF SlideRect(QSize windowSize, QSize pixelSize, double ratio, bool autoResize);

// Turns a decoded picture into a slide for the window, keeping only the part
// that will be seen. A picture that could not be read becomes "BLACK".
Slide MakeSlide(const DecodedPicture &picture, QSize windowSize, bool autoResize);

// The 10 x 10 black picture shown in place of one that cannot be read.
QImage BlackPicture();

} // namespace kelvora
