// SPDX-License-Identifier: GPL-3.0-or-later
// Shrinking rows as they are decoded must give the mean of the area each
// pixel covers, whatever the sizes, and every row of the result.
#include "AreaShrinker.h"
#include "NoisePicture.h"

#include <QGuiApplication>
#include <QTest>

using namespace kelvora;

namespace {

// The exact area mean of one channel, in doubles.
double AreaMean(const QImage &source, QSize to, int x, int y, int shift)
{
    // Source pixels per result pixel, across and down; for 200 wide shrunk to 114, sx is about
    // 1.754, so result column 1 spans source x from 1.754 to 3.509.
    const double sx = double(source.width()) / to.width();
    const double sy = double(source.height()) / to.height();
    double sum = 0;
    // Visits every source row that overlaps the band from y·sy to (y+1)·sy; the start is
    // truncated, so a partly covered first row is still included.
    for (int j = int(y * sy); j < source.height() && j < (y + 1) * sy; ++j) {
        // Length of the overlap between source row j and the band, between 0 and 1; across, the
        // example's columns 1, 2 and 3 get weights 0.246, 1 and 0.509.
        const double hy = std::min<double>(j + 1, (y + 1) * sy) - std::max<double>(j, y * sy);
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(j));
        for (int i = int(x * sx); i < source.width() && i < (x + 1) * sx; ++i) {
            const double hx = std::min<double>(i + 1, (x + 1) * sx) - std::max<double>(i, x * sx);
            sum += hx * hy * ((line[i] >> shift) & 0xff);
        }
    }
    // The weights add up to the band's area sx·sy, so dividing by it turns the weighted sum into
    // the mean of the covered source.
    return sum / (sx * sy);
}

// Feeds rows one at a time as a decoder would, and returns a null image if the shrinker reports
// itself complete before the last row or not after it, so a wrong row count fails the size
// comparison.
QImage Shrink(const QImage &source, QSize to,
              AreaShrinker::Vectors vectors = AreaShrinker::Vectors::Best)
{
    AreaShrinker shrinker(source.size(), to, vectors);
    for (int y = 0; y < source.height(); ++y) {
        if (shrinker.isComplete())
            return {};
        shrinker.addRow(source.constScanLine(y));
    }
    return shrinker.isComplete() ? shrinker.result() : QImage();
}

} // namespace

class TestAreaShrinker : public QObject
{
    Q_OBJECT

private slots:
    void meanOfTheCoveredArea_data();
    void meanOfTheCoveredArea();
    void flatColourStaysExact();
    void refusesWhatItCannotDo();
};

void TestAreaShrinker::meanOfTheCoveredArea_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("printed cell from half scale") << QSize(200, 150) << QSize(114, 86);
    QTest::newRow("odd widths") << QSize(201, 77) << QSize(113, 41);
    QTest::newRow("three over a multiple of four") << QSize(203, 60) << QSize(115, 33);
    QTest::newRow("multiple of four") << QSize(200, 60) << QSize(116, 36);
    QTest::newRow("only across") << QSize(90, 40) << QSize(61, 40);
    QTest::newRow("only down") << QSize(40, 90) << QSize(40, 61);
    QTest::newRow("same size") << QSize(33, 21) << QSize(33, 21);
    QTest::newRow("one pixel wide result") << QSize(9, 40) << QSize(1, 23);
    QTest::newRow("sixteen to one") << QSize(160, 48) << QSize(10, 3);
    QTest::newRow("just under half") << QSize(101, 101) << QSize(50, 50);
}

void TestAreaShrinker::meanOfTheCoveredArea()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QVERIFY(AreaShrinker::CanShrink(from, to));
    // Noise seeded from both widths, so each data row gets a different picture whose neighbouring
    // pixels differ widely.
    const QImage source = test::NoisePicture(from, quint32(from.width() * 1000 + to.width()));
    const QImage shrunk = Shrink(source, to);
    QCOMPARE(shrunk.size(), to);
    // Whatever vector instructions the processor has, the same picture.
    QCOMPARE(Shrink(source, to, AreaShrinker::Vectors::Plain), shrunk);
    int worst = 0;
    for (int y = 0; y < to.height(); ++y) {
        for (int x = 0; x < to.width(); ++x) {
            const QRgb p = shrunk.pixel(x, y);
            // Every result pixel must come out fully opaque.
            QCOMPARE(qAlpha(p), 255);
            for (int shift : {0, 8, 16}) {
                const double exact = AreaMean(source, to, x, y, shift);
                // Largest rounded error over red, green and blue of every result pixel, measured
                // against the exact mean in doubles.
                worst = std::max(worst, int(std::lround(std::abs(((p >> shift) & 0xff) - exact))));
            }
        }
    }
    // Noise is the hardest case for 256ths: neighbours differ by up to 255.
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("off by %1").arg(worst)));
    // At equal sizes each result pixel covers exactly one source pixel, so nothing may change.
    if (from == to)
        QCOMPARE(shrunk, source);
}

void TestAreaShrinker::flatColourStaysExact()
{
    // A flat fill with sizes that divide unevenly: each weighted sum of equal values must round
    // back to the same colour, with no drift from rounding the weights.
    QImage source(QSize(257, 131), QImage::Format_RGB32);
    source.fill(qRgb(201, 3, 255));
    const QImage shrunk = Shrink(source, QSize(100, 71));
    QImage expected(QSize(100, 71), QImage::Format_RGB32);
    expected.fill(qRgb(201, 3, 255));
    QCOMPARE(shrunk, expected);
}

void TestAreaShrinker::refusesWhatItCannotDo()
{
    // Growing either side is refused: 101 across is more than 100.
    QVERIFY(!AreaShrinker::CanShrink(QSize(100, 100), QSize(101, 50)));
    // An empty result is refused.
    QVERIFY(!AreaShrinker::CanShrink(QSize(100, 100), QSize(50, 0)));
    QVERIFY(!AreaShrinker::CanShrink(QSize(), QSize(1, 1)));
    // A reduction of 17 to 1 across is refused, while 16 to 1 on the next line is accepted.
    QVERIFY(!AreaShrinker::CanShrink(QSize(170, 100), QSize(10, 100)));
    QVERIFY(AreaShrinker::CanShrink(QSize(160, 100), QSize(10, 100)));
}

QTEST_MAIN(TestAreaShrinker)
#include "tst_areashrinker.moc"
