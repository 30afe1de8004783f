// SPDX-License-Identifier: GPL-3.0-or-later
// The one metadata path: every format's EXIF orientation turns its picture
// upright, and its date taken is read, whichever container holds the EXIF.
#include "DngWriter.h"
#include "ExifFixtures.h"
#include "PictureDecoder.h"
#include "PictureMetadata.h"

#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The instant every format's date taken must read back as; since QDateTime compares instants, a
// reader giving the same moment in another zone also passes.
const QDateTime TakenMoment(QDate(2019, 7, 21), QTime(14, 5, 9), Qt::UTC);
// TakenMoment in EXIF's "YYYY:MM:DD HH:MM:SS" text form: 19 characters, 20 with the NUL that
// OrientedExif appends.
const QByteArray Taken("2019:07:21 14:05:09");

// The upright picture: four quarters in different colours, wider than high.
const QSize Upright(48, 32);
// Indexed 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, the order UprightColour and
// upright's sampling both use.
const QColor Quarter[4] = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 60, 220),
                           QColor(240, 220, 40)};

QColor UprightColour(int x, int y)
{
    // Row half picks 0 or 2 and column half adds 0 or 1; for example (30, 5) in 48x32 has y below
    // 16 and x at least 24, so it gives index 1, green.
    return Quarter[(y < Upright.height() / 2 ? 0 : 2) + (x < Upright.width() / 2 ? 0 : 1)];
}

// The picture as a camera held at `orientation` stores it: stored pixel
// (x, y) is the upright pixel the EXIF definition of the orientation names.
QImage Stored(int orientation)
{
    // Orientations 5 to 8 swap the axes, so those pictures are stored 32 wide and 48 high.
    const bool sideways = orientation >= 5;
    const QSize size = sideways ? Upright.transposed() : Upright;
    const int w = size.width(), h = size.height();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QPoint at;
            // Each case maps a stored pixel to the upright pixel it shows; for 6, with w 32 and h
            // 48, stored (0, 0) takes upright (47, 0), the top-right corner, so turning the stored
            // picture a quarter clockwise restores it.
            switch (orientation) {
            case 2:
                at = {w - 1 - x, y};
                break;
            case 3:
                at = {w - 1 - x, h - 1 - y};
                break;
            case 4:
                at = {x, h - 1 - y};
                break;
            case 5:
                at = {y, x};
                break;
            case 6:
                at = {h - 1 - y, x};
                break;
            case 7:
                at = {h - 1 - y, w - 1 - x};
                break;
            case 8:
                at = {y, w - 1 - x};
                break;
            // Orientation 1, and any value outside 2 to 8, copies the upright picture unchanged.
            default:
                at = {x, y};
                break;
            }
            image.setPixelColor(x, y, UprightColour(at.x(), at.y()));
        }
    }
    return image;
}

// A TIFF structure with IFD0 holding the orientation and a pointer to an
// Exif IFD with the date taken.
QByteArray OrientedExif(int orientation)
{
    QByteArray t("II*\0", 4);
    // Little-endian throughout. IFD0 starts at 8 with two 12-byte entries, so its next-IFD pointer
    // ends at 38, where the Exif IFD begins; that IFD's single entry and zero pointer end at 56,
    // where the date string goes.
    PutU32(t, 8, false);
    PutU16(t, 2, false);
    PutU16(t, 0x0112, false); // Orientation, SHORT, 1
    PutU16(t, 3, false);
    PutU32(t, 1, false);
    // A SHORT fits in the 4-byte value field; written little-endian, it fills the first two bytes
    // as TIFF expects.
    PutU32(t, quint32(orientation), false);
    PutU16(t, 0x8769, false); // Exif IFD at 38
    PutU16(t, 4, false);
    PutU32(t, 1, false);
    PutU32(t, 38, false);
    PutU32(t, 0, false);
    PutU16(t, 1, false);
    PutU16(t, 0x9003, false); // DateTimeOriginal at 56
    PutU16(t, 2, false);
    // ASCII, with the count including the NUL; 20 bytes are too many for the value field, so it
    // holds the offset 56 instead.
    PutU32(t, quint32(Taken.size() + 1), false);
    PutU32(t, 56, false);
    PutU32(t, 0, false);
    return t + Taken + '\0';
}

QByteArray Le32(quint32 v)
{
    QByteArray b;
    PutU32(b, v, false);
    return b;
}

// Fourcc, little-endian body length, body, then one pad byte for odd lengths; the length field
// excludes the pad.
QByteArray RiffChunk(const QByteArray &type, const QByteArray &body)
{
    QByteArray chunk = type + Le32(quint32(body.size())) + body;
    if (body.size() & 1)
        chunk += '\0';
    return chunk;
}

// A lossless WebP in the extended layout, with an EXIF chunk after the picture.
QByteArray WebpWithExif(const QImage &image, const QByteArray &tiff)
{
    QByteArray simple;
    QBuffer buffer(&simple);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100);
    if (!writer.write(image))
        return {};
    // Drops the 12-byte RIFF header, keeping only the image chunk to place after VP8X.
    const QByteArray picture = simple.mid(12); // the one chunk after "RIFF....WEBP"
    // The VP8X body is a flags byte, three reserved bytes, then width minus 1 and height minus 1
    // as 24-bit little-endian values; 48x32 stores 47 and 31.
    QByteArray header(10, '\0');
    header[0] = 0x08; // EXIF present
    const quint32 w = quint32(image.width() - 1), h = quint32(image.height() - 1);
    for (int i = 0; i < 3; ++i) {
        header[4 + i] = char((w >> (8 * i)) & 0xff);
        header[7 + i] = char((h >> (8 * i)) & 0xff);
    }
    const QByteArray body = "WEBP" + RiffChunk("VP8X", header) + picture + RiffChunk("EXIF", tiff);
    // The RIFF size counts everything after its own field, starting from "WEBP".
    return "RIFF" + Le32(quint32(body.size())) + body;
}

QByteArray TiffFile(const QImage &image, int orientation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The list is indexed by EXIF orientation and holds QImageIOHandler::Transformation values: 6
    // gives 4 (Rotate90), 8 gives 7 (Rotate270), 5 gives 6 (FlipAndRotate90); index 0 is never
    // used.
    QImageWriter writer(&buffer, "tiff");
    // Qt writes the transformation as the TIFF orientation tag.
    writer.setTransformation(QImageIOHandler::Transformations(
        orientation == 1
            ? QImageIOHandler::TransformationNone
            : QImageIOHandler::Transformation(QList<int>{0, 0, 1, 3, 2, 6, 4, 5, 7}[orientation])));
    // An empty result marks a failed write, which upright's isEmpty check turns into a failure.
    return writer.write(image) ? bytes : QByteArray();
}

using Maker = QByteArray (*)(int orientation);

// Each maker pairs OrientedExif with the picture stored for the same orientation. MakeTiff passes
// no OrientedExif, so dateTaken_data builds its TIFF row from ExifTiff instead.
QByteArray MakeJpeg(int orientation)
{
    return JpegWithExif(OrientedExif(orientation), Stored(orientation));
}
QByteArray MakePng(int orientation)
{
    return PngWithExif(OrientedExif(orientation), Stored(orientation));
}
QByteArray MakeWebp(int orientation)
{
    return WebpWithExif(Stored(orientation), OrientedExif(orientation));
}
QByteArray MakeTiff(int orientation)
{
    return TiffFile(Stored(orientation), orientation);
}

QString Describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

// Lets the function-pointer type serve as a QTest data column.
Q_DECLARE_METATYPE(Maker)

class TestPictureMetadata : public QObject
{
    Q_OBJECT

private slots:
    void upright_data();
    void upright();
    void dateTaken_data();
    void dateTaken();
    void heifDateTaken();

private:
    // Writes bytes into m_dir and returns the path, or an empty string if WriteFile fails.
    QString write(const QString &name, const QByteArray &bytes);
    // Every row writes into this one directory, so a reused name such as "turned.jpg" replaces the
    // previous row's file.
    QTemporaryDir m_dir;
};

QString TestPictureMetadata::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    return WriteFile(path, bytes) ? path : QString();
}

void TestPictureMetadata::upright_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<Maker>("make");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("box");
    const struct
    {
        const char *extension;
        Maker make;
    } formats[] = {{"jpg", MakeJpeg}, {"png", MakePng}, {"webp", MakeWebp}, {"tif", MakeTiff}};
    for (const auto &format : formats) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            // An empty box means decoding at full size.
            QTest::addRow("%s %d", format.extension, orientation)
                << QString::fromLatin1(format.extension) << format.make << orientation << QSize();
        }
        // Adds one reduced row per format: 4 formats times 9 rows gives 36 cases.
        QTest::addRow("%s 6, reduced", format.extension)
            << QString::fromLatin1(format.extension) << format.make << 6 << QSize(24, 24);
    }
}

void TestPictureMetadata::upright()
{
    QFETCH(QString, extension);
    QFETCH(Maker, make);
    QFETCH(int, orientation);
    QFETCH(QSize, box);
    const QByteArray bytes = make(orientation);
    QVERIFY(!bytes.isEmpty());
    const QString path = write(QStringLiteral("turned.") + extension, bytes);
    // Metadata reports the orientation as stored; the decoder must then apply it.
    QCOMPARE(ReadPictureMetadata(path).orientation, orientation);

    const DecodedPicture picture = LoadPictureScaled(path, box);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    // sourceSize is the upright size, 48x32, even when the stored picture is 32x48.
    QCOMPARE(picture.sourceSize, Upright);
    // 48x32 fitted into 24x24 scales by one half, giving 24x16.
    const QSize size = box.isEmpty() ? Upright : QSize(24, 16);
    QCOMPARE(picture.image.size(), size);
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Samples the centre of each quarter; quarter 3 in 48x32 lands at (36, 24).
        const QPoint at((quarter % 2 * 2 + 1) * size.width() / 4,
                        (quarter / 2 * 2 + 1) * size.height() / 4);
        const QColor seen = picture.image.pixelColor(at);
        const QColor want = Quarter[quarter];
        // A per-channel tolerance of 40 absorbs JPEG loss and scaling blur.
        QVERIFY2(std::abs(seen.red() - want.red()) < 40 &&
                     std::abs(seen.green() - want.green()) < 40 &&
                     std::abs(seen.blue() - want.blue()) < 40,
                 qPrintable(QStringLiteral("quarter %1: %2 for %3")
                                .arg(quarter)
                                .arg(Describe(seen), Describe(want))));
    }
}

void TestPictureMetadata::dateTaken_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("JPEG") << "d.jpg" << MakeJpeg(1);
    QTest::newRow("PNG") << "d.png" << MakePng(1);
    QTest::newRow("WebP") << "d.webp" << MakeWebp(1);
    QTest::newRow("TIFF") << "d.tif" << ExifTiff(Taken);
    DngPicture dng;
    dng.size = QSize(16, 16);
    // A flat grey sensor; only the date matters here.
    dng.linear = [](int, int) {
        return std::array<double, 3>{0.5, 0.5, 0.5};
    };
    dng.dateTaken = Taken;
    QTest::newRow("DNG") << "d.dng" << WriteDng(dng);
}

void TestPictureMetadata::dateTaken()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = write(name, bytes);
    QCOMPARE(ReadPictureMetadata(path).dateTaken, TakenMoment);
    // Reading from memory must agree with reading from the file.
    QCOMPARE(ReadPictureMetadata(bytes).dateTaken, TakenMoment);
}

// HEIF's EXIF as libheif hands it over (a 4-byte offset to the TIFF header,
// then "Exif\0\0"), and a whole HEIF file through exiv2's BMFF reader.
void TestPictureMetadata::heifDateTaken()
{
    // The leading big-endian 6 is the length of "Exif\0\0", so the TIFF header follows right after
    // it.
    QByteArray block("\0\0\0\6Exif\0\0", 10);
    block += OrientedExif(6);
    const PictureMetadata fromBlock = MetadataFromExif(block);
    QCOMPARE(fromBlock.dateTaken, TakenMoment);
    QCOMPARE(fromBlock.orientation, 6);

    // The in-memory check above still runs when the encoder is missing; only the whole-file part
    // is skipped.
    const QString encoder = QStandardPaths::findExecutable(QStringLiteral("heif-enc"));
    if (encoder.isEmpty())
        QSKIP("heif-enc (libheif-examples) is not installed");
    const QString jpeg = write(QStringLiteral("h.jpg"), MakeJpeg(1));
    for (const char *name : {"h.heic", "h.avif"}) {
        const QString heif = m_dir.filePath(QString::fromLatin1(name));
        QStringList arguments = {QStringLiteral("-o"), heif, jpeg};
        // With -A, heif-enc writes AV1, which makes an AVIF file.
        if (heif.endsWith(u"avif"))
            arguments.prepend(QStringLiteral("-A"));
        // The date check below holds only if heif-enc carried the JPEG's EXIF into the HEIF file.
        QCOMPARE(QProcess::execute(encoder, arguments), 0);
        QCOMPARE(ReadPictureMetadata(heif).dateTaken, TakenMoment);
    }
}

QTEST_MAIN(TestPictureMetadata)
#include "tst_picturemetadata.moc"
