// SPDX-License-Identifier: GPL-3.0-or-later
// HEIF, AVIF, WebP and JPEG XL photos: colours, reduced reading, orientation,
// and damaged files refused with their reason.
#include "EncodedPhotos.h"
#include "ExifFixtures.h"
#include "PictureBackends.h"
#include "PictureDecoder.h"
#include "PictureSize.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <jxl/encode_cxx.h>
#include <libheif/heif.h>
#include <memory>

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Which block of the stored picture shows at each corner (top left, top
// right, bottom left, bottom right) after each orientation, 1 to 8.
const int Corners[9][4] = {
    {},           {0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
    {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2},
};

// An empty text when the corners of image show the blocks of Corners[orientation].
QString CornerProblem(const QImage &image, int orientation)
{
    // Corners are checked in order 0 to 3 (top left, top right, bottom left, bottom right). The
    // first mismatch returns at once, so a failure message names only one corner even when several
    // are wrong.
    for (int corner = 0; corner < 4; ++corner) {
        // Corners[orientation][corner] says which stored block should now sit at this corner. For
        // orientation 3, a half turn, the top left must show block 3, the stored bottom right. Row
        // 0 of Corners is all zeros, so only orientations 1 to 8 mean anything, and those are the
        // only values the callers pass.
        const QColor expected = BlockColours[Corners[orientation][corner]];
        const QColor actual = BlockMiddle(image, corner);
        // The formats tested here may be coded lossily, so each colour goes through Near rather
        // than an equality test on the two QColor values.
        if (!Near(actual, expected))
            return QStringLiteral("corner %1 is %2, expected %3")
                .arg(corner)
                .arg(actual.name(), expected.name());
    }
    // An empty text means all four corners matched. Callers test isEmpty and print the text
    // otherwise, so one value is both verdict and message.
    return {};
}

// A lossless JPEG XL of picture with the orientation in its header, written
// through libjxl's encoder (the command-line encoder cannot set it).
QByteArray JxlWithOrientation(const QImage &picture, int orientation)
{
    // RGBA8888 keeps the bytes R, G, B, A in memory order on every platform, which is what the
    // four-channel UINT8 format below describes. The alpha byte is the one extra channel declared
    // in info.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    // JxlEncoderPtr is a std::unique_ptr that destroys the encoder, so the early returns below
    // leave nothing behind.
    const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info;
    // InitBasicInfo first gives every field a default, and the assignments after it change only
    // what this picture needs.
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(rgba.width());
    info.ysize = uint32_t(rgba.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.num_extra_channels = 1;
    info.alpha_bits = 8;
    // Lossless frames need the samples kept in their original colour encoding rather than the
    // encoder's internal one, hence this flag together with SetFrameLossless below.
    info.uses_original_profile = JXL_TRUE;
    // JxlOrientation numbers its values 1 to 8 as EXIF does, so the number casts straight across.
    // Only the header records it; the pixels stay as stored, and the reader must turn them.
    info.orientation = JxlOrientation(orientation);
    // Any refusal by the encoder returns an empty array, which jxlOrientation checks before
    // writing a file.
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS)
        return {};
    JxlColorEncoding colour;
    // JXL_FALSE asks for the colour form of sRGB rather than the grey one, matching
    // num_color_channels = 3.
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    JxlEncoderSetColorEncoding(encoder.get(), &colour);
    JxlEncoderFrameSettings *settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    // Four uint8 channels in native order, with alignment 0 meaning rows packed back to back. An
    // RGBA row is width × 4 bytes, always a multiple of four, so QImage adds no padding and the
    // two layouts agree; for 192 pixels a row is 768 bytes.
    const JxlPixelFormat format = {4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderAddImageFrame(settings, &format, rgba.constBits(), size_t(rgba.sizeInBytes())) !=
        JXL_ENC_SUCCESS)
        return {};
    // Closing the input tells the encoder that no more frames follow; until then ProcessOutput
    // cannot report the stream finished.
    JxlEncoderCloseInput(encoder.get());
    // The buffer starts at 4096 bytes and doubles each time the encoder asks for more room: 4096,
    // 8192, 16384 and so on.
    QByteArray out(4096, Qt::Uninitialized);
    size_t used = 0;
    for (;;) {
        // next points just past the bytes already written; ProcessOutput advances it and lowers
        // avail by what it writes.
        uint8_t *next = reinterpret_cast<uint8_t *>(out.data()) + used;
        size_t avail = size_t(out.size()) - used;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &avail);
        // used is worked out from how far next moved, before any resize. A resize may move the
        // array's data and leave next pointing into the old buffer.
        used = size_t(next - reinterpret_cast<uint8_t *>(out.data()));
        if (status == JXL_ENC_SUCCESS)
            break;
        // Any status other than success or a request for more room is an encoder error and gives
        // an empty array.
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return {};
        out.resize(out.size() * 2);
    }
    // The array is cut back from its doubled capacity to the bytes actually written.
    out.resize(qsizetype(used));
    return out;
}

// A HEIC (or AVIF) of picture whose container turns and mirrors it to the
// orientation, with the EXIF numbering: libheif writes the irot and imir
// boxes itself (heif-enc cannot).
QString WriteHeifWithOrientation(const QImage &picture, int orientation,
                                 heif_compression_format coding, const QString &path)
{
    // RGB888 keeps three bytes per pixel in R, G, B order, the same as
    // heif_chroma_interleaved_RGB. Its rows may be padded, which is why the copy below goes row by
    // row.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Each libheif object is held in a unique_ptr with its matching free or release function, so
    // every return path frees what was made.
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              heif_context_free);
    heif_encoder *encoderRaw = nullptr;
    // libheif hands out an encoder only when it was built with one for the requested coding.
    // Without one the test fails with "no encoder".
    if (heif_context_get_encoder_for_format(context.get(), coding, &encoderRaw).code !=
        heif_error_Ok)
        return QStringLiteral("no encoder");
    const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(
        encoderRaw, heif_encoder_release);
    // Quality 90 is lossy, so colours come back close but not exact; this is why corners are
    // checked through CornerProblem's Near comparison.
    heif_encoder_set_lossy_quality(encoder.get(), 90);
    heif_image *imageRaw = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &imageRaw);
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(imageRaw,
                                                                           heif_image_release);
    // A single interleaved plane at 8 bits per sample holds all three channels.
    heif_image_add_plane(image.get(), heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    // libheif picks its own stride, which need not equal QImage's bytesPerLine, so each row is
    // placed at y * stride.
    uint8_t *plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    // Each row copies width × 3 bytes, 576 for a 192-pixel picture, and leaves padding on either
    // side untouched.
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, plane + y * stride);
    const std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    // heif_orientation uses the EXIF numbering 1 to 8. libheif stores it as irot and imir boxes
    // instead of turning the pixels, so the reader has to apply them.
    options->image_orientation = heif_orientation(orientation);
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), nullptr)
            .code != heif_error_Ok)
        return QStringLiteral("encoding failed");
    const heif_error written = heif_context_write_to_file(context.get(), path.toLocal8Bit());
    // An empty text means success; otherwise the text is libheif's own message, which
    // heifContainerOrientation prints on failure.
    return written.code == heif_error_Ok ? QString() : QString::fromUtf8(written.message);
}

} // namespace

// QTest runs each private slot as a test function. Each _data slot supplies the rows for the slot
// of the same name without that suffix.
class TestPhotoFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesBlocks_data();
    void decodesBlocks();
    void heifThumbnailServesSmallViews();
    void avifContainerTurnsAndMirrors_data();
    void avifContainerTurnsAndMirrors();
    void heifContainerOrientation_data();
    void heifContainerOrientation();
    void jxlOrientation_data();
    void jxlOrientation();
    void animatedWebpShowsFirstFrame();
    void refusedWithReason_data();
    void refusedWithReason();
    void sizeFromHeaders_data();
    void sizeFromHeaders();

private:
    // Runs an outside encoder on picture and returns the written file's path, or a text beginning
    // "skip:" or "fail:". ENCODED turns those into a skip or a failure.
    QString encode(const QString &name, const QString &suffix, QStringList extra = {},
                   QImage picture = ColourBlocks());

    // One temporary folder serves every test and is removed together with the test object.
    QTemporaryDir m_dir;
};

// The colour blocks of a picture stored with an orientation, read at full
// and reduced size: upright, at the upright size.
static void CheckUpright(const QString &path, int orientation)
{
    // Orientations 5 to 8 include a quarter turn, so the stored 192 × 128 blocks stand upright as
    // 128 × 192. Orientations 1 to 4 keep the width and height.
    const QSize upright = orientation >= 5 ? QSize(128, 192) : QSize(192, 128);
    // An empty QSize asks for the full size and 64 × 64 for a reduced read, so both ways of
    // decoding must apply the orientation.
    for (const QSize box : {QSize(), QSize(64, 64)}) {
        const DecodedPicture picture = LoadPictureScaled(path, box);
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        QCOMPARE(picture.sourceSize, upright);
        // The box is fitted to the upright size, not the stored one. A reader that fitted before
        // turning would return the wrong shape here.
        QCOMPARE(picture.image.size(), FitInside(upright, box));
        const QString problem = CornerProblem(picture.image, orientation);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

void TestPhotoFormats::initTestCase()
{
    // Without a usable scratch folder no test can write its files, so the run stops here.
    QVERIFY(m_dir.isValid());
}

QString TestPhotoFormats::encode(const QString &name, const QString &suffix, QStringList extra,
                                 QImage picture)
{
    QString out;
    const QString problem = EncodePhoto(picture, m_dir.path(), name, suffix, &out, extra);
    // A missing encoder program shows up as "not installed" in EncodePhoto's message and becomes a
    // skip, so machines without the tools still pass. Any other message is a failure.
    if (problem.contains(QStringLiteral("not installed")))
        return QStringLiteral("skip:") + problem;
    if (!problem.isEmpty())
        return QStringLiteral("fail:") + problem;
    // On success out holds the path of the file that was written.
    return out;
}

// This is a macro, not a function, because QSKIP and QVERIFY2 must return from the calling test
// function. mid(5) drops the five characters of "skip:". It declares var, so a test can use each
// name once.
#define ENCODED(var, ...)                                                                          \
    const QString var = encode(__VA_ARGS__);                                                       \
    if (var.startsWith(QStringLiteral("skip:")))                                                   \
        QSKIP(qPrintable(var.mid(5)));                                                             \
    QVERIFY2(!var.startsWith(QStringLiteral("fail:")), qPrintable(var))

void TestPhotoFormats::decodesBlocks_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    // Each format gets two rows: a full read, and a 48 × 48 box, which fits 192 × 128 at a quarter
    // scale to 48 × 32.
    for (const char *suffix : {"heic", "avif", "webp", "jxl"}) {
        QTest::addRow("%s full", suffix)
            << QString::fromLatin1(suffix) << QSize() << QSize(192, 128);
        QTest::addRow("%s reduced", suffix)
            << QString::fromLatin1(suffix) << QSize(48, 48) << QSize(48, 32);
    }
}

void TestPhotoFormats::decodesBlocks()
{
    QFETCH(QString, suffix);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    ENCODED(path, QStringLiteral("blocks"), suffix);
    const DecodedPicture picture = LoadPictureScaled(path, box);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), expected);
    QCOMPARE(picture.sourceSize, QSize(192, 128));
    // 16777216 is 2^24, every 8-bit RGB colour, so a palette count would fail here.
    QVERIFY(picture.colors >= 16777216);
    // Orientation 1 is the stored layout, so the blocks must sit where they were drawn.
    const QString problem = CornerProblem(picture.image, 1);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPhotoFormats::heifThumbnailServesSmallViews()
{
    // Views up to 64 pixels come from the file's thumbnail: still the whole
    // picture, at the size asked for, with the full picture's size reported.
    ENCODED(path, QStringLiteral("thumbed"), QStringLiteral("heic"),
            {QStringLiteral("-t"), QStringLiteral("64")});
    // Both boxes are at most 64 pixels, the thumbnail size requested with "-t 64". Both must still
    // be fitted to the full 192 × 128 shape, giving 48 × 32 for the smaller one.
    for (const QSize box : {QSize(48, 48), QSize(64, 64)}) {
        const DecodedPicture small = LoadPictureScaled(path, box);
        QVERIFY2(small.ok(), qPrintable(small.error));
        QCOMPARE(small.sourceSize, QSize(192, 128));
        QCOMPARE(small.image.size(), FitInside(QSize(192, 128), box));
        QVERIFY(CornerProblem(small.image, 1).isEmpty());
    }
    // Larger than the thumbnail: the picture itself.
    const DecodedPicture large = LoadPictureScaled(path, {96, 96});
    // A 96 box halves 192 × 128 to 96 × 64. That is larger than the 64-pixel thumbnail, so this
    // read must use the main picture.
    QCOMPARE(large.image.size(), QSize(96, 64));
    QVERIFY(CornerProblem(large.image, 1).isEmpty());
}

void TestPhotoFormats::avifContainerTurnsAndMirrors_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("orientation"); // the same turn as an EXIF orientation
    // irot turns anticlockwise by quarters.
    QTest::newRow("irot 1") << QStringList{"--irot", "1"} << 8;
    QTest::newRow("irot 2") << QStringList{"--irot", "2"} << 3;
    QTest::newRow("irot 3") << QStringList{"--irot", "3"} << 6;
    // imir mirrors top to bottom (mode 0) or left to right (mode 1); a turn
    // comes before the mirror.
    QTest::newRow("imir 0") << QStringList{"--imir", "0"} << 4;
    QTest::newRow("imir 1") << QStringList{"--imir", "1"} << 2;
    // Because the turn comes first, a quarter turn plus a top-to-bottom mirror matches EXIF 5.
    // With a left-to-right mirror it matches EXIF 7; these are the two orientations here that both
    // turn and mirror.
    QTest::newRow("irot 1 imir 0") << QStringList{"--irot", "1", "--imir", "0"} << 5;
    QTest::newRow("irot 1 imir 1") << QStringList{"--irot", "1", "--imir", "1"} << 7;
}

void TestPhotoFormats::avifContainerTurnsAndMirrors()
{
    QFETCH(QStringList, options);
    QFETCH(int, orientation);
    // The file name is the row's tag with the spaces removed, so "irot 1 imir 0" gives
    // "turnedirot1imir0" and each row writes its own file.
    ENCODED(path, QStringLiteral("turned%1").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')),
            QStringLiteral("avif"), options);
    // Checks both full and 64 × 64 reads, sizes and corners, against the EXIF number given in the
    // row.
    CheckUpright(path, orientation);
}

void TestPhotoFormats::heifContainerOrientation_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("orientation");
    // Eight orientations for each of two containers make 16 rows.
    for (const char *suffix : {"heic", "avif"})
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("%s %d", suffix, orientation)
                << QString::fromLatin1(suffix) << orientation;
}

void TestPhotoFormats::heifContainerOrientation()
{
    QFETCH(QString, suffix);
    QFETCH(int, orientation);
    // Each row gets its own file, for example boxes3.avif for AVIF with orientation 3.
    const QString path = m_dir.filePath(QStringLiteral("boxes%1.%2").arg(orientation).arg(suffix));
    const QString problem = WriteHeifWithOrientation(
        ColourBlocks(), orientation,
        suffix == u"heic" ? heif_compression_HEVC : heif_compression_AV1, path);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    CheckUpright(path, orientation);
}

void TestPhotoFormats::jxlOrientation_data()
{
    QTest::addColumn<int>("orientation");
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("%d", orientation) << orientation;
}

void TestPhotoFormats::jxlOrientation()
{
    QFETCH(int, orientation);
    const QByteArray bytes = JxlWithOrientation(ColourBlocks(), orientation);
    // An empty array means libjxl refused the picture or the settings.
    QVERIFY(!bytes.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("oriented%1.jxl").arg(orientation));
    QVERIFY(WriteFile(path, bytes));
    CheckUpright(path, orientation);
}

void TestPhotoFormats::animatedWebpShowsFirstFrame()
{
    // The second frame is plain black. A reader that showed any frame but the first, or a mix of
    // frames, would fail the corner check.
    QImage second(192, 128, QImage::Format_RGB32);
    second.fill(Qt::black);
    const QString first = m_dir.filePath(QStringLiteral("frame1.png"));
    const QString other = m_dir.filePath(QStringLiteral("frame2.png"));
    // Both frames are saved as PNG files because img2webp takes its frames from files.
    QVERIFY(ColourBlocks().save(first) && second.save(other));
    const QString path = m_dir.filePath(QStringLiteral("animated.webp"));
    // "-loop 0" repeats forever and -lossy codes lossily. The input stands ahead of the black
    // frame in the argument list, so the blocks are frame one.
    const QString problem =
        RunEncoder(QStringLiteral("img2webp"),
                   {QStringLiteral("-loop"), QStringLiteral("0"), QStringLiteral("-lossy"),
                    QStringLiteral("%in"), other, QStringLiteral("-o"), QStringLiteral("%out")},
                   first, path);
    if (problem.contains(QStringLiteral("not installed")))
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Reads at full size and in a 96 box, which gives 96 × 64.
    for (const QSize box : {QSize(), QSize(96, 96)}) {
        const DecodedPicture picture = LoadPictureScaled(path, box);
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        QCOMPARE(picture.image.size(), FitInside(QSize(192, 128), box));
        QVERIFY(CornerProblem(picture.image, 1).isEmpty());
    }
}

void TestPhotoFormats::refusedWithReason_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<PictureFailure>("failure");
    QTest::addColumn<QString>("reason");
    // Three kinds of damage for each of four formats make 12 rows, plus one row for HEIC alone.
    for (const char *suffix : {"heic", "avif", "webp", "jxl"}) {
        const QString type = QString::fromLatin1(suffix);
        QTest::addRow("%s cut short", suffix)
            << type << QStringLiteral("cut") << PictureFailure::Damaged
            << QStringLiteral("damaged");
        QTest::addRow("%s garbled", suffix) << type << QStringLiteral("garble")
                                            << PictureFailure::Damaged << QStringLiteral("damaged");
        QTest::addRow("%s text", suffix)
            << type << QStringLiteral("text") << PictureFailure::NotAPicture
            << QStringLiteral("not a picture");
    }
    // Only HEIC carries the "hvc1" marker that the codec damage looks for, so this row exists for
    // it alone.
    QTest::newRow("heic unknown codec")
        << QStringLiteral("heic") << QStringLiteral("codec") << PictureFailure::UnsupportedCodec
        << QStringLiteral("unsupported HEIF codec");
}

void TestPhotoFormats::refusedWithReason()
{
    QFETCH(QString, suffix);
    QFETCH(QString, damage);
    QFETCH(PictureFailure, failure);
    QFETCH(QString, reason);
    // A good file is encoded first and then damaged, so every row starts from a valid picture of
    // its format.
    ENCODED(path, QStringLiteral("whole"), suffix);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Four kinds of damage. cut keeps the first two thirds, so 9000 bytes become 6000. garble XORs
    // every third byte of the second half, stopping eight bytes short of the end. text replaces
    // the whole file. codec renames the codec.
    if (damage == u"cut") {
        bytes.truncate(bytes.size() * 2 / 3);
    } else if (damage == u"garble") {
        // The coded picture data, past every header.
        for (qsizetype i = bytes.size() / 2; i < bytes.size() - 8; i += 3)
            bytes[i] = char(bytes[i] ^ 0x5a);
    } else if (damage == u"text") {
        bytes = QByteArrayLiteral("Words.\n"); // shorter than any header
    } else if (damage == u"codec") {
        // The picture becomes a VVC one, which no decoder here reads.
        const qsizetype at = bytes.indexOf("hvc1");
        QVERIFY(at > 0);
        // The new four-byte name has the same length, so every offset and box size in the file
        // stays correct.
        bytes.replace(at, 4, "vvc1");
    }
    // The file is named after the damage, for example cut.heic, so rows for the same format write
    // different files.
    const QString broken = m_dir.filePath(damage + QStringLiteral(".") + suffix);
    QVERIFY(WriteFile(broken, bytes));
    for (const QSize box : {QSize(), QSize(32, 32)}) {
        const DecodedPicture picture = LoadPictureScaled(broken, box);
        QVERIFY(!picture.ok());
        // The failure class must match, and the decoder's error text is printed if it does not.
        QVERIFY2(picture.failure == failure, qPrintable(picture.error));
        QCOMPARE(PictureFailureReason(picture), reason);
    }
}

void TestPhotoFormats::sizeFromHeaders_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("upright");
    QTest::newRow("heic") << QStringLiteral("heic") << QStringList() << QSize(192, 128);
    QTest::newRow("avif turned") << QStringLiteral("avif") << QStringList{"--irot", "1"}
                                 << QSize(128, 192);
    QTest::newRow("webp") << QStringLiteral("webp") << QStringList() << QSize(192, 128);
    QTest::newRow("jxl") << QStringLiteral("jxl") << QStringList() << QSize(192, 128);
}

// The print check asks every picture's size: read from the headers, upright.
void TestPhotoFormats::sizeFromHeaders()
{
    QFETCH(QString, suffix);
    QFETCH(QStringList, options);
    QFETCH(QSize, upright);
    ENCODED(path, QStringLiteral("sized"), suffix, options);
    // ReadPicturePixels reports the kind and the upright size, so the AVIF row turned by irot 1
    // must give 128 × 192.
    const PicturePixels pixels = ReadPicturePixels(path);
    QCOMPARE(pixels.kind, PicturePixels::Kind::Raster);
    QCOMPARE(pixels.size, upright);
    if (suffix != u"webp") // Qt's own reader tells a WebP's size
        QCOMPARE(SizeFromHeaders(path), upright);
}

// QTEST_MAIN builds main, which creates TestPhotoFormats and runs its slots. The moc include
// supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestPhotoFormats)
#include "PictureLimits.h"
#include "tst_photoformats.moc"
