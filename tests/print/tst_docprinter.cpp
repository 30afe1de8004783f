// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocPrinter.h"
#include "ImagePrinterSystem.h"
#include "ImageTarget.h"
#include "PicturePreparer.h"
#include "PreviewTarget.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

// Fixture folder, with a trailing slash so a file name can follow it.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
const QColor Magenta(255, 0, 255);
// Dark grey used as the shadow colour, so the shadow band can be told apart from both the picture
// and the white paper.
const QColor Shadow(0x40, 0x40, 0x40);

// Each channel must be within the tolerance (12 by default), which allows for the blending that
// scaling and smoothing cause.
bool Close(QRgb pixel, const QColor &colour, int tolerance = 12)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance &&
           qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QString Describe(QRgb p)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// On failure, reports the pixel's position and its actual colour.
#define EXPECT_COLOUR(image, x, y, colour)                                                         \
    QVERIFY2(Close((image).pixel((x), (y)), (colour)),                                             \
             qPrintable(QStringLiteral("pixel (%1, %2) is %3")                                     \
                            .arg(x)                                                                \
                            .arg(y)                                                                \
                            .arg(Describe((image).pixel((x), (y))))))

// The bounding box of everything that is not white.
QRect InkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A pixel counts as ink if any channel is below 200, so faint edge pixels are ignored.
            // An all-white image gives a null rectangle.
            if (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// A picture fitted to its cell as a plain rectangle, with no shadow, frame or rotation.
PictureEffects Plain()
{
    PictureEffects fx;
    fx.flags = PictureEffect::HugPicture | PictureEffect::Rectangle;
    return fx;
}

} // namespace

class TestDocPrinter : public QObject
{
    Q_OBJECT

private slots:
    void fallbackPaper_data();
    void fallbackPaper();
    void paperFollowsThePrinter();
    void pictureIsFittedAndCentred();
    void screenTakesTheExifThumbnailWhenItCovers_data();
    void screenTakesTheExifThumbnailWhenItCovers();
    void previewAddsThePrintableCorner();
    void zoomHalvesEverything();
    void shadowFallsOnItsSide_data();
    void shadowFallsOnItsSide();
    void frameIsABandAroundThePicture();
    void circleClip();
    void rotationCodes();
    void userAngleLeavesWhiteCorners();
    void unreadablePictureDrawsNothing_data();
    void unreadablePictureDrawsNothing();
    void picturesAreReducedToTheCoveredPixels();
    void wholeWidthTextIsCentredOnThePrintableArea();
    void textIsCutAtItsRectangle();
    void zoomHalvesTheFont();
    void underscoreSurvivesSmallZooms_data();
    void underscoreSurvivesSmallZooms();
};

void TestDocPrinter::fallbackPaper_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("value");
    // The fallback sheet is 8 x 11 in with 0.25 margins: 7.5 x 10.5 printable, right edge 8 - 0.25
    // = 7.75, bottom 10.75. Code 5 is inches.
    QTest::newRow("printable width") << "PrintableWidth" << 5 << 7.5f;
    QTest::newRow("printable height") << "PrintableHeight" << 5 << 10.5f;
    QTest::newRow("paper width") << "PaperWidth" << 5 << 8.0f;
    QTest::newRow("paper height") << "PaperHeight" << 5 << 11.0f;
    QTest::newRow("left") << "PaperPrintableLeft" << 5 << 0.25f;
    QTest::newRow("top") << "PaperPrintableTop" << 5 << 0.25f;
    QTest::newRow("right") << "PaperPrintableRight" << 5 << 7.75f;
    QTest::newRow("bottom") << "PaperPrintableBottom" << 5 << 10.75f;
    // Code 7 is centimetres and code 1 is twips. 7.5 in × 1440 = 10800 twips, and 10800 / 567
    // twips per cm = 19.047619.
    QTest::newRow("width in cm") << "PrintableWidth" << 7 << 19.047619f;
    QTest::newRow("width in twips") << "PrintableWidth" << 1 << 10800.0f;
}

void TestDocPrinter::fallbackPaper()
{
    QFETCH(float, value);
    NoPrinterSystem none;
    DocPrinter dp(none);
    QFETCH(QString, getter);
    QFETCH(int, code);
    const Unit unit = FromCode<Unit>(code);
    // Every getter is evaluated for the row's unit, and the row's name then picks one.
    const QHash<QString, float> values{
        {"PrintableWidth", dp.PrintableWidth(unit)},
        {"PrintableHeight", dp.PrintableHeight(unit)},
        {"PaperWidth", dp.PaperWidth(unit)},
        {"PaperHeight", dp.PaperHeight(unit)},
        {"PaperPrintableLeft", dp.PaperPrintableLeft(unit)},
        {"PaperPrintableTop", dp.PaperPrintableTop(unit)},
        {"PaperPrintableRight", dp.PaperPrintableRight(unit)},
        {"PaperPrintableBottom", dp.PaperPrintableBottom(unit)},
    };
    QCOMPARE(values.value(getter), value);
}

void TestDocPrinter::paperFollowsThePrinter()
{
    ImagePrinterSystem printers(8.5, 11, 0.25);
    DocPrinter dp(printers);
    QCOMPARE(dp.PrintableWidth(Unit::Inch), 8.0f);
    QCOMPARE(dp.PaperHeight(Unit::Inch), 11.0f);
    // Orientation 2 is landscape. After RetrievePaperInfo the printable width becomes 11 - 0.5 =
    // 10.5, and the paper height becomes 8.5.
    printers.setOrientation(2);
    dp.RetrievePaperInfo();
    QCOMPARE(dp.PrintableWidth(Unit::Inch), 10.5f);
    QCOMPARE(dp.PaperHeight(Unit::Inch), 8.5f);
}

void TestDocPrinter::pictureIsFittedAndCentred()
{
    // 300 x 200 pixels in a 2 x 2 inch cell at (0.5, 0.5): 2 x 1.333 inches,
    // a third of an inch below the cell's top.
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(300, 300), 100, 100);
    QVERIFY(dp.PrintOutPicture(
        target, {Fixtures + "red_300x200.png", Unit::Inch, QRectF(0.5f, 0.5f, 2, 2), Plain()}, 1,
        true));
    const QImage &img = target.image();
    // At 100 dpi: left 0.5 in = 50, top 0.5 + 0.333 = 0.833 in = 83, width 200, height 133.
    QCOMPARE(InkBox(img), QRect(50, 83, 200, 133));
    EXPECT_COLOUR(img, 150, 150, Red);
}

void TestDocPrinter::screenTakesTheExifThumbnailWhenItCovers_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QColor>("colour");
    // A blue 600 x 400 photo whose EXIF thumbnail is red, 300 x 200, in a
    // 2 x 2 inch cell at 100 dpi: 200 x 133 pixels, twice that zoomed.
    QTest::newRow("preview, thumbnail large enough") << true << 1.0f << Red;
    // At zoom 2 the cell needs 400 x 267 pixels, more than the 300 x 200 thumbnail, so the full
    // blue photo is decoded.
    QTest::newRow("preview zoomed past the thumbnail") << true << 2.0f << Blue;
    QTest::newRow("paper, never the thumbnail") << false << 1.0f << Blue;
}

void TestDocPrinter::screenTakesTheExifThumbnailWhenItCovers()
{
    QFETCH(bool, preview);
    QFETCH(float, zoom);
    QFETCH(QColor, colour);
    NoPrinterSystem none;
    DocPrinter dp(none);
    PreviewTarget screen(100);
    screen.resize(QSize(500, 500));
    ImageTarget paper(QSize(500, 500), 100, 100);
    ImageTarget &target = preview ? screen : paper;
    const QString photo = QStringLiteral(KELVORA_FIXTURES "/viewers/exif_thumb.jpg");
    QVERIFY(
        dp.PrintOutPicture(target, {photo, Unit::Inch, QRectF(0, 0, 2, 2), Plain()}, zoom, true));
    // The middle of the 2 x 2 inch cell is 100 pixels in, scaled by the zoom.
    const int centre = qRound(100 * zoom);
    EXPECT_COLOUR(target.image(), centre, centre, colour);
}

void TestDocPrinter::previewAddsThePrintableCorner()
{
    NoPrinterSystem none; // 0.25 inch from the sheet's edges
    DocPrinter dp(none);
    ImageTarget target(QSize(300, 300), 100, 100);
    QVERIFY(dp.PrintOutPicture(
        target, {Fixtures + "blue_100x100.png", Unit::Inch, QRectF(0, 0, 1, 1), Plain()}, 1,
        false));
    // With the last argument false, the fallback sheet's 0.25 in printable corner is added, so a 1
    // x 1 in picture at (0, 0) lands at 25 pixels.
    QCOMPARE(InkBox(target.image()), QRect(25, 25, 100, 100));
}

void TestDocPrinter::zoomHalvesEverything()
{
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(300, 300), 100, 100);
    QVERIFY(dp.PrintOutPicture(
        target, {Fixtures + "red_300x200.png", Unit::Inch, QRectF(0.5f, 0.5f, 2, 2), Plain()}, 0.5f,
        true));
    dp.PrintOutBox(target, Unit::Inch, 2, 2, 1, 1, Blue, 0.5f, true);
    const QRect ink = InkBox(target.image());
    // Halved, the picture's left is 0.5 × 0.5 in = 25 px and its top is 0.5 × (0.5 + 0.333) in =
    // 42 px. The box, also halved, brings the right and bottom out to about 150.
    QVERIFY2(qAbs(ink.left() - 25) <= 1 && qAbs(ink.top() - 42) <= 1 &&
                 qAbs(ink.right() - 150) <= 1 && qAbs(ink.bottom() - 150) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
    EXPECT_COLOUR(target.image(), 150, 125, Blue);
}

void TestDocPrinter::shadowFallsOnItsSide_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("down");
    // Direction codes 0 to 3 name the corners, per the row names.
    QTest::newRow("up-left") << 0 << false << false;
    QTest::newRow("up-right") << 1 << true << false;
    QTest::newRow("down-left") << 2 << false << true;
    QTest::newRow("down-right") << 3 << true << true;
}

void TestDocPrinter::shadowFallsOnItsSide()
{
    QFETCH(int, direction);
    QFETCH(bool, right);
    QFETCH(bool, down);
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(300, 300), 100, 100);
    PictureEffects fx = Plain();
    fx.flags |= PictureEffect::Shadow;
    fx.shadowUnit = Unit::Point;
    // 7.2 pt = 0.1 in = 10 pixels at 100 dpi.
    fx.shadowExtent = 7.2f; // a tenth of an inch
    fx.shadowColor = Shadow;
    fx.shadowDirection = FromCode<ShadowCorner>(direction);
    QVERIFY(dp.PrintOutPicture(
        target, {Fixtures + "blue_100x100.png", Unit::Inch, QRectF(0.5f, 0.5f, 2, 2), fx}, 1,
        true));
    const QImage &img = target.image();
    // The picture takes 1.9 inches on the side away from the shadow.
    const int left = right ? 50 : 60;
    const int top = down ? 50 : 60;
    EXPECT_COLOUR(img, left + 95, top + 95, Blue);
    // The picture ends 190 px past its start, so 5 px beyond it on the shadow side lies in the
    // shadow band, while 5 px out on the other side stays white.
    const int bandX = right ? left + 195 : left - 5;
    const int bandY = down ? top + 195 : top - 5;
    EXPECT_COLOUR(img, bandX, top + 95, Shadow);
    EXPECT_COLOUR(img, left + 95, bandY, Shadow);
    const int otherX = right ? left - 5 : left + 195;
    const int otherY = down ? top - 5 : top + 195;
    EXPECT_COLOUR(img, otherX, top + 95, Qt::white);
    EXPECT_COLOUR(img, left + 95, otherY, Qt::white);
}

void TestDocPrinter::frameIsABandAroundThePicture()
{
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(200, 200), 100, 100);
    PictureEffects fx = Plain();
    fx.flags |= PictureEffect::Frame;
    fx.frameUnit = Unit::Point;
    // 7.2 pt is a 10 pixel band at 100 dpi.
    fx.frameExtent = 7.2f;
    fx.frameColor = Qt::black;
    QVERIFY(dp.PrintOutPicture(
        target, {Fixtures + "red_300x200.png", Unit::Inch, QRectF(0, 0, 2, 2), fx}, 1, true));
    const QImage &img = target.image();
    // Picture 1.8 x 1.2 at (0.1, 0.4); the frame 0.1 around it.
    EXPECT_COLOUR(img, 100, 100, Red);
    // The frame's bands span y 30 to 40 and 160 to 170, and x 0 to 10 and 190 to 200. y 25 is
    // above the frame, and x 15 is inside the picture.
    EXPECT_COLOUR(img, 100, 35, Qt::black);
    EXPECT_COLOUR(img, 100, 165, Qt::black);
    EXPECT_COLOUR(img, 5, 100, Qt::black);
    EXPECT_COLOUR(img, 195, 100, Qt::black);
    EXPECT_COLOUR(img, 100, 25, Qt::white);
    EXPECT_COLOUR(img, 15, 100, Red);
}

void TestDocPrinter::circleClip()
{
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(200, 100), 100, 100);
    PictureEffects fx;
    // The halves fixture is yellow on the left and magenta on the right. Unlike Plain, this uses
    // Circle in place of Rectangle.
    fx.flags = PictureEffect::HugPicture | PictureEffect::Circle;
    QVERIFY(dp.PrintOutPicture(
        target, {Fixtures + "halves_200x100.png", Unit::Inch, QRectF(0, 0, 2, 1), fx}, 1, true));
    const QImage &img = target.image();
    EXPECT_COLOUR(img, 60, 50, Yellow);
    EXPECT_COLOUR(img, 140, 50, Magenta);
    // The checks fit a circle of radius 50 around (100, 50). (60, 10) lies 56.6 px from the centre
    // and is outside; (95, 3) lies 47.3 px away and is inside.
    EXPECT_COLOUR(img, 40, 50, Qt::white);
    EXPECT_COLOUR(img, 160, 50, Qt::white);
    EXPECT_COLOUR(img, 60, 10, Qt::white);
    EXPECT_COLOUR(img, 95, 3, Yellow);
}

void TestDocPrinter::rotationCodes()
{
    // A landscape picture (yellow | magenta) in a portrait cell, 100 x 200 pixels.
    NoPrinterSystem none;
    DocPrinter dp(none);
    auto draw = [&](RotationKind kind) {
        ImageTarget target(QSize(100, 200), 100, 100);
        PictureEffects fx = Plain();
        fx.rotation = {kind};
        // Each kind is drawn on a fresh 100 x 200 pixel target; the result flag is not checked
        // here.
        dp.PrintOutPicture(
            target, {Fixtures + "halves_200x100.png", Unit::Inch, QRectF(0, 0, 1, 2), fx}, 1, true);
        return target.image();
    };
    const QImage autoTurned = draw(RotationKind::Auto);
    const QImage turned90 = draw(RotationKind::Rotate90);
    const QImage turned270 = draw(RotationKind::RotateMinus90);
    const QImage none0 = draw(RotationKind::None);
    const QImage turned180 = draw(RotationKind::Rotate180);

    // Turned a quarter: the picture fills the cell, halves above each other.
    QCOMPARE(InkBox(autoTurned), QRect(0, 0, 100, 200));
    QCOMPARE(autoTurned.pixel(50, 50), turned90.pixel(50, 50));
    QVERIFY(Close(turned90.pixel(50, 50), Yellow) || Close(turned90.pixel(50, 50), Magenta));
    QVERIFY(turned90.pixel(50, 50) != turned90.pixel(50, 150));
    // -90 turns the other way from 90, so the two halves swap places between them.
    QCOMPARE(turned270.pixel(50, 50), turned90.pixel(50, 150));
    // Not turned: 1 x 0.5 inch in the middle of the cell; 180 swaps the halves.
    QCOMPARE(InkBox(none0), QRect(0, 75, 100, 50));
    EXPECT_COLOUR(none0, 25, 100, Yellow);
    EXPECT_COLOUR(turned180, 25, 100, Magenta);
}

void TestDocPrinter::userAngleLeavesWhiteCorners()
{
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(200, 200), 100, 100);
    PictureEffects fx = Plain();
    // A 45 degree user angle on a square picture in a square 2 x 2 inch cell.
    fx.rotation = {RotationKind::UserAngle, 45};
    QVERIFY(dp.PrintOutPicture(
        target, {Fixtures + "blue_100x100.png", Unit::Inch, QRectF(0, 0, 2, 2), fx}, 1, true));
    const QImage &img = target.image();
    EXPECT_COLOUR(img, 100, 100, Blue);
    EXPECT_COLOUR(img, 100, 6, Blue); // a corner of the turned square meets the top edge
    // The checks fit a square whose diagonal spans the cell, which leaves each of the cell's
    // corners white.
    EXPECT_COLOUR(img, 8, 8, Qt::white);
    EXPECT_COLOUR(img, 192, 192, Qt::white);
}

void TestDocPrinter::unreadablePictureDrawsNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("not a picture") << Fixtures + "broken.jpg";
    QTest::newRow("missing") << Fixtures + "no-such-file.png";
}

void TestDocPrinter::unreadablePictureDrawsNothing()
{
    QFETCH(QString, file);
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(100, 100), 50, 50);
    PictureEffects fx = Plain();
    // A shadow and a frame are requested too, but a picture that fails to load draws neither.
    fx.flags |= PictureEffect::Shadow | PictureEffect::Frame;
    fx.shadowExtent = 10;
    fx.frameExtent = 5;
    QVERIFY(!dp.PrintOutPicture(target, {file, Unit::Inch, QRectF(0, 0, 2, 2), fx}, 1, true));
    QVERIFY(InkBox(target.image()).isNull());
    QVERIFY(!dp.LastPictureError().isEmpty());
}

void TestDocPrinter::picturesAreReducedToTheCoveredPixels()
{
    QTemporaryDir dir;
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(QColor(10, 120, 200));
    const QString photo = dir.filePath("photo.jpg");
    QVERIFY(big.save(photo, "JPEG", 80));
    // Frees the large image once it is saved.
    big = QImage();

    PictureRequest request;
    request.path = photo;
    request.effects = PictureEffect::HugPicture | PictureEffect::Rectangle;
    request.unit = Unit::Inch;
    request.dpiX = request.dpiY = 300;
    request.cell = QRectF(0, 0, 2, 1.5);
    PreparedPicture prepared = PreparePicture(request);
    QVERIFY(prepared.ok);
    QCOMPARE(prepared.sourceSize, QSize(4000, 3000));
    // A 2 x 1.5 in cell at 300 dpi covers 600 x 450 pixels, so the 4000 x 3000 source is reduced
    // to that. sourceSize still reports the original.
    QCOMPARE(prepared.image.size(), QSize(600, 450));

    // A small picture in a large cell keeps its own pixels.
    request.path = Fixtures + "red_300x200.png";
    request.cell = QRectF(0, 0, 10, 10);
    prepared = PreparePicture(request);
    QVERIFY(prepared.ok);
    // The 10 x 10 in cell would cover 3000 pixels, but the picture is not enlarged past its own
    // 300 x 200.
    QCOMPARE(prepared.image.size(), QSize(300, 200));
}

void TestDocPrinter::wholeWidthTextIsCentredOnThePrintableArea()
{
    NoPrinterSystem none; // 7.5 inches printable
    DocPrinter dp(none);
    ImageTarget target(QSize(800, 100), 100, 100);
    FontDesc font;
    font.Size = 20;
    TextBox box;
    box.text = QStringLiteral("Centred");
    box.font = font;
    box.hAlign = HAlign::Centre;
    dp.PrintOutText(target, box, 1, true);
    const QRect ink = InkBox(target.image());
    QVERIFY(!ink.isNull());
    // The printable width is 7.5 in, so the centre falls at 3.75 in = 375 px, give or take 3.
    QVERIFY2(qAbs(ink.center().x() - 375) <= 3, qPrintable(QString::number(ink.center().x())));
}

void TestDocPrinter::textIsCutAtItsRectangle()
{
    NoPrinterSystem none;
    DocPrinter dp(none);
    ImageTarget target(QSize(400, 100), 100, 100);
    FontDesc font;
    font.Size = 20;
    TextBox box;
    box.text = QStringLiteral("A line much longer than one inch");
    box.font = font;
    box.x = 1;
    box.y = 0.2f;
    box.width = 1;
    dp.PrintOutText(target, box, 1, true);
    const QRect ink = InkBox(target.image());
    // The box spans x 100 to 200 px. The ink stays inside it but reaches at least 190, so the line
    // is cut at the edge rather than stopping short. y 0.2 in keeps the top at or below 20 px.
    QVERIFY(ink.left() >= 100);
    QVERIFY(ink.right() < 200);
    QVERIFY(ink.right() >= 190);
    QVERIFY(ink.top() >= 20);
}

void TestDocPrinter::zoomHalvesTheFont()
{
    NoPrinterSystem none;
    DocPrinter dp(none);
    FontDesc font;
    font.Size = 40;
    auto inkHeight = [&](float zoom) {
        ImageTarget target(QSize(800, 300), 100, 100);
        TextBox box;
        box.text = QStringLiteral("HHHH");
        box.font = font;
        box.width = 7;
        dp.PrintOutText(target, box, zoom, true);
        return InkBox(target.image()).height();
    };
    const int full = inkHeight(1);
    const int half = inkHeight(0.5f);
    QVERIFY(full > 30);
    // Half the zoom must give half the height, within 3 pixels, for the same 40 pt font.
    QVERIFY2(qAbs(half * 2 - full) <= 3, qPrintable(QStringLiteral("%1 %2").arg(full).arg(half)));
}

void TestDocPrinter::underscoreSurvivesSmallZooms_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<float>("zoom");
    // Six sizes at two zooms: 12 rows.
    for (int points : {8, 9, 10, 11, 12, 14})
        for (float zoom : {0.5f, 0.75f})
            QTest::addRow("%d pt at %.2f", points, double(zoom)) << points << zoom;
}

void TestDocPrinter::underscoreSurvivesSmallZooms()
{
    QFETCH(int, points);
    QFETCH(float, zoom);
    NoPrinterSystem none;
    DocPrinter dp(none);
    PreviewTarget target;
    // The sheet is drawn at the row's zoom, so inch positions scale by it before conversion to
    // pixels.
    target.setSheet(8.5, 11, Unit::Inch, zoom);
    FontDesc font;
    font.Size = points;
    TextBox box; // a label: one line, the box as high as the line measures
    box.text = QStringLiteral("_");
    box.font = font;
    box.x = 1;
    box.y = 1;
    box.width = 1;
    box.hAlign = HAlign::Left;
    dp.PrintOutText(target, box, zoom, true);
    const QRect ink = InkBox(target.image());
    QVERIFY2(!ink.isNull(), "the underscore was cut off");
    // Still cut sideways at the box.
    const int left = qRound(target.toPixelsX(1.0 * zoom));
    QVERIFY(ink.left() >= left);
    QVERIFY(ink.right() < left + qRound(target.toPixelsX(1.0 * zoom)) + 1);
}

QTEST_MAIN(TestDocPrinter)
#include "tst_docprinter.moc"
