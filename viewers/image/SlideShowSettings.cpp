// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlideShowSettings.h"

#include "FittedPicture.h"
#include "SettingsStore.h"
#include "ValueText.h"

#include <algorithm>
#include <cmath>
#include <mutex>

// Registers the imageviewer resource file once per process, even when several threads ask at once;
// it sits outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitSlideShowResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(imageviewer); });
}

namespace kelvora {
namespace {

const QString Section = QStringLiteral("AlbumSlideShow");
const QString TimerKey = QStringLiteral("AutoShowTimer");
const QString LoopKey = QStringLiteral("AutoShowLoop");
const QString ResizeKey = QStringLiteral("AutoResize");
const QString KeepLastKey = QStringLiteral("KeepLast");

} // namespace

SlideShowSettings SlideShowSettings::Read()
{
    SlideShowSettings s;
    s.seconds = ReadRealSetting(Section, TimerKey, 4);
    s.loop = ReadBoolSetting(Section, LoopKey, false);
    // Camera photos are larger than screens: a new user sees them whole.
    s.autoResize = ReadBoolSetting(Section, ResizeKey, true);
    s.keepLast = ReadBoolSetting(Section, KeepLastKey, false);
    return s;
}

// Returns the raw stored text rather than a number, so it can be shown back in the user's own
// format and read with LeadingNumber.
QString SlideShowSettings::StoredIntervalText()
{
    return ReadSetting(AppName, Section, TimerKey, QStringLiteral("4"));
}

void SlideShowSettings::Write() const
{
    WriteRealSetting(Section, TimerKey, seconds);
    WriteBoolSetting(Section, LoopKey, loop);
    WriteBoolSetting(Section, ResizeKey, autoResize);
    WriteBoolSetting(Section, KeepLastKey, keepLast);
}

int SlideShowSettings::intervalMs() const
{
    // A value edited into the store by hand must not overflow the timer.
    if (!(seconds > 0))
        return 0;
    // The check above is written !(seconds > 0), so NaN and negative values also give 0. Then 1.5
    // s gives 1500 ms, and 100 s is capped to 65.535 s, which is 65535 ms.
    return int(std::lround(std::min(seconds, SlideShowInterval::MaximumSeconds) * 1000));
}

namespace SlideShowInterval {

double LeadingNumber(const QString &text)
{
    // Skips leading spaces and one sign, then reads ASCII digits only, so " 1,5s" gives 1.5, "-.5"
    // gives -0.5, "1e3" gives 1, and "abc" or a lone "+" gives 0.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    bool digits = false;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        digits = true;
    }
    // The stored text is in the user's number format, so a comma-decimal
    // locale gives "1,5": both marks are decimal points here, an interval
    // never needs a thousands separator.
    if (i < text.size() && (text.at(i) == u'.' || text.at(i) == u',')) {
        ++i;
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    QString number = text.mid(start, i - start);
    number.replace(u',', u'.');
    return number.toDouble();
}

bool IsAccepted(double seconds)
{
    // 0 means never advance; anything else must be at least one millisecond, so 0.0005 and every
    // negative value are refused.
    return seconds == 0 || (seconds >= 0.001 && seconds <= MaximumSeconds);
}

} // namespace SlideShowInterval

QRectF SlideRect(QSize windowSize, QSize pixelSize, double ratio, bool autoResize)
{
    if (autoResize)
        return FittedRect(QSizeF(windowSize), ratio);
    // Without autoResize the picture keeps its pixel size and is centred; when it is larger than
    // the window the offset goes negative, e.g. 3000 wide on 1920 gives x = -540.
    const double w = std::max(1, pixelSize.width());
    const double h = std::max(1, pixelSize.height());
    return {(windowSize.width() - w) / 2, (windowSize.height() - h) / 2, w, h};
}

Slide MakeSlide(const DecodedPicture &picture, QSize windowSize, bool autoResize)
{
    Slide slide;
    if (!picture.ok()) {
        slide.image = BlackPicture();
        const double ratio = double(slide.image.width()) / std::max(1, slide.image.height());
        slide.target = SlideRect(windowSize, QSize(0, 0), ratio, autoResize);
        return slide;
    }
    // Placed by the file's own size when the decoder reports one, else by the decoded image's
    // size.
    const QSize pixels = picture.sourceSize.isValid() ? picture.sourceSize : picture.image.size();
    const double ratio = double(pixels.width()) / std::max(1, pixels.height());
    slide.target = SlideRect(windowSize, pixels, ratio, autoResize);
    slide.image = picture.image;

    // A picture larger than the screen is cut off: keep only what shows.
    const QRectF window(QPointF(0, 0), QSizeF(windowSize));
    const QRectF shown = slide.target.intersected(window);
    if (shown.isEmpty() || shown == slide.target)
        return slide;
    // Decoded pixels per window unit. E.g. a 4000-pixel image on a 3000-wide target at x = -540
    // gives sx 1.333, so the visible 0 to 1920 maps to pixels 720 to 3280.
    const double sx = picture.image.width() / slide.target.width();
    const double sy = picture.image.height() / slide.target.height();
    const QRectF piece((shown.x() - slide.target.x()) * sx, (shown.y() - slide.target.y()) * sy,
                       shown.width() * sx, shown.height() * sy);
    // Rounded outwards to whole pixels, then clipped to the image so the copy never asks for
    // pixels it lacks.
    const QRect pixelsKept = piece.toAlignedRect().intersected(picture.image.rect());
    slide.image = picture.image.copy(pixelsKept);
    // The kept pixels' own place, so rounding outwards does not shift them.
    slide.target =
        QRectF(slide.target.x() + pixelsKept.x() / sx, slide.target.y() + pixelsKept.y() / sy,
               pixelsKept.width() / sx, pixelsKept.height() / sy);
    return slide;
}

QImage BlackPicture()
{
    // The resource file must be registered before the path below can be found.
    InitSlideShowResources();
    return QImage(QStringLiteral(":/kelvora/viewers/BLACK.xpm"));
}

} // namespace kelvora
