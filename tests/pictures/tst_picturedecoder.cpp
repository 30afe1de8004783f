// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifFixtures.h"
#include "MagickBackend.h"
#include "PictureBackends.h"
#include "PictureDecoder.h"
#include "PictureLimits.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

using namespace kelvora;

namespace {

// KELVORA_FIXTURES must expand to a string literal, joined with "/pictures/" at compile time. The
// path is built whether or not the file exists, so a missing fixture shows up as a load error.
QString Fixture(const QString &name)
{
    return QStringLiteral(KELVORA_FIXTURES "/pictures/") + name;
}

// Compares red, green and blue separately and ignores alpha. With tolerance 40, (215, 0, 0) still
// counts as red but (214, 0, 0) does not.
bool Near(QRgb actual, QColor expected, int tolerance)
{
    return qAbs(qRed(actual) - expected.red()) <= tolerance &&
           qAbs(qGreen(actual) - expected.green()) <= tolerance &&
           qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

// Most fixtures show red, green, blue and yellow quarters (top left, top right,
// bottom left, bottom right); sampling their middles checks orientation too.
QString QuadProblem(const QImage &image, int tolerance)
{
    // The sample points sit at a quarter and three quarters of each side, the middle of each
    // quadrant, well away from the edges where scaling and JPEG coding blur colours.
    const QList<QPair<QPointF, QColor>> samples = {
        {{0.25, 0.25}, Qt::red},
        {{0.75, 0.25}, Qt::green},
        {{0.25, 0.75}, Qt::blue},
        {{0.75, 0.75}, Qt::yellow},
    };
    for (const auto &[where, colour] : samples) {
        // Coordinates are truncated, so a 48 × 32 picture is sampled at (12, 8), (36, 8), (12, 24)
        // and (36, 24).
        const QPoint p(int(where.x() * image.width()), int(where.y() * image.height()));
        const QRgb actual = image.pixel(p);
        // The first sample outside the tolerance ends the check, and its position and colours form
        // the message.
        if (!Near(actual, colour, tolerance))
            return QStringLiteral("pixel %1,%2 is %3, expected %4")
                .arg(p.x())
                .arg(p.y())
                .arg(QColor(actual).name(), colour.name());
    }
    // An empty text means all four quadrants matched.
    return {};
}

} // namespace

// Each private slot is a test and each _data slot fills the rows for the test of the same name.
// Fixtures are read in place or prepared into m_scratch.
class TestPictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void decodesEveryFormat_data();
    void decodesEveryFormat();
    void reducedSize_data();
    void reducedSize();
    void iconsOnWhite_data();
    void iconsOnWhite();
    void systemLoaderFallback_data();
    void systemLoaderFallback();
    void badInput_data();
    void badInput();
    void truncatedJpeg();
    void refusedWithReason_data();
    void refusedWithReason();
    void twoColourReduced_data();
    void twoColourReduced();
    void rotation_data();
    void rotation();
    void decoderMembers();
    void parallelDecoding();
    void backendOrder();
    void formatBackendsReached_data();
    void formatBackendsReached();
    void fileErrorPicture();

private:
    // A fixture under another name (or unpacked), in a scratch folder.
    QString prepared(const QString &name, const QString &as);
    // The scratch folder lives as long as the test object, so a file prepared for one test is
    // still there for later ones.
    QTemporaryDir m_scratch;
};

void TestPictureDecoder::initTestCase()
{
    QVERIFY(m_scratch.isValid());
}

QString TestPictureDecoder::prepared(const QString &name, const QString &as)
{
    // With no new name, the fixture is read where it lies.
    if (as.isEmpty())
        return Fixture(name);
    const QString target = m_scratch.filePath(as);
    // A file prepared earlier is reused. photo.pcd, unpacked for decodesEveryFormat, serves
    // reducedSize without running gzip again.
    if (QFile::exists(target))
        return target;
    if (name.endsWith(QLatin1String(".gz"))) {
        QProcess gunzip;
        gunzip.setStandardOutputFile(target);
        // gzip -dc writes the unpacked bytes to standard output, which setStandardOutputFile sends
        // into target.
        gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), Fixture(name)});
        // If gzip does not finish within waitForFinished's default wait, or exits with an error,
        // the result is an empty path.
        if (!gunzip.waitForFinished() || gunzip.exitCode() != 0)
            return {};
    } else if (!QFile::copy(Fixture(name), target)) {
        return {};
    }
    return target;
}

void TestPictureDecoder::decodesEveryFormat_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("as"); // copied to this name first, when given
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("colors");
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<int>("tolerance");

    // 16777216 is 2^24, every 8-bit RGB colour.
    const qint64 trueColour = 16777216;
    const QSize quad(48, 32);
    // Each row gives: fixture, new name (empty to read in place), pixel size, colour count,
    // resolution across and down (0 when the file records none), and the QuadProblem tolerance (0
    // for lossless formats).
    QTest::newRow("bmp") << "quad.bmp"
                         << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("dib with file header") << "quad_bm.dib"
                                          << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("headerless dib") << "quad_headerless.dib"
                                    << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("rle8") << "quad_rle8.rle"
                          << "" << quad << qint64(256) << 0 << 0 << 0;
    // The 4-bit run-length bitmap is the one bitmap fixture that records a resolution, 72 dpi each
    // way.
    QTest::newRow("rle4") << "quad_rle4.rle"
                          << "" << quad << qint64(16) << 72 << 72 << 0;
    // JPEG rows allow 40 per channel for lossy coding. The same file as .jpeg, .jfif and
    // upper-case .JPE checks that each of those names is read alike.
    QTest::newRow("jpg") << "quad.jpg"
                         << "" << quad << trueColour << 300 << 300 << 40;
    QTest::newRow("jpeg") << "quad.jpg"
                          << "quad.jpeg" << quad << trueColour << 300 << 300 << 40;
    QTest::newRow("jfif") << "quad.jpg"
                          << "quad.jfif" << quad << trueColour << 300 << 300 << 40;
    QTest::newRow("jpe") << "quad.jpg"
                         << "QUAD.JPE" << quad << trueColour << 300 << 300 << 40;
    // With EXIF orientation 6 the picture must still come out 48 × 32 with its quadrants in place,
    // so the decoder has to apply the turn.
    QTest::newRow("jpg with EXIF orientation") << "exif_rot6.jpg"
                                               << "" << quad << trueColour << 0 << 0 << 40;
    QTest::newRow("png") << "quad.png"
                         << "" << quad << trueColour << 150 << 150 << 0;
    QTest::newRow("png without resolution") << "quad_nodpi.png"
                                            << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("gif") << "quad.gif"
                         << "" << quad << qint64(4) << 0 << 0 << 0;
    // The TIFF records different resolutions across and down, 200 and 100, which decoderMembers
    // also relies on.
    QTest::newRow("tif") << "quad.tif"
                         << "" << quad << trueColour << 200 << 100 << 0;
    QTest::newRow("tiff") << "quad.tif"
                          << "quad.tiff" << quad << trueColour << 200 << 100 << 0;
    QTest::newRow("pcx") << "quad.pcx"
                         << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("pcx with palette") << "quad8.pcx"
                                      << "" << quad << qint64(256) << 0 << 0 << 0;
    QTest::newRow("dcx, first page") << "quad.dcx"
                                     << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("tga") << "quad.tga"
                         << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("tga with runs") << "quad_rle.tga"
                                   << "" << quad << trueColour << 0 << 0 << 0;
    QTest::newRow("Alias pix") << "quad.pix"
                               << "" << quad << trueColour << 0 << 0 << 0;
    // The Photo CD fixture is stored gzipped and unpacked to photo.pcd by prepared. The tolerance
    // of 60 allows for its coding.
    QTest::newRow("Photo CD base image")
        << "photo.pcd.gz"
        << "photo.pcd" << QSize(768, 512) << trueColour << 0 << 0 << 60;
    // EPS rows expect 96 × 64 rather than the 48 × 32 of the bitmap fixtures.
    QTest::newRow("eps") << "drawing.eps"
                         << "" << QSize(96, 64) << trueColour << 0 << 0 << 0;
    QTest::newRow("DOS binary eps") << "dos_binary.eps"
                                    << "" << QSize(96, 64) << trueColour << 0 << 0 << 0;
    // A DOS EPS whose PostScript part is broken must still give its 48 × 32, 256-colour preview.
    QTest::newRow("DOS eps, preview only") << "dos_broken_ps.eps"
                                           << "" << quad << qint64(256) << 0 << 0 << 0;
}

void TestPictureDecoder::decodesEveryFormat()
{
    QFETCH(QString, fixture);
    QFETCH(QString, as);
    QFETCH(QSize, size);
    QFETCH(qint64, colors);
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(int, tolerance);
    const QString path = prepared(fixture, as);
    // An empty path means the copy or the unpacking failed.
    QVERIFY(!path.isEmpty());

    // The decoder itself reads these: no help from the system loader.
    PictureDecoder decoder;
    // load uses only the decoder's own readers, so a failure here means the format was not read
    // natively.
    QVERIFY2(decoder.load(path), qPrintable(decoder.error()));
    QCOMPARE(QSize(decoder.width(), decoder.height()), size);
    // With no box given, the source size equals the decoded size.
    QCOMPARE(decoder.sourceSize(), size);
    QCOMPARE(decoder.colorCount(), colors);
    QCOMPARE(decoder.dpiX(), dpiX);
    QCOMPARE(decoder.dpiY(), dpiY);
    const QString problem = QuadProblem(decoder.picture(), tolerance);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The same file through LoadPictureFile, which can also fall back to the system loader, must
    // give the same size.
    PictureDecoder viaLoader;
    QString error;
    QVERIFY2(LoadPictureFile(viaLoader, path, &error), qPrintable(error));
    QCOMPARE(viaLoader.picture().size(), size);
}

void TestPictureDecoder::reducedSize_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("as");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("tolerance");

    const QSize quad(48, 32);
    // A 24 × 24 box halves 48 × 32 to 24 × 16.
    QTest::newRow("jpg") << "quad.jpg"
                         << "" << QSize(24, 24) << QSize(24, 16) << quad << 40;
    // The box is applied to the upright 48 × 32. A width of 16 gives a height of 32 × 16 / 48 =
    // 10.67, rounded to 11; fitting any other shape would give a different result.
    QTest::newRow("upright before fitting") << "exif_rot6.jpg"
                                            << "" << QSize(16, 100) << QSize(16, 11) << quad << 40;
    // A box larger than the picture leaves it at 48 × 32.
    QTest::newRow("never enlarged") << "quad.png"
                                    << "" << QSize(100, 100) << quad << quad << 0;
    QTest::newRow("palette picture") << "quad.gif"
                                     << "" << QSize(12, 12) << QSize(12, 8) << quad << 0;
    // The tighter side of the box rules: 12 / 48 is a quarter while 40 / 32 would enlarge, so the
    // result is 12 × 8.
    QTest::newRow("tga") << "quad.tga"
                         << "" << QSize(12, 40) << QSize(12, 8) << quad << 0;
    // Scaling 768 down to 200 takes 512 to 133.3, so the result is 200 × 133, while sourceSize
    // still reports the full 768 × 512.
    QTest::newRow("Photo CD picks a smaller image")
        << "photo.pcd.gz"
        << "photo.pcd" << QSize(200, 200) << QSize(200, 133) << QSize(768, 512) << 60;
    // Unlike the bitmaps, EPS is drawn at the size of the box, so 96 × 64 grows to 300 × 200.
    QTest::newRow("eps drawn at the box size")
        << "drawing.eps"
        << "" << QSize(300, 300) << QSize(300, 200) << QSize(96, 64) << 0;
}

void TestPictureDecoder::reducedSize()
{
    QFETCH(QString, fixture);
    QFETCH(QString, as);
    QFETCH(QSize, box);
    QFETCH(QSize, size);
    QFETCH(QSize, source);
    QFETCH(int, tolerance);
    const QString path = prepared(fixture, as);

    const DecodedPicture picture = LoadPictureScaled(path, box);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), size);
    QCOMPARE(picture.sourceSize, source);
    const QString problem = QuadProblem(picture.image, tolerance);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    PictureDecoder decoder;
    // LoadPictureFile with the same box must give the same reduced size as LoadPictureScaled.
    QVERIFY(LoadPictureFile(decoder, path, nullptr, box));
    QCOMPARE(QSize(decoder.width(), decoder.height()), size);
}

void TestPictureDecoder::iconsOnWhite_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("icon, largest image") << "icon.ico";
    QTest::newRow("cursor") << "cursor.cur";
}

void TestPictureDecoder::iconsOnWhite()
{
    QFETCH(QString, fixture);
    // The decoder does not read icons; the system loader does.
    PictureDecoder decoder;
    // The decoder's own readers refuse the icon, so the success below must come from
    // LoadPictureFile's fallback.
    QVERIFY(!decoder.load(Fixture(fixture)));
    QString error;
    QVERIFY2(LoadPictureFile(decoder, Fixture(fixture), &error), qPrintable(error));
    const QImage picture = decoder.picture();
    QCOMPARE(picture.size(), QSize(32, 32));
    // With no alpha channel, transparency is flattened onto white: the border pixel at (1, 1) is
    // white and the middle at (16, 16) stays red.
    QVERIFY(!picture.hasAlphaChannel());
    QCOMPARE(picture.pixel(1, 1), qRgb(255, 255, 255)); // transparent border, on white
    QCOMPARE(picture.pixel(16, 16), qRgb(255, 0, 0));
}

void TestPictureDecoder::systemLoaderFallback_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("bitmap the decoder cannot read") << "png_inside.bmp";
    QTest::newRow("pcx the decoder cannot read") << "png_inside.pcx";
    QTest::newRow("no extension") << "no_extension";
}

void TestPictureDecoder::systemLoaderFallback()
{
    QFETCH(QString, fixture);
    PictureDecoder decoder;
    // A failed native load must leave an error text behind, even though LoadPictureFile then
    // succeeds.
    QVERIFY(!decoder.load(Fixture(fixture)));
    QVERIFY(!decoder.error().isEmpty());
    QString error;
    QVERIFY2(LoadPictureFile(decoder, Fixture(fixture), &error), qPrintable(error));
    QCOMPARE(decoder.picture().size(), QSize(48, 32));
    // Tolerance 0: the fallback must give exact colours.
    const QString problem = QuadProblem(decoder.picture(), 0);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPictureDecoder::badInput_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("errorPart"); // empty: any clear error will do
    QTest::newRow("missing file") << "no_such_picture.jpg"
                                  << "No such file";
    QTest::newRow("zero bytes") << "empty.jpg"
                                << "empty";
    QTest::newRow("text named jpg") << "text.jpg"
                                    << "";
    QTest::newRow("png failing its checksum") << "badcrc.png"
                                              << "";
    QTest::newRow("png header 60000 x 60000") << "huge.png"
                                              << "60000 x 60000";
    QTest::newRow("jpg header 60000 x 60000") << "huge.jpg"
                                              << "60000 x 60000";
    QTest::newRow("bmp header 60000 x 60000") << "huge.bmp"
                                              << "";
    QTest::newRow("pcx header 60000 x 60000") << "huge.pcx"
                                              << "";
    QTest::newRow("tga header 60000 x 60000") << "huge.tga"
                                              << "60000 x 60000";
}

void TestPictureDecoder::badInput()
{
    QFETCH(QString, fixture);
    QFETCH(QString, errorPart);
    PictureDecoder decoder;
    // A 4 × 4 picture set beforehand shows whether a failed load clears the old content.
    decoder.setPicture(QImage(4, 4, QImage::Format_RGB32)); // must not survive a failed load
    QString error;
    QVERIFY(!LoadPictureFile(decoder, Fixture(fixture), &error));
    QVERIFY(!error.isEmpty());
    // When errorPart is empty, contains("") is always true, so only the non-empty check above
    // applies.
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    // The decoder keeps the same error text that LoadPictureFile returned.
    QCOMPARE(decoder.error(), error);
    QVERIFY(decoder.picture().isNull());
    QCOMPARE(decoder.width(), 0);
    QCOMPARE(decoder.colorCount(), qint64(0));

    // The scaled path must refuse the same files.
    const DecodedPicture scaled = LoadPictureScaled(Fixture(fixture), QSize(64, 64));
    QVERIFY(!scaled.ok());
    QVERIFY(!scaled.error.isEmpty());
}

// What a message gives after the file's name, for the readers that are not
// of the newest types: the GraphicsMagick ones, EPS and the format readers.
void TestPictureDecoder::refusedWithReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // part keeps the leading share of a fixture's bytes, so 0.3 of a 1000-byte file is 300 bytes.
    // A missing fixture gives an empty array, which the test rejects before writing anything.
    const auto part = [](const QString &fixture, double share) {
        QFile file(Fixture(fixture));
        const QByteArray all = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return all.left(qsizetype(all.size() * share));
    };
    const QByteArray words = "Words, not a picture.\n";
    const QString notAPicture = QStringLiteral("not a picture");
    const QString damaged = QStringLiteral("damaged");
    // Nine rows, one per type, each a file named text.<type> that holds the same line of words.
    for (const char *type : {"pcx", "dcx", "eps", "wmf", "emf", "wpg", "dxf", "img", "pix"})
        QTest::addRow("%s text", type) << QStringLiteral("text.") + type << words << notAPicture;
    QTest::newRow("pcx cut short") << "cut.pcx" << part("quad.pcx", 0.3) << damaged;
    QTest::newRow("dcx cut short") << "cut.dcx" << part("quad.dcx", 0.9) << damaged;
    // A share of 1.0 keeps the whole oversized fixture, whose reason must carry its size.
    QTest::newRow("tga 60000 x 60000")
        << "huge.tga" << part("huge.tga", 1.0) << QStringLiteral("too large: 60000 x 60000");
    // A valid EPS header and bounding box, followed by an operator PostScript does not know, so
    // the failure comes while drawing and is reported as damage.
    QTest::newRow("eps PostScript error")
        << "error.eps"
        << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnosuchoperator\n")
        << damaged;
    // Only the first 12 bytes of the DOS binary EPS: its header starts but ends before it is
    // complete.
    QTest::newRow("eps DOS header cut short")
        << "cut.eps" << part("dos_binary.eps", 1.0).left(12) << damaged;
    QTest::newRow("wmf cut short") << "cut.wmf" << part("wmf_rects.wmf", 0.6) << damaged;
    QTest::newRow("wpg cut short") << "cut.wpg" << part("wpg_rects.wpg", 0.6) << damaged;
    QTest::newRow("dxf cut short") << "cut.dxf" << part("dxf_shapes.dxf", 0.7) << damaged;
    QTest::newRow("GEM img cut short") << "cut.img" << part("gem_mono.img", 0.8) << damaged;
    // A FlashPix .pix cut in half, as opposed to the Alias .pix row below.
    QTest::newRow("FlashPix cut short") << "cut.pix" << part("fpx_levels.pix", 0.5) << damaged;
    QTest::newRow("Alias pix 65535 x 65535")
        << "huge.pix" << QByteArray::fromHex("FFFFFFFF000000000008") + QByteArray(64, '\xff')
        << QStringLiteral("too large: 65535 x 65535");
}

void TestPictureDecoder::refusedWithReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // An empty content would come from a missing fixture, and an empty file would test something
    // else.
    QVERIFY(!content.isEmpty());
    const QString path = m_scratch.filePath(name);
    QVERIFY(test::WriteFile(path, content));
    // Both full and 64 × 64 reads must give the same reason.
    for (const QSize box : {QSize(), QSize(64, 64)}) {
        const DecodedPicture picture = LoadPictureScaled(path, box);
        QVERIFY(!picture.ok());
        QVERIFY2(PictureFailureReason(picture) == reason, qPrintable(picture.error));
    }
}

void TestPictureDecoder::truncatedJpeg()
{
    // JPEG allows a partial picture: what arrived, the rest filled in.
    PictureDecoder decoder;
    QString error;
    QVERIFY2(LoadPictureFile(decoder, Fixture("truncated.jpg"), &error), qPrintable(error));
    // The cut file still gives its full 160 × 120 frame.
    QCOMPARE(decoder.picture().size(), QSize(160, 120));
    const DecodedPicture scaled = LoadPictureScaled(Fixture("truncated.jpg"), QSize(40, 40));
    QVERIFY(scaled.ok());
    // A 40 box quarters 160 × 120 to 40 × 30.
    QCOMPARE(scaled.image.size(), QSize(40, 30));
}

void TestPictureDecoder::twoColourReduced_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("scaledByCaller"); // full picture, reduced after loading
    for (const char *name : {"two_colour.png", "two_colour.bmp"}) {
        QTest::addRow("%s reduced by the decoder", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s reduced by the caller", name) << QString::fromLatin1(name) << true;
    }
    // Large enough to be reduced while it is read rather than afterwards.
    QTest::newRow("large png reduced by the decoder") << "large" << false;
}

void TestPictureDecoder::twoColourReduced()
{
    // One bit per pixel with a blue and yellow palette, drawn at a quarter of
    // its size as previews and prints do.
    QFETCH(QString, fixture);
    QFETCH(bool, scaledByCaller);
    // Both ways of reducing aim at 16 × 12, so their results can be checked at the same sample
    // points.
    const QSize quarter(16, 12);
    QString path = Fixture(fixture);
    if (fixture == u"large") {
        path = m_scratch.filePath(QStringLiteral("two_colour_large.png"));
        // A 4800 × 3600 Mono picture packs 8 pixels per byte, 600 bytes a row. The first 300 bytes
        // (2400 pixels) use index 0, blue, and the rest index 1, yellow, so the left half is blue
        // and the right half yellow.
        QImage large(4800, 3600, QImage::Format_Mono);
        large.setColorTable({qRgb(0, 0, 255), qRgb(255, 255, 0)});
        for (int y = 0; y < large.height(); ++y) {
            uchar *line = large.scanLine(y);
            std::fill(line, line + 300, uchar(0x00));
            std::fill(line + 300, line + 600, uchar(0xFF));
        }
        QVERIFY(large.save(path, "PNG"));
    }
    QImage image;
    if (scaledByCaller) {
        PictureDecoder decoder;
        QVERIFY2(LoadPictureFile(decoder, path), qPrintable(decoder.error()));
        QCOMPARE(decoder.colorCount(), qint64(2));
        // The caller's way: load the full picture, then scale it with Qt's smooth scaling to
        // exactly 16 × 12.
        image = decoder.picture().scaled(quarter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        const DecodedPicture picture = LoadPictureScaled(path, quarter);
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        // The colour count is the file's, two, even though the result is reduced.
        QCOMPARE(picture.colors, qint64(2));
        image = picture.image;
    }
    QCOMPARE(image.size(), quarter);
    // At 16 × 12 the halves meet at x = 8. Points at x 2 to 6 must be blue and points at x 10 to
    // 13 yellow, each within 8 per channel.
    for (const QPoint p : {QPoint(2, 2), QPoint(6, 9), QPoint(4, 6)})
        QVERIFY2(Near(image.pixel(p), Qt::blue, 8), qPrintable(QColor(image.pixel(p)).name()));
    for (const QPoint p : {QPoint(10, 2), QPoint(13, 9), QPoint(12, 6)})
        QVERIFY2(Near(image.pixel(p), Qt::yellow, 8), qPrintable(QColor(image.pixel(p)).name()));
}

void TestPictureDecoder::rotation_data()
{
    // angle is in hundredths of a degree, as the row names show: 9000 is the quarter turn.
    QTest::addColumn<int>("angle");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("redCorner"); // where the red top-left corner ends up
    // Positive angles turn anticlockwise. The red top-left pixel of the 300 × 200 picture ends at
    // the bottom left, (0, 299), of the 200 × 300 result; -9000 and 27000 both put it at the top
    // right.
    QTest::newRow("quarter turn") << 9000 << QSize(200, 300) << QPoint(0, 299);
    QTest::newRow("quarter turn back") << -9000 << QSize(200, 300) << QPoint(199, 0);
    QTest::newRow("half turn") << 18000 << QSize(300, 200) << QPoint(299, 199);
    QTest::newRow("three quarters") << 27000 << QSize(200, 300) << QPoint(199, 0);
    // A full turn and no turn both leave the size and the red corner as they were.
    QTest::newRow("full turn") << 36000 << QSize(300, 200) << QPoint(0, 0);
    QTest::newRow("none") << 0 << QSize(300, 200) << QPoint(0, 0);
}

void TestPictureDecoder::rotation()
{
    QFETCH(int, angle);
    QFETCH(QSize, size);
    QFETCH(QPoint, redCorner);
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // A single red pixel marks the top left, so where it ends up shows the direction of the turn.
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    PictureDecoder decoder;
    decoder.setPicture(picture);
    // Blue is the fill colour for uncovered corners; quarter turns leave none, so only the red
    // pixel is checked.
    decoder.rotate(angle, Qt::blue);
    QCOMPARE(decoder.picture().size(), size);
    QCOMPARE(decoder.picture().pixel(redCorner), qRgb(255, 0, 0));
}

void TestPictureDecoder::decoderMembers()
{
    PictureDecoder decoder;
    // quad.tif records 200 dpi across and 100 down.
    QVERIFY(decoder.load(Fixture("quad.tif")));
    QCOMPARE(decoder.dpiX(), 200);
    QCOMPARE(decoder.dpiY(), 100);

    // A slanted turn: the bounding box, corners in the fill colour, the
    // picture's own colours in the middle; resolutions swap on quarter turns.
    decoder.rotate(4500, QColor(0, 0, 255));
    QCOMPARE(decoder.picture().size(), QSize(57, 57)); // (48 + 32) / sqrt(2)
    // Both opposite corners of the 57 × 57 box lie outside the turned picture, so they carry the
    // fill colour.
    QCOMPARE(decoder.picture().pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(decoder.picture().pixel(56, 56), qRgb(0, 0, 255));
    // The picture is turned back by -4500 and then by a quarter turn. Only the resolutions are
    // checked afterwards; the quarter turn swapped 200 and 100.
    decoder.rotate(-4500, Qt::white);
    decoder.rotate(9000, Qt::white);
    QCOMPARE(decoder.dpiX(), 100);
    QCOMPARE(decoder.dpiY(), 200);

    // release drops the picture and resets size, colour count and resolution to zero.
    decoder.release();
    QVERIFY(decoder.picture().isNull());
    QCOMPARE(decoder.width(), 0);
    QCOMPARE(decoder.height(), 0);
    QCOMPARE(decoder.colorCount(), qint64(0));
    QCOMPARE(decoder.dpiX(), 0);

    // A picture handed over: described by its own format, no resolution.
    QImage grey(10, 5, QImage::Format_Grayscale8);
    // A Grayscale8 picture is counted as 256 colours. A picture handed over carries no resolution
    // and leaves no error.
    grey.fill(128);
    decoder.setPicture(grey);
    QCOMPARE(decoder.width(), 10);
    QCOMPARE(decoder.height(), 5);
    QCOMPARE(decoder.colorCount(), qint64(256));
    QCOMPARE(decoder.dpiX(), 0);
    QVERIFY(decoder.error().isEmpty());
}

void TestPictureDecoder::parallelDecoding()
{
    // The print engine decodes on worker threads; every back end must cope.
    QStringList files;
    // The list mixes good files, an icon that needs the system loader, and two that must fail,
    // text.jpg and huge.pcx, so failures also happen in parallel.
    for (const char *name : {"quad.jpg", "exif_rot6.jpg", "quad.png", "quad.tif", "quad.pcx",
                             "quad.tga", "quad.pix", "quad.dcx", "quad.gif", "quad_rle4.rle",
                             "drawing.eps", "icon.ico", "text.jpg", "huge.pcx"})
        files << Fixture(QString::fromLatin1(name));
    QStringList work;
    // Six rounds of 14 files make 84 jobs, so the same file is decoded on several threads at once.
    for (int round = 0; round < 6; ++round)
        work << files;

    QThreadPool pool;
    // A private pool of four threads rather than the global one.
    pool.setMaxThreadCount(4);
    // blockingMapped returns the results in the order of work, so results[i] belongs to work[i].
    const QList<DecodedPicture> results = QtConcurrent::blockingMapped(
        &pool, work, [](const QString &path) { return LoadPictureScaled(path, QSize(20, 20)); });
    for (qsizetype i = 0; i < results.size(); ++i) {
        // Each result is compared with a load of the same file on this thread alone.
        const DecodedPicture expected = LoadPictureScaled(work[i], QSize(20, 20));
        QCOMPARE(results[i].ok(), expected.ok());
        QCOMPARE(results[i].image.size(), expected.image.size());
        // EPS results are compared for success and size only, not pixel by pixel.
        if (expected.ok() && !work[i].endsWith("eps"))
            QCOMPARE(results[i].image, expected.image);
    }
}

void TestPictureDecoder::backendOrder()
{
    QStringList names;
    for (const auto &backend : PictureBackends())
        names << backend->name();
    // At least the Qt readers first and GraphicsMagick and Ghostscript last.
    QVERIFY(names.size() >= 3);
    QCOMPARE(names.first(), QStringLiteral("Qt image readers"));
    QCOMPARE(names.mid(names.size() - 2),
             (QStringList{QStringLiteral("GraphicsMagick"), QStringLiteral("Ghostscript")}));

    // A compound-document .pix is FlashPix, any other an Alias picture; both
    // are read by our own readers, not by GraphicsMagick.
    const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const QByteArray alias("\x00\x30\x00\x20\x00\x00\x00\x00\x00\x08", 10);
    MagickBackend magick;
    // Whatever the build, GraphicsMagick must claim neither .pix header.
    QVERIFY(!magick.canRead(QStringLiteral("pix"), compound));
    QVERIFY(!magick.canRead(QStringLiteral("pix"), alias));
    // With three back ends or fewer the format readers are absent, so the claim order cannot be
    // checked.
    if (PictureBackends().size() <= 3)
        return;
    // Returns the name of the first back end in list order that accepts the header, so the order
    // decides who reads a suffix shared by two formats. Returns an empty text when no back end
    // does.
    const auto claimant = [](const QByteArray &head) {
        for (const auto &backend : PictureBackends())
            if (backend->canRead(QStringLiteral("pix"), head))
                return backend->name();
        return QString();
    };
    QCOMPARE(claimant(compound), QStringLiteral("FlashPix"));
    QCOMPARE(claimant(alias), QStringLiteral("Alias/Wavefront"));
}

void TestPictureDecoder::formatBackendsReached_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("wmf") << "wmf_rects.wmf";
    QTest::newRow("emf") << "emf_rects.emf";
    QTest::newRow("wpg") << "wpg_rects.wpg";
    QTest::newRow("dxf") << "dxf_shapes.dxf";
    QTest::newRow("GEM img") << "gem_ximg.img";
    QTest::newRow("FlashPix pix, not GraphicsMagick's") << "fpx_jpeg.pix";
    QTest::newRow("Alias pix, 8-bit grey") << "alias_grey.pix";
}

void TestPictureDecoder::formatBackendsReached()
{
    QFETCH(QString, fixture);
    // Unlike backendOrder, this test fails rather than returning early when the format back ends
    // are missing.
    QVERIFY2(PictureBackends().size() > 3, "the format back ends are part of every build");
    // A fixture missing from the checkout skips its row instead of failing it.
    if (!QFile::exists(Fixture(fixture)))
        QSKIP("fixture not present");
    // Their own tests check the drawing; here only that the decoder gets there.
    const DecodedPicture picture = LoadPictureScaled(Fixture(fixture), QSize(64, 64));
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    // The result must fit inside the 64 × 64 box on both sides.
    QVERIFY(picture.image.width() <= 64 && picture.image.height() <= 64);
    PictureDecoder decoder;
    // The native load must also reach the format's back end, without the system loader.
    QVERIFY2(decoder.load(Fixture(fixture)), qPrintable(decoder.error()));
}

void TestPictureDecoder::fileErrorPicture()
{
    const QImage picture = FileErrorPicture();
    // The picture shown for an unreadable file always has this fixed 73 × 80 size.
    QCOMPARE(picture.size(), QSize(73, 80));
}

// QTEST_MAIN builds main to run TestPictureDecoder's slots. The moc include supplies the Q_OBJECT
// code for the class declared in this file.
QTEST_MAIN(TestPictureDecoder)
#include "tst_picturedecoder.moc"
