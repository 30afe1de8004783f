// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatBackends.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;

namespace {

// Colour classes a probe can expect; matches() turns each into ranges on red, green and blue,
// never one exact colour.
enum class Tone
{
    White,
    Dark,
    Red,
    Green,
    Blue,
    Yellow,
    LightGrey
};

// A pixel to look at, as a fraction of the picture's width and height.
struct Probe
{
    // Fractions of the picture's width and height: (0.5, 0.5) is the centre at any output size,
    // which lets one probe list serve every size of a picture.
    QPointF at;
    Tone tone;
};

// KELVORA_FIXTURES is pasted next to a string literal, so it must expand to a string literal
// itself.
QString fixture(const QString &name)
{
    return QStringLiteral(KELVORA_FIXTURES "/pictures/") + name;
}

// Alpha is ignored. Dark accepts any channel below 160, so mid greys count as dark. LightGrey
// needs all three channels equal and between 171 and 214, so a tinted grey never matches.
bool matches(QRgb c, Tone tone)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (tone) {
    case Tone::White:
        return r > 235 && g > 235 && b > 235;
    case Tone::Dark:
        return r < 160 && g < 160 && b < 160;
    case Tone::Red:
        return r > 200 && g < 60 && b < 60;
    case Tone::Green:
        return g > 100 && r < 60 && b < 60;
    case Tone::Blue:
        return b > 200 && r < 60 && g < 60;
    case Tone::Yellow:
        return r > 200 && g > 200 && b < 60;
    case Tone::LightGrey:
        return r > 170 && r < 215 && g == r && b == r;
    }
    // Reached only when tone holds a value outside the enum.
    return false;
}

// Thin lines land on one pixel or the next after rounding, so a probe passes
// when any pixel within two of the spot has the tone.
bool toneNear(const QImage &image, QPointF frac, Tone tone, QRgb *seen)
{
    // int() truncates: fraction 0.98 on a width of 48 gives 47.04, so pixel 47. A fraction of 1.0
    // would give the width itself, outside the picture.
    const int cx = int(frac.x() * image.width());
    const int cy = int(frac.y() * image.height());
    *seen = image.pixel(qBound(0, cx, image.width() - 1), qBound(0, cy, image.height() - 1));
    // A white probe must hit its exact pixel. With a radius, any white pixel beside a line would
    // let it pass even where a line was drawn by mistake.
    const int radius = tone == Tone::White ? 0 : 2;
    // With radius 2 the window is 5 by 5 pixels around the spot. Points outside the picture are
    // skipped by valid().
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.valid(x, y) && matches(image.pixel(x, y), tone))
                return true;
    return false;
}

// Takes the first backend, in creation order, that claims the lower-cased suffix together with up
// to 4096 leading bytes. An unopenable file leaves head empty, so only the extension can decide.
// Returns null when no backend claims the file.
const PictureBackend *backendFor(const std::vector<std::unique_ptr<PictureBackend>> &backends,
                                 const QString &path)
{
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(4096);
    const QString ext = QFileInfo(path).suffix().toLower();
    for (const auto &b : backends)
        if (b->canRead(ext, head))
            return b.get();
    return nullptr;
}

} // namespace

// Declared so QList<Probe> can be a test data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<Probe>)

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first to build named rows, then runs the matching test slot once
    // per row.
    void claims_data();
    void claims();
    void decode_data();
    void decode();
    void damaged_data();
    void damaged();

private:
    // Created once per test object and shared by every row of every test, so the creation order
    // that decides claims is the same everywhere.
    std::vector<std::unique_ptr<PictureBackend>> m_backends = createFormatBackends();
};

// Rows pair an extension with the first bytes of a file. The contents decide over the name: a
// placeable metafile head named .emf goes to WMF, and an enhanced metafile head named .wmf goes to
// EMF.
void TestFormats::claims_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("backend"); // empty: nobody claims it

    // Eight signature bytes padded with 504 zeros make a 512-byte head. The same head named .pix
    // is FlashPix and named .doc is claimed by no backend, so for this head the extension decides.
    const QByteArray ole = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0');
    const QByteArray placeable = QByteArray::fromHex("D7CDC69A") + QByteArray(40, '\0');
    const QByteArray bareWmf = QByteArray::fromHex("010009000003") + QByteArray(40, '\0');
    // Four bytes, 36 zeros, then " EMF" starting at offset 40, then 40 more zeros.
    QByteArray emf = QByteArray::fromHex("01000000") + QByteArray(36, '\0') + " EMF";
    emf += QByteArray(40, '\0');
    QTest::newRow("wmf") << "wmf" << placeable << "WMF";
    QTest::newRow("wmf without placeable header") << "wmf" << bareWmf << "WMF";
    QTest::newRow("metafile named emf") << "emf" << placeable << "WMF";
    QTest::newRow("emf") << "emf" << emf << "EMF";
    QTest::newRow("enhanced metafile named wmf") << "wmf" << emf << "EMF";
    QTest::newRow("wpg") << "wpg" << QByteArray("\xffWPC\x10\0\0\0\x01\x16") << "WPG";
    QTest::newRow("gem") << "img" << QByteArray::fromHex("00010008") << "GEM IMG";
    QTest::newRow("dxf") << "dxf" << QByteArray("  0\nSECTION\n") << "DXF";
    QTest::newRow("flashpix") << "pix" << ole << "FlashPix";
    // A second .pix head that is not a compound document goes to the Alias/Wavefront backend, so
    // the .pix extension alone never settles which backend claims it.
    QTest::newRow("alias pix") << "pix" << QByteArray::fromHex("00800040000000000018")
                               << "Alias/Wavefront";
    QTest::newRow("compound document of another kind") << "doc" << ole << "";
    // None of these backends claims PNG, so such files are left to other readers.
    QTest::newRow("png is not ours") << "png" << QByteArray("\x89PNG\r\n\x1a\n") << "";
}

// Walks the backends in order and stops at the first claim, the same rule backendFor applies. No
// claim leaves claimedBy empty, which equals an expected empty name.
void TestFormats::claims()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, head);
    QFETCH(QString, backend);
    QString claimedBy;
    for (const auto &b : m_backends) {
        if (b->canRead(extension, head)) {
            claimedBy = b->name();
            break;
        }
    }
    QCOMPARE(claimedBy, backend);
}

// An empty maxSize asks for the picture's own size. expectedSize is the output image, and
// sourceSize is the size the picture states before any scaling.
void TestFormats::decode_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("maxSize");
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<qint64>("colors");
    QTest::addColumn<QSize>("dpi");
    QTest::addColumn<QList<Probe>>("probes");
    // 1 << 24 is 16777216, the colour count for 24-bit pictures.
    const qint64 trueColour = 1 << 24;

    // The frame spans 0..200 x 0..100 drawing units, padded by 4 on each side.
    auto dxf = [](double x, double y) {
        // The padded extents are 208 by 108 units, and y is flipped because the drawing's y axis
        // points up. For example, dxf(0, 50) gives (4/208, 54/108), about (0.019, 0.5).
        return QPointF((x + 4) / 208, (104 - y) / 108);
    };
    // Dark spots are set against white mirror positions, so a drawing flipped on either axis
    // fails.
    const QList<Probe> dxfProbes{
        {dxf(0, 50), Tone::Dark},        // closing side of the closed frame
        {dxf(100, 50), Tone::Dark},      // diagonal, y axis up
        {dxf(150, 75), Tone::Dark},      // diagonal again
        {dxf(150, 25), Tone::White},     // mirror image of the diagonal
        {dxf(65, 75), Tone::Dark},       // circle
        {dxf(50, 75), Tone::White},      // circle's centre
        {dxf(160.6, 35.6), Tone::Dark},  // arc at 45 degrees
        {dxf(139.4, 14.4), Tone::White}, // where the arc is not
        {dxf(120, 70), Tone::White},
        {dxf(125, 70), Tone::Dark}, // closing side of the 2D
                                    // polyline
        {dxf(170, 85), Tone::Dark}, // block reference, scaled twice
        {dxf(180, 85), Tone::Dark},
        {dxf(175, 85), Tone::White},
        {dxf(190, 10), Tone::White},
    };
    // One list for all three vector formats and all three sizes, since fractions scale with the
    // image.
    const QList<Probe> rectProbes{
        {{0.5, 0.5}, Tone::Red},     {{0.125, 0.25}, Tone::Green}, {{0.02, 0.03}, Tone::White},
        {{0.98, 0.97}, Tone::White}, {{0.5, 0.15}, Tone::White},   {{0.12, 0.6}, Tone::White},
        {{0.255, 0.45}, Tone::Red},  {{0.745, 0.7}, Tone::Red},    {{0.79, 0.5}, Tone::White},
    };
    // Each vector format is checked at its own size, enlarged and reduced, keeping the 2:1 shape
    // of the 200 by 100 source.
    for (const char *file : {"wmf_rects.wmf", "emf_rects.emf", "wpg_rects.wpg"}) {
        QTest::addRow("%s own size", file) << file << QSize() << QSize(200, 100) << QSize(200, 100)
                                           << trueColour << QSize(0, 0) << rectProbes;
        // A 1000 by 1000 box is limited by width, so the output is 1000 by 500.
        QTest::addRow("%s enlarged", file)
            << file << QSize(1000, 1000) << QSize(1000, 500) << QSize(200, 100) << trueColour
            << QSize(0, 0) << rectProbes;
        // A 300 by 60 box is limited by height: 60 rows, so 120 columns.
        QTest::addRow("%s reduced", file)
            << file << QSize(300, 60) << QSize(120, 60) << QSize(200, 100) << trueColour
            << QSize(0, 0) << rectProbes;
    }
    // Drawn at (300,400) inside a frame the size of a page: the bounds say
    // where, or, when they miss the drawing, the drawing itself does.
    QTest::newRow("emf placed by its bounds")
        << "emf_offset.emf" << QSize() << QSize(200, 100) << QSize(200, 100) << trueColour
        << QSize(0, 0) << rectProbes;
    // A 100 by 100 box gives 100 by 50. sourceSize stays 200 by 100.
    QTest::newRow("emf placed by its bounds, reduced")
        << "emf_offset.emf" << QSize(100, 100) << QSize(100, 50) << QSize(200, 100) << trueColour
        << QSize(0, 0) << rectProbes;
    auto drawn = [](double x, double y) {
        // The drawn content spans x 310 to 450 and y 410 to 475 in page units. For example,
        // drawn(400, 450) is (90/140, 40/65), about (0.643, 0.615).
        return QPointF((x - 310) / 140, (y - 410) / 65);
    };
    // A 282 by 282 box doubles the 141 by 66 source to 282 by 132.
    QTest::newRow("emf whose bounds miss the drawing")
        << "emf_wrong_bounds.emf" << QSize(282, 282) << QSize(282, 132) << QSize(141, 66)
        << trueColour << QSize(0, 0)
        << QList<Probe>{{drawn(400, 450), Tone::Red},   {drawn(325, 425), Tone::Green},
                        {drawn(320, 465), Tone::White}, {drawn(440, 415), Tone::White},
                        {drawn(445, 470), Tone::Red},   {drawn(312, 412), Tone::Green}};
    // Points at the centre of pixel (x, y). For example, at(63, 31, mono) is (63.5/64, 31.5/32),
    // which truncates back to pixel (63, 31), so adjacent-pixel pairs land exactly.
    auto at = [](double x, double y, QSizeF size) {
        return QPointF((x + 0.5) / size.width(), (y + 0.5) / size.height());
    };
    const QSizeF mono(64, 32);
    // Neighbouring pixels with opposite tones check exact edges: (15, 8) must be white and (16, 8)
    // dark. White probes are exact, while dark ones look two pixels around.
    QTest::newRow("gem one plane")
        << "gem_mono.img" << QSize() << QSize(64, 32) << QSize(64, 32) << qint64(2)
        << QSize(100, 100)
        << QList<Probe>{{at(0, 0, mono), Tone::White},  {at(63, 31, mono), Tone::White},
                        {at(15, 8, mono), Tone::White}, {at(16, 8, mono), Tone::Dark},
                        {at(47, 23, mono), Tone::Dark}, {at(48, 23, mono), Tone::White},
                        {at(16, 7, mono), Tone::White}, {at(3, 24, mono), Tone::Dark},
                        {at(4, 24, mono), Tone::White}, {at(0, 27, mono), Tone::Dark},
                        {at(1, 27, mono), Tone::White}, {at(62, 31, mono), Tone::Dark},
                        {at(63, 30, mono), Tone::White}};
    // A 32 by 32 box halves the 64 by 32 source to 32 by 16.
    QTest::newRow("gem one plane reduced")
        << "gem_mono.img" << QSize(32, 32) << QSize(32, 16) << QSize(64, 32) << qint64(2)
        << QSize(100, 100)
        << QList<Probe>{
               {{0.5, 0.5}, Tone::Dark}, {{0.02, 0.05}, Tone::White}, {{0.97, 0.2}, Tone::White}};
    const QSizeF ximg(32, 16);
    // Sixteen colours at 299 dpi on both axes; the probes check three colour areas at their
    // corners.
    QTest::newRow("gem four planes with palette")
        << "gem_ximg.img" << QSize() << QSize(32, 16) << QSize(32, 16) << qint64(16)
        << QSize(299, 299)
        << QList<Probe>{{at(0, 0, ximg), Tone::Red},    {at(15, 11, ximg), Tone::Red},
                        {at(16, 0, ximg), Tone::Green}, {at(31, 11, ximg), Tone::Green},
                        {at(0, 12, ximg), Tone::Blue},  {at(31, 15, ximg), Tone::Blue}};
    // The 0.49 and 0.51 probes straddle the middle column, where the two colours meet.
    const QList<Probe> redBlue{{{0.25, 0.5}, Tone::Red},
                               {{0.49, 0.02}, Tone::Red},
                               {{0.51, 0.98}, Tone::Blue},
                               {{0.98, 0.02}, Tone::Blue}};
    // With no maxSize, the highest resolution is read and is expected at its full 128 by 64.
    QTest::newRow("flashpix highest resolution")
        << "fpx_levels.pix" << QSize() << QSize(128, 64) << QSize(128, 64) << trueColour
        << QSize(100, 100) << redBlue;
    // The small resolution is green: it shows which one was read.
    QTest::newRow("flashpix smallest resolution that is large enough")
        << "fpx_levels.pix" << QSize(32, 32) << QSize(32, 16) << QSize(128, 64) << trueColour
        << QSize(100, 100) << QList<Probe>{{{0.1, 0.1}, Tone::Green}, {{0.9, 0.9}, Tone::Green}};
    // A 64 by 64 box yields 64 by 32 in red and blue, so it comes from reducing the larger
    // resolution, not from the green small one.
    QTest::newRow("flashpix reduced from the larger resolution")
        << "fpx_levels.pix" << QSize(64, 64) << QSize(64, 32) << QSize(128, 64) << trueColour
        << QSize(100, 100) << redBlue;
    QTest::newRow("flashpix jpeg tiles with shared tables")
        << "fpx_jpeg.pix" << QSize() << QSize(100, 70) << QSize(100, 70) << trueColour
        << QSize(100, 100)
        << QList<Probe>{{{0.1, 0.1}, Tone::Red},
                        {{0.9, 0.4}, Tone::Red},
                        {{0.1, 0.6}, Tone::Yellow},
                        {{0.95, 0.95}, Tone::Yellow}};
    QTest::newRow("flashpix photo ycc")
        << "fpx_ycc.pix" << QSize() << QSize(64, 64) << QSize(64, 64) << trueColour
        << QSize(100, 100) << QList<Probe>{{{0.5, 0.2}, Tone::White}, {{0.5, 0.8}, Tone::Dark}};
    // Monochrome reports 256 colours, not 2.
    QTest::newRow("flashpix monochrome")
        << "fpx_mono.pix" << QSize() << QSize(64, 64) << QSize(64, 64) << qint64(256)
        << QSize(100, 100) << QList<Probe>{{{0.2, 0.5}, Tone::Dark}, {{0.8, 0.5}, Tone::White}};
    const QList<Probe> greyProbes{{{0.02, 0.02}, Tone::Dark},     {{0.98, 0.45}, Tone::Dark},
                                  {{0.5, 0.25}, Tone::Dark},      {{0.1, 0.6}, Tone::LightGrey},
                                  {{0.4, 0.95}, Tone::LightGrey}, {{0.6, 0.6}, Tone::White},
                                  {{0.98, 0.98}, Tone::White}};
    // Grey rows report 256 colours and no resolution.
    QTest::newRow("alias 8-bit grey") << "alias_grey.pix" << QSize() << QSize(48, 32)
                                      << QSize(48, 32) << qint64(256) << QSize(0, 0) << greyProbes;
    QTest::newRow("alias 8-bit grey reduced")
        << "alias_grey.pix" << QSize(24, 24) << QSize(24, 16) << QSize(48, 32) << qint64(256)
        << QSize(0, 0) << greyProbes;
    QTest::newRow("alias 24-bit, runs across rows")
        << "alias_rows.pix" << QSize() << QSize(48, 32) << QSize(48, 32) << trueColour
        << QSize(0, 0) << QList<Probe>{{{0.02, 0.02}, Tone::Red},  {{0.98, 0.45}, Tone::Red},
                                       {{0.1, 0.6}, Tone::Blue},   {{0.4, 0.98}, Tone::Blue},
                                       {{0.6, 0.6}, Tone::Yellow}, {{0.98, 0.98}, Tone::Yellow}};
    // A 12 by 12 box reduces the 48 by 32 source to 12 by 8.
    QTest::newRow("alias 24-bit, run per half row")
        << "quad.pix" << QSize(12, 12) << QSize(12, 8) << QSize(48, 32) << trueColour << QSize(0, 0)
        << QList<Probe>{{{0.25, 0.25}, Tone::Red},
                        {{0.75, 0.25}, Tone::Green},
                        {{0.25, 0.75}, Tone::Blue},
                        {{0.75, 0.75}, Tone::Yellow}};
    // The output height follows the padded extents, 108/208: 1024 × 108/208 is 531.7, expected as
    // 532.
    QTest::newRow("dxf default size") << "dxf_shapes.dxf" << QSize() << QSize(1024, 532)
                                      << QSize(1024, 532) << qint64(2) << QSize(0, 0) << dxfProbes;
    // 4000 × 108/208 is 2076.9, expected as 2077.
    QTest::newRow("dxf drawn large") << "dxf_shapes.dxf" << QSize(4000, 4000) << QSize(4000, 2077)
                                     << QSize(1024, 532) << qint64(2) << QSize(0, 0) << dxfProbes;
    // The width limits here: 416 × 108/208 is exactly 216.
    QTest::newRow("dxf drawn small") << "dxf_shapes.dxf" << QSize(416, 1000) << QSize(416, 216)
                                     << QSize(1024, 532) << qint64(2) << QSize(0, 0) << dxfProbes;
}

// The backend is chosen from the file's suffix and head. Then the test checks, in order, success,
// output size, source size, colour count, resolution and each probe.
void TestFormats::decode()
{
    QFETCH(QString, file);
    QFETCH(QSize, maxSize);
    QFETCH(QSize, expectedSize);
    QFETCH(QSize, sourceSize);
    QFETCH(qint64, colors);
    QFETCH(QSize, dpi);
    QFETCH(QList<Probe>, probes);

    const QString path = fixture(file);
    const PictureBackend *backend = backendFor(m_backends, path);
    QVERIFY(backend);
    const DecodedPicture picture =
        backend->decode(path, QFileInfo(path).suffix().toLower(), maxSize);
    // On failure, the decoder's own error text is printed.
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), expectedSize);
    QCOMPARE(picture.sourceSize, sourceSize);
    QCOMPARE(picture.colors, colors);
    QCOMPARE(QSize(picture.dpiX, picture.dpiY), dpi);
    for (const Probe &p : probes) {
        QRgb seen = 0;
        QVERIFY2(toneNear(picture.image, p.at, p.tone, &seen),
                 qPrintable(QStringLiteral("at (%1, %2) found #%3")
                                .arg(p.at.x() * picture.image.width(), 0, 'f', 1)
                                .arg(p.at.y() * picture.image.height(), 0, 'f', 1)
                                .arg(seen & 0xffffff, 6, 16, QLatin1Char('0'))));
    }
}

// The name's extension steers backendFor, content is written as the file, and failure is the kind
// the backend must report.
void TestFormats::damaged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<PictureFailure>("failure");

    // Keeps the leading share of a fixture, truncated: share 0.6 of 1000 bytes keeps 600, and 1.0
    // keeps the whole file. A fixture that does not open gives an empty array.
    auto firstPart = [](const QString &file, double share) {
        QFile f(fixture(file));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray all = f.readAll();
        return all.left(qsizetype(all.size() * share));
    };
    // 5000 deterministic bytes, each (i × 7919 + 13) mod 251, so every value lies from 0 to 250
    // and every run sees the same data.
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage.append(char((i * 7919 + 13) % 251));

    // Every extension gets the same three rows: an empty file must be CannotOpen, and garbage and
    // plain text must be NotAPicture.
    for (const QString &ext : QStringList{"wmf", "emf", "wpg", "dxf", "img", "pix"}) {
        QTest::addRow("%s empty", qPrintable(ext))
            << "empty." + ext << QByteArray() << PictureFailure::CannotOpen;
        QTest::addRow("%s garbage", qPrintable(ext))
            << "garbage." + ext << garbage << PictureFailure::NotAPicture;
        QTest::addRow("%s text", qPrintable(ext))
            << "text." + ext << QByteArray("Words, not a picture.\n")
            << PictureFailure::NotAPicture;
    }
    QTest::newRow("wmf truncated")
        << "x.wmf" << firstPart("wmf_rects.wmf", 0.6) << PictureFailure::Damaged;
    QTest::newRow("wmf header only")
        << "x.wmf" << firstPart("wmf_rects.wmf", 0.2) << PictureFailure::Damaged;
    QTest::newRow("emf truncated")
        << "x.emf" << firstPart("emf_rects.emf", 0.6) << PictureFailure::Damaged;
    QTest::newRow("emf header only")
        << "x.emf" << firstPart("emf_rects.emf", 0.35) << PictureFailure::Damaged;
    QTest::newRow("wpg truncated")
        << "x.wpg" << firstPart("wpg_rects.wpg", 0.6) << PictureFailure::Damaged;
    QTest::newRow("wpg header only")
        << "x.wpg" << firstPart("wpg_rects.wpg", 0.3) << PictureFailure::Damaged;
    QTest::newRow("gem truncated")
        << "x.img" << firstPart("gem_mono.img", 0.8) << PictureFailure::Damaged;
    QTest::newRow("gem header only")
        << "x.img" << firstPart("gem_ximg.img", 0.5) << PictureFailure::Damaged;
    // A hand-written header whose stated size passes the pixel cap must fail as TooLarge.
    QTest::newRow("gem beyond the pixel cap")
        << "x.img" << QByteArray::fromHex("000100080001000200550055FFFFFFFF0000")
        << PictureFailure::TooLarge;
    const QByteArray ole = QByteArray::fromHex("D0CF11E0A1B11AE1");
    QTest::newRow("flashpix garbage") << "x.pix" << ole + garbage << PictureFailure::Damaged;
    QTest::newRow("flashpix truncated")
        << "x.pix" << firstPart("fpx_levels.pix", 0.5) << PictureFailure::Damaged;
    QTest::newRow("flashpix cut in the last tile")
        << "x.pix" << firstPart("fpx_levels.pix", 0.9) << PictureFailure::Damaged;
    QByteArray noFrame = firstPart("fpx_jpeg.pix", 1.0);
    // QByteArray::replace changes every occurrence of the pair anywhere in the file, not just the
    // first one.
    noFrame.replace(QByteArray("\xff\xc0"), QByteArray("\xff\xd9"));
    QTest::newRow("flashpix jpeg tile without a frame")
        << "x.pix" << noFrame << PictureFailure::Damaged;
    QTest::newRow("compound document without a picture")
        << "x.pix"
        << firstPart("fpx_mono.pix", 1.0)
               .replace(QByteArray("D\0a\0t\0a\0"), QByteArray("X\0a\0t\0a\0"))
        << PictureFailure::NotAPicture;
    // The whole fixture serves as a base; the rows below copy it before overwriting bytes.
    const QByteArray alias = firstPart("alias_rows.pix", 1.0);
    QTest::newRow("alias truncated")
        << "x.pix" << firstPart("alias_rows.pix", 0.6) << PictureFailure::Damaged;
    // The first 10 bytes alone: the header without any run must be Damaged.
    QTest::newRow("alias header only") << "x.pix" << alias.left(10) << PictureFailure::Damaged;
    // Cutting one final byte leaves the last run incomplete.
    QTest::newRow("alias cut inside the last run")
        << "x.pix" << alias.left(alias.size() - 1) << PictureFailure::Damaged;
    // Overwrites the two bytes at offsets 8 and 9; a depth of 16 is refused as NotAPicture, not
    // Damaged.
    QTest::newRow("alias 16 bits per pixel")
        << "x.pix" << QByteArray(alias).replace(8, 2, QByteArray::fromHex("0010"))
        << PictureFailure::NotAPicture;
    // Zeroing the first two bytes leaves no width, which is NotAPicture.
    QTest::newRow("alias no width")
        << "x.pix" << QByteArray(alias).replace(0, 2, QByteArray::fromHex("0000"))
        << PictureFailure::NotAPicture;
    // Byte 10, the first after the 10-byte header, is set to zero, giving a run of zero pixels,
    // which is Damaged.
    QTest::newRow("alias run of zero pixels")
        << "x.pix" << QByteArray(alias).replace(10, 1, QByteArray(1, '\0'))
        << PictureFailure::Damaged;
    // A 10-byte header stating 65535 by 65535, followed by 64 bytes, must be refused as TooLarge.
    QTest::newRow("alias 65535 x 65535 from a few bytes")
        << "x.pix" << QByteArray::fromHex("FFFFFFFF000000000008") + QByteArray(64, '\xff')
        << PictureFailure::TooLarge;
    // A DXF that reads but has nothing to draw fails as Other, not Damaged.
    QTest::newRow("dxf nothing drawable")
        << "x.dxf" << firstPart("dxf_empty.dxf", 1.0) << PictureFailure::Other;
    QTest::newRow("dxf truncated header")
        << "x.dxf" << firstPart("dxf_shapes.dxf", 0.05) << PictureFailure::Damaged;
    QTest::newRow("dxf cut among the entities")
        << "x.dxf" << firstPart("dxf_shapes.dxf", 0.7) << PictureFailure::Damaged;
    // A stated vertex count of 2000000000 with one vertex given must end as Damaged.
    QTest::newRow("dxf huge vertex count")
        << "x.dxf"
        << QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n 90\n2000000000\n 70\n1\n"
                      " 10\n1\n 20\n1\n  0\nENDSEC\n  0\nEOF\n")
        << PictureFailure::Damaged;
}

// Writes the row's bytes to a file named by the row in a fresh temporary directory, which is
// removed when the test returns, then decodes it with no size limit.
void TestFormats::damaged()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(PictureFailure, failure);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    const PictureBackend *backend = backendFor(m_backends, path);
    // Every damaged row, including empty and garbage files, must still be claimed, so for these
    // the extension alone has to find a backend.
    QVERIFY(backend);
    const DecodedPicture picture =
        backend->decode(path, QFileInfo(path).suffix().toLower(), QSize());
    QVERIFY(!picture.ok());
    QVERIFY(!picture.error.isEmpty());
    // On failure, the message shows the kind as a number beside the error text.
    QVERIFY2(
        picture.failure == failure,
        qPrintable(QStringLiteral("kind %1: %2").arg(int(picture.failure)).arg(picture.error)));
}

// Unlike QTEST_GUILESS_MAIN, this macro starts a GUI application object before running the tests.
QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
