// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the image viewer and the slide show, and the recent list.
#include "RecentImages.h"
#include "SettingsStore.h"
#include "SlideShowSettings.h"
#include "ZoomGeometry.h"

#include <QtTest>

using namespace kelvora;
using namespace kelvora::ZoomGeometry;

// Qt test class for the viewer's zoom and scroll arithmetic, the slide show's placement and
// interval handling, and the recent-image list. Each slot ending in _data supplies named rows, and
// QtTest runs the slot of the same name once per row.
class TestViewerGeometry : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each one starts with the ImageViewer
    // settings section empty. This is why the recent-list tests can expect a list holding only
    // what they add. The AlbumSlideShow section is not cleared here, so the interval test sets or
    // removes its key itself in every row.
    void init() { RemoveSection(AppName, QStringLiteral("ImageViewer")); }

    void zoomFactors()
    {
        QList<double> factors;
        // Reading the factor back from each caption checks that captions and factors stay in the
        // same order, largest zoom first.
        for (const QString &caption : ZoomCaptions())
            factors.append(ZoomFactor(caption));
        QCOMPARE(factors, (QList<double>{4.0, 2.0, 1.0, 0.75, 0.5, 0.25}));
        // With the factors above, DefaultZoomItem must be index 2, the 1.0 entry.
        QCOMPARE(ZoomCaptions().at(DefaultZoomItem), QStringLiteral("100%"));
    }

    void screenSize_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<QSizeF>("expected");
        // The picture's resolution is mapped onto a 96 dpi screen, and a zero resolution means
        // that axis is taken pixel for pixel.
        QTest::newRow("no resolution: pixel for pixel")
            << QSize(300, 200) << 0 << 0 << QSizeF(300, 200);
        QTest::newRow("same as screen") << QSize(300, 200) << 96 << 96 << QSizeF(300, 200);
        // For example, 6000 px at 72 dpi gives 6000 * 96 / 72 = 8000, and 4000 px gives 16000 / 3,
        // about 5333.33. At 300 dpi, 3000 * 96 / 300 = 960.
        QTest::newRow("72 dpi grows") << QSize(6000, 4000) << 72 << 72 << QSizeF(8000, 16000.0 / 3);
        QTest::newRow("300 dpi shrinks") << QSize(3000, 1500) << 300 << 300 << QSizeF(960, 480);
        QTest::newRow("axes apart") << QSize(100, 100) << 192 << 48 << QSizeF(50, 200);
        // Each axis is handled on its own: 100 * 96 / 192 = 50 across, while the unknown vertical
        // resolution leaves 100.
        QTest::newRow("one axis unknown") << QSize(100, 100) << 192 << 0 << QSizeF(50, 100);
    }
    void screenSize()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(QSizeF, expected);
        const QSizeF got = ScreenSize(pixels, dpiX, dpiY, 96, 96);
        // The comparison uses a tolerance because results such as 16000 / 3 are not exact in
        // double. On failure the message prints the size actually returned.
        QVERIFY2(qAbs(got.width() - expected.width()) < 1e-9 &&
                     qAbs(got.height() - expected.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }

    void canvasSize()
    {
        // The canvas is the screen size times the zoom, made whole.
        QCOMPARE(CanvasSize(QSizeF(300, 200), 2.0), QSize(600, 400));
        // 301 * 0.75 = 225.75 becomes 226 and 199 * 0.75 = 149.25 becomes 149, so each side goes
        // to the nearest integer.
        QCOMPARE(CanvasSize(QSizeF(301, 199), 0.75), QSize(226, 149));
        // Never vanishes, however small the picture and the zoom.
        QCOMPARE(CanvasSize(QSizeF(2, 1), 0.25), QSize(1, 1));
    }

    // The whole bar moves a larger canvas by exactly the difference between
    // canvas and viewport; a smaller canvas stays centred whatever the bar says.
    void scrollTravel_data()
    {
        QTest::addColumn<int>("canvas");
        QTest::addColumn<int>("viewport");
        QTest::addColumn<double>("atStart");
        QTest::addColumn<double>("atEnd");
        QTest::newRow("larger canvas") << 2400 << 1000 << 0.0 << -1400.0;
        QTest::newRow("smaller canvas, centred") << 300 << 1000 << 350.0 << 350.0;
        QTest::newRow("equal") << 800 << 800 << 0.0 << 0.0;
    }
    void scrollTravel()
    {
        QFETCH(int, canvas);
        QFETCH(int, viewport);
        QFETCH(double, atStart);
        QFETCH(double, atEnd);
        // Moving the bar from 0 to ScrollMaximum * step must span the whole overflow. For 2400 in
        // 1000 that is 0 to -1400. For 300 in 1000 both ends stay at (1000 - 300) / 2 = 350.
        const double step = ScrollStep(canvas, viewport);
        QCOMPARE(CanvasOffset(0, canvas, viewport), atStart);
        QCOMPARE(CanvasOffset(ScrollMaximum * step, canvas, viewport), atEnd);
    }

    // In a 1000 x 800 area with bars 15 wide: a bar only where the canvas
    // overflows, counting the room the other bar takes.
    void barsNeeded_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("fits") << QSize(600, 400) << false << false;
        // A canvas equal to the area does not overflow, so no bar is shown.
        QTest::newRow("fills exactly") << QSize(1000, 800) << false << false;
        QTest::newRow("wider") << QSize(1400, 500) << true << false;
        QTest::newRow("taller") << QSize(700, 1200) << false << true;
        QTest::newRow("both") << QSize(2000, 1600) << true << true;
        // 1400 is wider than 1000, so a horizontal bar appears and leaves 800 - 15 = 785 of
        // height. The canvas height of 790 is more than 785, so a vertical bar is needed too.
        QTest::newRow("wider, then too tall for what is left") << QSize(1400, 790) << true << true;
        // Here the vertical bar comes first and leaves 1000 - 15 = 985 of width. The canvas width
        // of 990 is more than 985, so a horizontal bar is needed as well.
        QTest::newRow("taller, then too wide for what is left") << QSize(990, 1200) << true << true;
        // A height of exactly 785 still fits under the horizontal bar.
        QTest::newRow("wider, still room below the bar") << QSize(1400, 785) << true << false;
    }
    void barsNeeded()
    {
        QFETCH(QSize, canvas);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        const NeededBars bars = BarsNeeded(canvas, QSize(1000, 800), QSize(15, 15));
        QCOMPARE(bars.horizontal, horizontal);
        QCOMPARE(bars.vertical, vertical);
    }

    void fitAndActualPixels_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("viewport");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<QSize>("actual");
        // Fit uses the smaller of the two scales, min(1200 / 6000, 900 / 4000) = 0.2, so 6000 x
        // 4000 becomes 1200 x 800. Actual pixels keep the file's size.
        QTest::newRow("camera photo, wide window") << QSize(6000, 4000) << QSize(1200, 900) << 1.0
                                                   << QSize(1200, 800) << QSize(6000, 4000);
        // min(1200 / 3000, 800 / 4000) = 0.2, so the height limits the fit to 600 x 800.
        QTest::newRow("tall photo")
            << QSize(3000, 4000) << QSize(1200, 800) << 1.0 << QSize(600, 800) << QSize(3000, 4000);
        QTest::newRow("smaller than the window is never enlarged")
            << QSize(300, 200) << QSize(1200, 800) << 1.0 << QSize(300, 200) << QSize(300, 200);
        // The device pixel ratio divides both results: 300 x 200 at ratio 2.0 becomes 150 x 100.
        // One image pixel then lands on one physical screen pixel.
        QTest::newRow("high-density screen: one pixel per screen pixel")
            << QSize(300, 200) << QSize(1200, 800) << 2.0 << QSize(150, 100) << QSize(150, 100);
    }
    void fitAndActualPixels()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, viewport);
        QFETCH(double, ratio);
        QFETCH(QSize, fit);
        QFETCH(QSize, actual);
        QCOMPARE(FitCanvas(source, viewport, ratio), fit);
        QCOMPARE(ActualPixelsCanvas(source, ratio), actual);
    }

    void zoomLadder_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("next");
        // A scale that lies between steps moves to the next step in the given direction, for
        // example 0.2 moves up to 0.25.
        QTest::newRow("fitted photo, +") << 0.2 << 1 << 0.25;
        QTest::newRow("on a step, +") << 0.25 << 1 << 1.0 / 3;
        QTest::newRow("on a step, -") << 1.0 / 3 << -1 << 0.25;
        QTest::newRow("actual pixels, +") << 1.0 << 1 << 1.5;
        // 16 and 0.05 are the ends of the ladder, and a step past an end returns the scale
        // unchanged.
        QTest::newRow("largest stays") << 16.0 << 1 << 16.0;
        QTest::newRow("smallest stays") << 0.05 << -1 << 0.05;
        // A scale below the smallest step is also left unchanged when zooming out.
        QTest::newRow("below the ladder stays") << 0.01 << -1 << 0.01;
    }
    void zoomLadder()
    {
        QFETCH(double, scale);
        QFETCH(int, direction);
        QFETCH(double, next);
        // QCOMPARE on doubles is fuzzy, so 1.0 / 3 matches a step computed in another way.
        QCOMPARE(NextScale(scale, direction), next);
    }

    void decodeSize_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("expected");
        // The decode is the canvas size capped at the file size. A 400 % canvas never asks for
        // more pixels than the file holds.
        QTest::newRow("400 % needs the file's pixels, no more")
            << QSize(24000, 16000) << QSize(6000, 4000) << QSize(6000, 4000);
        QTest::newRow("25 % needs a quarter")
            << QSize(1500, 1000) << QSize(6000, 4000) << QSize(1500, 1000);
        QTest::newRow("exactly the file") << QSize(600, 400) << QSize(600, 400) << QSize(600, 400);
    }
    void decodeSize()
    {
        QFETCH(QSize, canvas);
        QFETCH(QSize, source);
        QFETCH(QSize, expected);
        QCOMPARE(DecodeSize(canvas, source), expected);
    }

    void decodeServes_data()
    {
        QTest::addColumn<QSize>("have");
        QTest::addColumn<QSize>("need");
        QTest::addColumn<bool>("serves");
        QTest::newRow("same") << QSize(1500, 1000) << QSize(1500, 1000) << true;
        // A decode one pixel short on either side still counts as serving the need.
        QTest::newRow("fitted one side short") << QSize(1499, 1000) << QSize(1500, 1001) << true;
        QTest::newRow("screen-sized preview for full size")
            << QSize(1600, 1067) << QSize(6000, 4000) << false;
        // A decode larger than needed does not serve either, so a smaller one is made for the
        // lower zoom.
        QTest::newRow("full size for 25 %") << QSize(6000, 4000) << QSize(1500, 1000) << false;
        // An empty QSize means nothing has been decoded yet, so nothing is served.
        QTest::newRow("nothing yet") << QSize() << QSize(10, 10) << false;
    }
    void decodeServes()
    {
        QFETCH(QSize, have);
        QFETCH(QSize, need);
        QFETCH(bool, serves);
        QCOMPARE(DecodeServes(have, need), serves);
    }

    void sourceRect()
    {
        // At 400 % of a full-size decode, a 1000 x 800 view covers a quarter
        // of that in file pixels.
        const QRectF got =
            SourceRect(QRectF(4000, 2000, 1000, 800), QSize(24000, 16000), QSize(6000, 4000));
        // The canvas is 24000 / 6000 = 4 times the file. Dividing the view rect 4000, 2000, 1000,
        // 800 by 4 gives 1000, 500, 250, 200.
        QCOMPARE(got, QRectF(1000, 500, 250, 200));
    }

    void slideRect_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("autoResize");
        QTest::addColumn<QRectF>("expected");
        // Picture ratio 2 fills the width: 1024 x 512, centred at y = (768 - 512) / 2 = 128.
        QTest::newRow("wide picture fitted")
            << QSize(1024, 768) << QSize(200, 100) << true << QRectF(0, 128, 1024, 512);
        // Ratio 0.5 fills the height: 384 x 768, centred at x = (1024 - 384) / 2 = 320.
        QTest::newRow("tall picture fitted")
            << QSize(1024, 768) << QSize(100, 200) << true << QRectF(320, 0, 384, 768);
        QTest::newRow("large photo shrunk") << QSize(1024, 768) << QSize(6000, 4000) << true
                                            << QRectF(0, (768 - 1024 / 1.5) / 2, 1024, 1024 / 1.5);
        // Without auto resize, the picture keeps its size and is centred: x = (1024 - 200) / 2 =
        // 412 and y = (768 - 100) / 2 = 334.
        QTest::newRow("own size, centred")
            << QSize(1024, 768) << QSize(200, 100) << false << QRectF(412, 334, 200, 100);
        // A picture larger than the window gets negative offsets, (1024 - 2024) / 2 = -500, so
        // equal parts hang off each side.
        QTest::newRow("own size, cut off evenly")
            << QSize(1024, 768) << QSize(2024, 968) << false << QRectF(-500, -100, 2024, 968);
        // A 0 x 0 picture is given a 1 x 1 size, centred at 1024 / 2 - 0.5 = 511.5.
        QTest::newRow("no size becomes one pixel")
            << QSize(1024, 768) << QSize(0, 0) << false << QRectF(511.5, 383.5, 1, 1);
    }
    void slideRect()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, picture);
        QFETCH(bool, autoResize);
        QFETCH(QRectF, expected);
        // qMax guards the zero-height row, which gives a ratio of 0 / 1 = 0 instead of a division
        // by zero.
        const double ratio = double(picture.width()) / qMax(1, picture.height());
        const QRectF got = SlideRect(window, picture, ratio, autoResize);
        QVERIFY2(qAbs(got.x() - expected.x()) < 1e-6 && qAbs(got.y() - expected.y()) < 1e-6 &&
                     qAbs(got.width() - expected.width()) < 1e-6 &&
                     qAbs(got.height() - expected.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(got.x())
                                .arg(got.y())
                                .arg(got.width())
                                .arg(got.height())));
    }

    // A picture larger than the screen keeps only the pixels that show, in
    // their place.
    void slideKeepsOnlyWhatShows()
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // Cropping 400 x 300 to a centred 100 x 50 starts at (150, 125), so this pixel must end up
        // at (49, 24).
        image.setPixelColor(199, 149, Qt::red); // just left of and above the centre
        DecodedPicture picture;
        picture.image = image;
        picture.sourceSize = image.size();
        // Without auto resize, the slide keeps only the visible 100 x 50 region of the image, and
        // its target covers the whole screen.
        const Slide slide = MakeSlide(picture, QSize(100, 50), false);
        QCOMPARE(slide.image.size(), QSize(100, 50));
        QCOMPARE(slide.target, QRectF(0, 0, 100, 50));
        QCOMPARE(slide.image.pixelColor(49, 24), QColor(Qt::red));
    }

    void unreadablePictureShowsBlack()
    {
        DecodedPicture failed;
        // A picture with an error set and no image still yields a slide.
        failed.error = QStringLiteral("broken");
        const Slide fitted = MakeSlide(failed, QSize(1024, 768), true);
        // The slide is a 10 x 10 black image. Its ratio of 1 fitted into 1024 x 768 gives a 768
        // square at x = (1024 - 768) / 2 = 128.
        QCOMPARE(fitted.image.size(), QSize(10, 10));
        QCOMPARE(fitted.image.pixelColor(5, 5), QColor(Qt::black));
        // The stand-in's own ratio (1) fills the screen's height.
        QCOMPARE(fitted.target, QRectF(128, 0, 768, 768));
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // LeadingNumber reads only the number at the start and ignores the rest.
        QTest::newRow("followed by other characters") << "2.5abc" << 2.5;
        QTest::newRow("whole") << "7" << 7.0;
        // A comma is read as a decimal separator too, so text saved under another locale gives the
        // same value.
        QTest::newRow("comma-decimal locale's text") << "2,5" << 2.5;
        QTest::newRow("leading spaces") << "  3.25 sec" << 3.25;
        // When no number can be read at the start, the result is 0, as the empty and point-only
        // rows also show.
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("fraction without zero") << ".5" << 0.5;
        QTest::newRow("negative") << "-1" << -1.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(SlideShowInterval::LeadingNumber(text), expected);
    }

    void intervalRange_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("accepted");
        // Accepted values are 0 and 0.001 up to 65.535 seconds. Anything under a millisecond other
        // than 0, anything above 65.535, and any negative value is rejected.
        QTest::newRow("zero stops the show") << 0.0 << true;
        QTest::newRow("one millisecond") << 0.001 << true;
        QTest::newRow("below a millisecond") << 0.0004 << false;
        QTest::newRow("timer's longest") << 65.535 << true;
        QTest::newRow("beyond the timer") << 65.536 << false;
        QTest::newRow("negative") << -1.0 << false;
    }
    void intervalRange()
    {
        QFETCH(double, seconds);
        QFETCH(bool, accepted);
        QCOMPARE(SlideShowInterval::IsAccepted(seconds), accepted);
    }

    void storedIntervalBecomesMilliseconds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("ms");
        // Each row writes the stored text as it is, so these rows test how hand-edited settings
        // are read.
        QTest::newRow("unset") << QString() << 4000;
        // Seconds are converted to whole milliseconds: 2.5 gives 2500, and 1.0004 rounds to 1000.
        QTest::newRow("fraction") << "2.5" << 2500;
        QTest::newRow("rounded") << "1.0004" << 1000;
        QTest::newRow("zero") << "0" << 0;
        // Out-of-range values are clamped into 0 to 65535 ms instead of being rejected.
        QTest::newRow("edited beyond the timer") << "100000" << 65535;
        QTest::newRow("edited negative") << "-3" << 0;
    }
    void storedIntervalBecomesMilliseconds()
    {
        QFETCH(QString, stored);
        QFETCH(int, ms);
        const QString section = QStringLiteral("AlbumSlideShow");
        // A null QString in a row stands for a missing key, which yields the 4000 ms default. An
        // empty string would be written as a value instead.
        if (stored.isNull())
            RemoveSetting(AppName, section, QStringLiteral("AutoShowTimer"));
        else
            WriteSetting(AppName, section, QStringLiteral("AutoShowTimer"), stored);
        QCOMPARE(SlideShowSettings::Read().intervalMs(), ms);
    }

    void recentListKeepsAPathOnce()
    {
        RecentImages::RememberViewedImage(QStringLiteral("/photos/a.jpg"));
        RecentImages::RememberViewedImage(QStringLiteral("/photos/b.jpg"));
        // The same file in another letter case, with spaces around it.
        RecentImages::RememberViewedImage(QStringLiteral("  /Photos/A.JPG "));
        // List always returns its full set of slots, with unused ones as empty strings. That is
        // why a third entry exists to compare with QString().
        QCOMPARE(RecentImages::List().mid(0, 3),
                 (QStringList{"/photos/b.jpg", "/photos/a.jpg", QString()}));
    }

    void tenthFilePushesOutTheOldest()
    {
        // The list holds nine entries, newest first. Ten additions drop 1.jpg, the oldest.
        for (int i = 1; i <= 10; ++i)
            RecentImages::RememberViewedImage(QStringLiteral("/photos/%1.jpg").arg(i));
        QStringList expected;
        for (int i = 10; i >= 2; --i)
            expected.append(QStringLiteral("/photos/%1.jpg").arg(i));
        QCOMPARE(RecentImages::List(), expected);
        // Stored untrimmed, as given.
        RecentImages::RememberViewedImage(QStringLiteral("/photos/new.jpg "));
        // The path is stored with its trailing space. Adding it pushes out 2.jpg, so 3.jpg becomes
        // the last entry.
        QCOMPARE(RecentImages::List().first(), QStringLiteral("/photos/new.jpg "));
        QCOMPARE(RecentImages::List().last(), QStringLiteral("/photos/3.jpg"));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication rather than a QApplication. The QImage work in
// these tests runs without one.
QTEST_GUILESS_MAIN(TestViewerGeometry)
#include "tst_viewergeometry.moc"
