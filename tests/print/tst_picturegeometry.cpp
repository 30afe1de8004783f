// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureGeometry.h"

#include <QTest>

// After the Qt headers: moc reads this file as C++17 and trips over <concepts>
// when it meets it first.
#include "ItemRotation.h"

using namespace kelvora;

namespace {
// Compares position and size within a tolerance, since expected values such as 1 + 1/3 are not
// exact in floating point.
bool Near(const QRectF &a, const QRectF &b, double tolerance = 1e-3)
{
    return qAbs(a.x() - b.x()) < tolerance && qAbs(a.y() - b.y()) < tolerance &&
           qAbs(a.width() - b.width()) < tolerance && qAbs(a.height() - b.height()) < tolerance;
}
} // namespace

class TestPictureGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void shadowRoom_data();
    void shadowRoom();
    void rotation_data();
    void rotation();
    void circleIsCentredOnTheShorterSide();
    void roundedCornersAreATenth();
    void roundingIsHalfToEven();
    void noShapeBitMeansNoClip();
};

void TestPictureGeometry::fit_data()
{
    QTest::addColumn<PictureEffectFlags>("effects");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<double>("frame");
    QTest::addColumn<QRectF>("picture");
    QTest::addColumn<QRectF>("frameRect");
    // A 2 x 2 inch cell at (1, 1).
    QTest::newRow("300 x 200 picture, no frame")
        << (PictureEffect::HugPicture | PictureEffect::Rectangle) << 1.5 << 0.1
        << QRectF(1, 1 + 1 / 3.0, 2, 4 / 3.0) << QRectF(1, 1 + 1 / 3.0, 2, 4 / 3.0);
    // The row above fits aspect 1.5 into the 2 in cell: 2 wide and 2 / 1.5 = 4/3 high, centred at
    // y = 1 + 1/3. Without the Frame bit its 0.1 frame is ignored and the frame rect equals the
    // picture. In this row, aspect 0.5 gives a picture 1 wide and 2 high, centred at x = 1.5.
    QTest::newRow("tall picture") << (PictureEffect::HugPicture | PictureEffect::Rectangle) << 0.5
                                  << 0.0 << QRectF(1.5, 1, 1, 2) << QRectF(1.5, 1, 1, 2);
    // The cell less 0.1 on each side is 1.8 square. At 1.8 wide the picture is 1.2 high, centred
    // at y = 1.1 + 0.3. The frame is that picture grown by 0.1 on every side: (1.0, 1.3, 2.0,
    // 1.4).
    QTest::newRow("frame hugs the fitted picture")
        << (PictureEffect::HugPicture | PictureEffect::Frame) << 1.5 << 0.1
        << QRectF(1.1, 1.1 + 0.3, 1.8, 1.2) << QRectF(1.0, 1.3, 2.0, 1.4);
    // Without HugPicture the picture sits as in the row before, but the frame stays the whole
    // cell.
    QTest::newRow("frame without hugging is the cell")
        << PictureEffectFlags(PictureEffect::Frame) << 1.5 << 0.1 << QRectF(1.1, 1.4, 1.8, 1.2)
        << QRectF(1, 1, 2, 2);
}

void TestPictureGeometry::fit()
{
    QFETCH(QRectF, frameRect);
    QFETCH(QRectF, picture);
    QFETCH(double, frame);
    QFETCH(double, aspect);
    QFETCH(PictureEffectFlags, effects);
    // The 0.2 shadow never applies here, since no row sets the Shadow bit.
    const PictureGeometry g = PictureLayout::Fit(QRectF(1, 1, 2, 2), effects, aspect, frame, 0.2,
                                                 ShadowCorner::LowerRight);
    // On failure the message prints the picture rect that Fit produced.
    QVERIFY2(Near(g.picture, picture), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                      .arg(g.picture.x())
                                                      .arg(g.picture.y())
                                                      .arg(g.picture.width())
                                                      .arg(g.picture.height())));
    QVERIFY(Near(g.frame, frameRect));
}

void TestPictureGeometry::shadowRoom_data()
{
    QTest::addColumn<ShadowCorner>("direction");
    QTest::addColumn<QPointF>("areaCorner");
    QTest::addColumn<QPointF>("shadowShift");
    // The 2 in cell loses 0.1 to the shadow on each axis, leaving a 1.9 square area pushed away
    // from the shadow's corner. For an upper-left shadow, the area starts at (0.1, 0.1) and the
    // shadow is shifted by (-0.1, -0.1).
    QTest::newRow("up-left") << ShadowCorner::UpperLeft << QPointF(0.1, 0.1) << QPointF(-0.1, -0.1);
    QTest::newRow("up-right") << ShadowCorner::UpperRight << QPointF(0, 0.1) << QPointF(0.1, -0.1);
    QTest::newRow("down-left") << ShadowCorner::LowerLeft << QPointF(0.1, 0) << QPointF(-0.1, 0.1);
    QTest::newRow("down-right") << ShadowCorner::LowerRight << QPointF(0, 0) << QPointF(0.1, 0.1);
}

void TestPictureGeometry::shadowRoom()
{
    QFETCH(QPointF, shadowShift);
    QFETCH(QPointF, areaCorner);
    QFETCH(ShadowCorner, direction);
    const QRectF cell(0, 0, 2, 2);
    const PictureGeometry g = PictureLayout::Fit(
        cell, PictureEffect::HugPicture | PictureEffect::Shadow, 1.0, 0, 0.1, direction);
    QVERIFY(Near(g.area, QRectF(areaCorner, QSizeF(1.9, 1.9))));
    // A square picture fills the area; the shadow is it moved, still in the cell.
    QVERIFY(Near(g.picture, g.area));
    QVERIFY(Near(g.shadow, g.frame.translated(shadowShift)));
    // The 1e-9 margin lets a shadow that touches the cell edge count as inside despite rounding.
    QVERIFY(cell.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(g.shadow));
}

void TestPictureGeometry::rotation_data()
{
    QTest::addColumn<ItemRotation>("rotation");
    QTest::addColumn<double>("cellAspect");
    QTest::addColumn<double>("pictureAspect");
    QTest::addColumn<int>("angle");
    const ItemRotation automatic{RotationKind::Auto};
    // Auto turns a quarter only when cell and picture lie in opposite orientations; a square
    // picture or a square cell is left as it is.
    QTest::newRow("auto, landscape picture in portrait cell") << automatic << 2 / 3.0 << 1.5 << 90;
    QTest::newRow("auto, portrait picture in landscape cell") << automatic << 1.5 << 0.5 << 90;
    QTest::newRow("auto, same orientation") << automatic << 1.5 << 1.2 << 0;
    QTest::newRow("auto, square picture") << automatic << 0.5 << 1.0 << 0;
    QTest::newRow("auto, square cell") << automatic << 1.0 << 2.0 << 0;
    QTest::newRow("90") << ItemRotation{RotationKind::Rotate90} << 1.0 << 1.0 << 90;
    // Angles come back in the range 0 to 359, so a quarter turn back is 270.
    QTest::newRow("-90") << ItemRotation{RotationKind::RotateMinus90} << 1.0 << 1.0 << 270;
    QTest::newRow("180") << ItemRotation{RotationKind::Rotate180} << 1.0 << 1.0 << 180;
    QTest::newRow("user angle") << ItemRotation{RotationKind::UserAngle, 45} << 1.0 << 1.0 << 45;
    // 405 loses one whole turn and becomes 45.
    QTest::newRow("user angle past a turn")
        << ItemRotation{RotationKind::UserAngle, 405} << 1.0 << 1.0 << 45;
    // The largest stored user angle, 2^31 degrees, is 128 past whole turns.
    QTest::newRow("largest user angle") << ItemRotation::FromStored(INT32_MIN) << 1.0 << 1.0 << 128;
    // With no rotation kind, the differing orientations of cell and picture turn nothing; only
    // Auto looks at the aspects.
    QTest::newRow("none") << ItemRotation{} << 0.5 << 2.0 << 0;
    // A stored number that names no kind counts as no rotation.
    QTest::newRow("stored number no kind names") << ItemRotation::FromStored(7) << 0.5 << 2.0 << 0;
}

void TestPictureGeometry::rotation()
{
    QFETCH(int, angle);
    QFETCH(double, pictureAspect);
    QFETCH(double, cellAspect);
    QFETCH(ItemRotation, rotation);
    QCOMPARE(PictureLayout::RotationAngle(rotation, cellAspect, pictureAspect), angle);
}

void TestPictureGeometry::circleIsCentredOnTheShorterSide()
{
    // A circle's diameter is the shorter side, centred along the longer one. 200 x 100 gives
    // diameter 100 starting at x = 50, so points at x = 45 and x = 155 on its middle line fall
    // outside.
    const QPainterPath wide = PictureLayout::ShapeRegion(PictureEffect::Circle, 0, 0, 200, 100);
    QCOMPARE(wide.boundingRect(), QRectF(50, 0, 100, 100));
    QVERIFY(wide.contains(QPointF(100, 50)));
    QVERIFY(!wide.contains(QPointF(45, 50)));
    QVERIFY(!wide.contains(QPointF(155, 50)));
    // 60 x 100 at (10, 20) gives diameter 60 starting at y = 20 + (100 - 60) / 2 = 40.
    const QPainterPath tall = PictureLayout::ShapeRegion(PictureEffect::Circle, 10, 20, 60, 100);
    QCOMPARE(tall.boundingRect(), QRectF(10, 40, 60, 60));
}

void TestPictureGeometry::roundedCornersAreATenth()
{
    // Corner ellipse 25 x 15 in 250 x 150: (12, 1) lies inside its quarter,
    // (2, 2) outside; a corner twice as big would cut (12, 1) off too.
    const QPainterPath shape = PictureLayout::ShapeRegion(PictureEffect::RoundRect, 0, 0, 250, 150);
    QCOMPARE(shape.boundingRect(), QRectF(0, 0, 250, 150));
    QVERIFY(shape.contains(QPointF(12, 1)));
    QVERIFY(!shape.contains(QPointF(2, 2)));
    QVERIFY(shape.contains(QPointF(125, 75)));
    // (238, 148) is 12 in from the right and 2 up from the bottom, the lower-right counterpart of
    // (12, 1), so it lies inside.
    QVERIFY(shape.contains(QPointF(238, 148)));
}

void TestPictureGeometry::roundingIsHalfToEven()
{
    // Half-way values go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    QCOMPARE(PictureLayout::RoundPixel(2.5), 2);
    QCOMPARE(PictureLayout::RoundPixel(3.5), 4);
    // Each value rounds on its own: 10.5 to 10, 11.5 to 12, 99.5 to 100 and 20.4 to 20.
    QCOMPARE(PictureLayout::PixelRect(10.5, 11.5, 99.5, 20.4), QRect(10, 12, 100, 20));
    // An odd difference of sides: the circle's edges round to even too.
    const QPainterPath circle = PictureLayout::ShapeRegion(PictureEffect::Circle, 0, 0, 201, 100);
    // The circle's offset, (201 - 100) / 2 = 50.5, rounds to 50.
    QCOMPARE(circle.boundingRect(), QRectF(50, 0, 100, 100));
}

void TestPictureGeometry::noShapeBitMeansNoClip()
{
    // Flags with no shape bit give an empty path, meaning no clip at all.
    QVERIFY(
        PictureLayout::ShapeRegion(PictureEffect::HugPicture | PictureEffect::Frame, 0, 0, 10, 10)
            .isEmpty());
    // A Rectangle shape is the rounded pixel rect: 0.4 rounds to 0, 0.6 to 1 and 9.5 to 10.
    QCOMPARE(
        PictureLayout::ShapeRegion(PictureEffect::Rectangle, 0.4, 0.6, 9.5, 9.5).boundingRect(),
        QRectF(0, 1, 10, 10));
}

// A GUI-less main is enough here, since the checks use only geometry and QPainterPath.
QTEST_GUILESS_MAIN(TestPictureGeometry)
#include "tst_picturegeometry.moc"
