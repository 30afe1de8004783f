// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlashPixReader.h"

#include "FormatLimits.h"

#include <QMap>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <jpeglib.h>
#include <vector>

namespace kelvora::formats {

namespace {

// Subimage streams start with a fixed preamble; offsets count from its end.
constexpr int kStreamPreamble = 28;
// Tile sides above this are refused both in the level header and in each JPEG tile; the value also
// sizes the scanline buffer in decodeJpegTile (4096 samples of up to four channels each).
constexpr int kMaxTileSide = 4096;
// ReadLevels probes the storages named Resolution 0000 to Resolution 0063 and no further.
constexpr int kMaxResolutions = 64;
// Real files use 64 x 64 tiles, so even the largest picture allowed needs
// fewer; every tile costs a decoder set-up, whatever its size.
constexpr qint64 kMaxTiles = 65536;
// readStream refuses any stream larger than this (512 MiB) before it allocates.
constexpr qint64 kMaxStreamBytes = qint64(512) * 1024 * 1024;

// Colour-space codes as colourPlan reads them from the top 16 bits of a channel's entry; only
// Monochrome, PhotoYcc and NifRgb change what samplesToPixels does, and any other code is treated
// as plain RGB.
enum ColourSpace
{
    Colourless = 0,
    Monochrome = 1,
    PhotoYcc = 2,
    NifRgb = 3
};
// A channel whose entry has these low 15 bits is taken as opacity rather than colour.
constexpr quint32 kOpacityType = 0x7FFE;

// Holds one GObject reference.
template <typename T> class GRef
{
public:
    // Takes over a reference the caller already owns and adds none; nullptr is allowed.
    explicit GRef(T *p = nullptr) : m_p(p) {}
    ~GRef()
    {
        if (m_p)
            g_object_unref(m_p);
    }
    // Copying is barred so that each held reference is dropped exactly once.
    GRef(const GRef &) = delete;
    GRef &operator=(const GRef &) = delete;
    T *get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T *m_p;
};

// Little-endian 32-bit read; the caller must have checked that at + 4 fits in d.
quint32 u32(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

// Reads a whole stream into out. Returns false when the size is negative, above kMaxStreamBytes,
// or the read fails; an empty stream gives an empty out and true.
bool readStream(GsfInput *input, QByteArray *out)
{
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > kMaxStreamBytes)
        return false;
    out->resize(qsizetype(size));
    if (size == 0)
        return true;
    return gsf_input_read(input, size_t(size), reinterpret_cast<guint8 *>(out->data())) != nullptr;
}

// The child of a storage by name; nullptr when absent.
GsfInput *child(GsfInfile *storage, const char *name)
{
    return gsf_infile_child_by_name(storage, name);
}

// The returned storage is borrowed from whoever holds the input. A child counts as a storage only
// when it is an infile that reports zero or more children.
GsfInfile *asStorage(GsfInput *input)
{
    if (input && GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0)
        return GSF_INFILE(input);
    return nullptr;
}

// The properties of the first section of an OLE property set stream that
// this reader needs: whole numbers, reals and blobs, by id.
class PropertySet
{
public:
    // Anything shorter than 48 bytes, or without 0xFFFE in its first two bytes, yields an empty
    // set, so every lookup then returns its fall-back.
    explicit PropertySet(const QByteArray &d)
    {
        if (d.size() < 48 || qFromLittleEndian<quint16>(d.constData()) != 0xFFFE)
            return;
        // The offset of the first section is read at byte 44; it must leave room for the section's
        // size and count words.
        const quint32 section = u32(d, 44);
        if (section > quint32(d.size()) - 8)
            return;
        // Each entry is eight bytes: the id, then the value's offset from the section start. The
        // loop stops at the first entry past the end and after 100000 entries, but it only skips
        // values whose offset is out of range.
        const quint32 count = u32(d, section + 4);
        for (quint32 i = 0; i < count && i < 100000; ++i) {
            const qint64 entry = qint64(section) + 8 + qint64(i) * 8;
            if (entry + 8 > d.size())
                return;
            const quint32 id = u32(d, entry);
            const qint64 at = qint64(section) + u32(d, entry + 4);
            if (at < 0 || at + 8 > d.size())
                continue;
            const quint32 type = u32(d, at);
            // A blob is a length followed by its bytes, and it is kept only when the length fits
            // in what is left: at = 100 in a 120-byte stream allows at most 12 bytes.
            if (type == 65 /* blob */) {
                const quint32 size = u32(d, at + 4);
                if (size <= d.size() - (at + 8))
                    m_blobs.insert(id, d.mid(at + 8, size));
            } else if (type == 19 || type == 3 /* 32-bit integers */) {
                m_numbers.insert(id, u32(d, at + 4));
            } else if (type == 4 /* 32-bit real */) {
                m_reals.insert(id, qFromLittleEndian<float>(d.constData() + at + 4));
            }
        }
    }
    // Missing ids give 0, an empty blob, or the fall-back passed to number.
    bool hasNumber(quint32 id) const { return m_numbers.contains(id); }
    quint32 number(quint32 id, quint32 fallback = 0) const { return m_numbers.value(id, fallback); }
    float real(quint32 id) const { return m_reals.value(id, 0.0f); }
    QByteArray blob(quint32 id) const { return m_blobs.value(id); }

private:
    QMap<quint32, quint32> m_numbers;
    QMap<quint32, float> m_reals;
    QMap<quint32, QByteArray> m_blobs;
};

// One stored resolution: its header stream and the values parseLevelHeader checks. index is the
// number in its storage name, not its rank by size.
struct Level
{
    int index = 0;
    QByteArray header;
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int channels = 0;
    int tilesAcross = 0;
    int tilesDown = 0;
    // tableOffset counts from the start of the header stream, preamble included; entryLength is
    // the size of one tile's entry.
    qint64 tableOffset = 0;
    int entryLength = 0;
};

// Fills in the geometry from the header and checks it. The tile table must lie wholly within the
// header stream, and entries are at least 16 bytes, so tileSamples can read any entry's four words
// without further bounds checks.
bool parseLevelHeader(Level *l)
{
    const QByteArray &h = l->header;
    // The fields run up to byte 64, so 28 + 36 is the least size that holds them all.
    if (h.size() < kStreamPreamble + 36)
        return false;
    l->width = int(u32(h, 32));
    l->height = int(u32(h, 36));
    const quint32 tiles = u32(h, 40);
    l->tileWidth = int(u32(h, 44));
    l->tileHeight = int(u32(h, 48));
    l->channels = int(u32(h, 52));
    l->tableOffset = qint64(u32(h, 56)) + kStreamPreamble;
    l->entryLength = int(u32(h, 60));
    if (l->width < 1 || l->height < 1 || l->tileWidth < 1 || l->tileHeight < 1 ||
        l->tileWidth > kMaxTileSide || l->tileHeight > kMaxTileSide || l->channels < 1 ||
        l->channels > 4 || l->entryLength < 16 || l->entryLength > 1024)
        return false;
    // Tile counts round up: a 100 x 70 level with 64 x 64 tiles needs 2 tiles across and 2 down,
    // and the header must then claim exactly 4 tiles.
    l->tilesAcross = int((qint64(l->width) + l->tileWidth - 1) / l->tileWidth);
    l->tilesDown = int((qint64(l->height) + l->tileHeight - 1) / l->tileHeight);
    if (qint64(l->tilesAcross) * l->tilesDown != tiles || tiles > kMaxTiles)
        return false;
    return l->tableOffset + qint64(tiles) * l->entryLength <= h.size();
}

// PhotoYCC's luma reaches past reference white; this curve brings its
// extended range down to display values.
quint8 photoYccToDisplay(double v)
{
    static const double in[] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 360};
    static const double out[] = {0, 33, 75, 121, 163, 199, 225, 241, 248, 251, 253, 255};
    if (v <= 0)
        return 0;
    // Linear interpolation between the listed points: v = 48 lies halfway from 32 to 64 and gives
    // 33 + 0.5 x 42 = 54. Any value past 360 gives 255.
    for (int i = 1; i < 12; ++i) {
        if (v <= in[i]) {
            const double t = (v - in[i - 1]) / (in[i] - in[i - 1]);
            return quint8(std::lround(out[i - 1] + t * (out[i] - out[i - 1])));
        }
    }
    return 255;
}

// Rounds to the nearest whole number and pins it to 0..255, so out-of-range colour conversions
// saturate instead of wrapping.
quint8 clampByte(double v)
{
    return quint8(std::clamp(std::lround(v), 0L, 255L));
}

// How the samples of one resolution turn into pixels.
struct ColourPlan
{
    // These defaults are RGB, no opacity and straight alpha, until colourPlan fills them in.
    int space = NifRgb;
    int alphaChannel = -1;
    bool premultiplied = false;
};

// First guesses from the channel count alone: one or two channels are grey, and with two or four
// the last channel is opacity. The level's colour-space blob, whose id carries the level in bits
// 16 and up, then replaces that guess. With the blob present, opacity exists only where an entry
// says so, and the last non-opacity entry sets the space.
ColourPlan colourPlan(const PropertySet &contents, int level, int channels)
{
    ColourPlan plan;
    plan.space = channels <= 2 ? Monochrome : NifRgb;
    if (channels == 2 || channels == 4)
        plan.alphaChannel = channels - 1;
    const QByteArray colourSpace = contents.blob(0x02000002u | (quint32(level) << 16));
    if (colourSpace.size() >= 8) {
        // At most channels entries are read, and none past the blob's end.
        const int n = int(std::min<quint32>(u32(colourSpace, 4), quint32(channels)));
        plan.alphaChannel = -1;
        for (int c = 0; c < n && 8 + 4 * c + 4 <= colourSpace.size(); ++c) {
            const quint32 value = u32(colourSpace, 8 + 4 * c) & 0x7FFFFFFF; // drop "uncalibrated"
            if ((value & 0x7FFF) == kOpacityType)
                plan.alphaChannel = c;
            else
                plan.space = int(value >> 16);
            // Any entry with this bit makes the whole level premultiplied.
            if (value & 0x8000)
                plan.premultiplied = true;
        }
    }
    return plan;
}

// Turns one tile's interleaved samples into pixels.
void samplesToPixels(const quint8 *s, int channels, const ColourPlan &plan, bool jpegConverted,
                     QRgb *out, int count)
{
    // A pixel is grey when the space is monochrome, or when there are too few channels for colour,
    // whatever the plan says.
    for (int i = 0; i < count; ++i, s += channels) {
        int r, g, b;
        if (plan.space == Monochrome || channels < 3) {
            r = g = b = s[0];
        } else if (jpegConverted) {
            // The JPEG coder turned RGB into YCbCr.
            const double y = s[0], cb = s[1] - 128.0, cr = s[2] - 128.0;
            r = clampByte(y + 1.402 * cr);
            g = clampByte(y - 0.344136 * cb - 0.714136 * cr);
            b = clampByte(y + 1.772 * cb);
        } else if (plan.space == PhotoYcc) {
            const double l = 1.3584 * s[0];
            const double c1 = 2.2179 * (s[1] - 156.0);
            const double c2 = 1.8215 * (s[2] - 137.0);
            r = photoYccToDisplay(l + c2);
            g = photoYccToDisplay(l - 0.194 * c1 - 0.509 * c2);
            b = photoYccToDisplay(l + c1);
        } else {
            r = s[0];
            g = s[1];
            b = s[2];
        }
        // Opacity comes from the plan's channel when this tile's samples have it; otherwise the
        // pixel is opaque.
        int a = plan.alphaChannel >= 0 && plan.alphaChannel < channels ? s[plan.alphaChannel] : 255;
        // For premultiplied data, each colour is capped at the alpha; the samples are not divided
        // by it.
        if (plan.premultiplied) {
            r = std::min(r, a);
            g = std::min(g, a);
            b = std::min(b, a);
        }
        out[i] = qRgba(r, g, b, a);
    }
}

// base must stay the first member, because jpegFailed casts the library's error pointer back to
// this struct to reach jump.
struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces the library's default exit, so any fatal decode error jumps back into decodeJpegTile,
// which destroys the decoder and returns false.
void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager *>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped.
void jpegQuiet(j_common_ptr, int)
{}

// Decodes the top left width x height of one JPEG tile into interleaved
// samples (row stride width) without colour conversion; tables, when given,
// is an abbreviated stream with the coding tables. Only what the picture
// shows is decoded: a tile may be far larger than the picture it belongs to.
bool decodeJpegTile(const QByteArray &tables, const QByteArray &tile, int width, int height,
                    int channels, std::vector<quint8> *samples)
{
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFailed;
    errors.base.emit_message = jpegQuiet;
    // Sized before setjmp: nothing below may change what a jump back would need.
    std::vector<JSAMPLE> row(size_t(kMaxTileSide) * 4);
    // The samples are zero-filled first, so any part that the tile does not reach stays zero.
    samples->assign(size_t(width) * size_t(height) * size_t(channels), 0);
    // Execution comes back here through longjmp on any library error, including one raised inside
    // jpeg_create_decompress.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The tables stream is read with no image required, which loads the coding tables into info;
    // the tile's own header read then reuses them.
    if (!tables.isEmpty()) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(tables.constData()),
                     static_cast<unsigned long>(tables.size()));
        jpeg_read_header(&info, FALSE);
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(tile.constData()),
                 static_cast<unsigned long>(tile.size()));
    // The tile is refused when its component count differs from the level's, or when its size
    // exceeds kMaxTileSide and so the row buffer.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.num_components != channels ||
        int(info.image_width) > kMaxTileSide || int(info.image_height) > kMaxTileSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Setting both colour spaces to unknown turns off the library's colour conversion, so samples
    // come out as stored and samplesToPixels does any conversion.
    info.jpeg_color_space = JCS_UNKNOWN;
    info.out_color_space = JCS_UNKNOWN;
    jpeg_start_decompress(&info);
    // Narrows decoding to the columns the picture shows. The library may round the crop outward,
    // so copyWidth still caps what is copied.
    if (int(info.output_width) > width) {
        JDIMENSION left = 0, cropped = JDIMENSION(width);
        jpeg_crop_scanline(&info, &left, &cropped);
    }
    const int copyWidth = std::min(int(info.output_width), width);
    const int rows = std::min(int(info.output_height), height);
    // Scanlines stop at the visible height; a tile that is shorter or narrower than the visible
    // part leaves the rest at zero.
    while (int(info.output_scanline) < rows) {
        JSAMPROW rowPointer[1] = {row.data()};
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, rowPointer, 1);
        std::copy_n(row.data(), size_t(copyWidth) * size_t(channels),
                    samples->data() + size_t(y) * size_t(width) * size_t(channels));
    }
    // The rows below the picture are never decoded.
    jpeg_destroy_decompress(&info);
    return true;
}

// The samples of one tile's visible part (the top left w x h; a tile may
// reach past the picture's edge), interleaved with row stride w.
bool tileSamples(const Level &level, const QByteArray &data, const PropertySet &contents,
                 const ColourPlan &plan, qint64 entry, QSize visible, std::vector<quint8> *samples,
                 bool *jpegConverted, PictureError *error)
{
    const int w = visible.width(), h = visible.height(), channels = level.channels;
    // Each entry holds the data offset (counted from the preamble's end), the size, the
    // compression and the subtype. The size is read as signed, so a huge value comes out negative
    // and is refused.
    const qint64 offset = qint64(u32(level.header, entry)) + kStreamPreamble;
    const qint64 size = qint32(u32(level.header, entry + 4));
    const quint32 compression = u32(level.header, entry + 8);
    const quint32 subtype = u32(level.header, entry + 12);
    *jpegConverted = false;
    // Compression 0 stores the full tile raw even at the picture's edge, so the check covers the
    // whole tile and rows are copied with the tile's full stride.
    if (compression == 0) {
        const qint64 stride = qint64(level.tileWidth) * channels;
        const qint64 whole = stride * level.tileHeight;
        if (offset < 0 || whole > data.size() - offset) {
            error->set(PictureFailure::Damaged,
                       QStringLiteral("The FlashPix picture is incomplete."));
            return false;
        }
        samples->resize(size_t(w) * size_t(h) * size_t(channels));
        for (int y = 0; y < h; ++y)
            std::copy_n(data.constData() + offset + y * stride, size_t(w) * size_t(channels),
                        samples->data() + size_t(y) * size_t(w) * size_t(channels));
        return true;
    }
    // Compression 1 fills the tile with one colour taken byte by byte from subtype: with three
    // channels and subtype 0x00102030, channel 0 gets 0x30, channel 1 gets 0x20 and channel 2 gets
    // 0x10.
    if (compression == 1) {
        samples->resize(size_t(w) * size_t(h) * size_t(channels));
        for (size_t i = 0; i < samples->size(); ++i)
            (*samples)[i] = quint8(subtype >> (8 * (i % size_t(channels))));
        return true;
    }
    if (compression != 2) {
        error->set(PictureFailure::Other,
                   QStringLiteral("The FlashPix picture uses an unknown compression."));
        return false;
    }
    // Compression 2 is JPEG, and the tile's bytes must lie wholly within the data stream.
    if (size <= 0 || offset < 0 || size > data.size() - offset) {
        error->set(PictureFailure::Damaged, QStringLiteral("The FlashPix picture is incomplete."));
        return false;
    }
    *jpegConverted = ((subtype >> 16) & 0xFF) != 0;
    const quint32 table = subtype >> 24;
    QByteArray tables;
    if (table != 0) {
        tables = contents.blob(0x03000001u | (table << 16));
        if (tables.isEmpty()) {
            error->set(PictureFailure::Damaged,
                       QStringLiteral("The FlashPix picture lacks its JPEG tables."));
            return false;
        }
    }
    if (!decodeJpegTile(tables, data.mid(offset, size), w, h, channels, samples)) {
        error->set(PictureFailure::Damaged,
                   QStringLiteral("A JPEG tile of the FlashPix picture is damaged."));
        return false;
    }
    // With opacity the coder also inverted the colour channels.
    if (*jpegConverted && channels == 4 && plan.space == NifRgb) {
        for (size_t i = 0; i < samples->size(); i += 4)
            for (int c = 0; c < 3; ++c)
                (*samples)[i + size_t(c)] = quint8(255 - (*samples)[i + size_t(c)]);
    }
    return true;
}

// Every tile's work is bounded by the part of the picture it covers, so the
// whole decode costs about the picture's area whatever the tiles claim.
bool decodeLevel(const Level &level, const QByteArray &data, const PropertySet &contents,
                 QImage *image, PictureError *error)
{
    // The plan is worked out once per level and applied to every tile.
    const ColourPlan plan = colourPlan(contents, level.index, level.channels);
    const bool alpha = plan.alphaChannel >= 0;
    *image =
        QImage(level.width, level.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // QImage gives a null image when it cannot allocate; that is reported as too large, with the
    // level's size.
    if (image->isNull()) {
        error->set(PictureFailure::TooLarge, QStringLiteral("Not enough memory for the picture."),
                   QSize(level.width, level.height));
        return false;
    }
    const int tw = level.tileWidth;
    const int th = level.tileHeight;
    std::vector<quint8> samples;
    // Tiles are taken row by row in the table's order: the entry for tile (tx, ty) is number ty x
    // tilesAcross + tx.
    for (int ty = 0; ty < level.tilesDown; ++ty) {
        for (int tx = 0; tx < level.tilesAcross; ++tx) {
            const qint64 entry =
                level.tableOffset + (qint64(ty) * level.tilesAcross + tx) * level.entryLength;
            const int x0 = tx * tw;
            const int y0 = ty * th;
            // Edge tiles are clipped: with a width of 100 and 64-wide tiles, the second column
            // shows 36 pixels.
            const QSize visible(std::min(tw, level.width - x0), std::min(th, level.height - y0));
            bool jpegConverted = false;
            if (!tileSamples(level, data, contents, plan, entry, visible, &samples, &jpegConverted,
                             error))
                return false;
            // samples holds only the visible part, so its row stride is the visible width, not the
            // tile width.
            const size_t rowSamples = size_t(visible.width()) * size_t(level.channels);
            for (int y = 0; y < visible.height(); ++y)
                samplesToPixels(
                    samples.data() + size_t(y) * rowSamples, level.channels, plan, jpegConverted,
                    reinterpret_cast<QRgb *>(image->scanLine(y0 + y)) + x0, visible.width());
        }
    }
    return true;
}

// Resolution per inch from the display size the file suggests.
int dpiFrom(int pixels, float length, quint32 unit)
{
    // These are the divisors that turn length into inches for units 0 to 3. Any other unit, or a
    // length that is not positive and finite, gives 0. Unit 2 with length 2.54 is one inch, so 300
    // pixels give 300 dpi.
    static const double perInch[] = {1.0, 0.0254, 2.54, 25.4};
    if (!(length > 0) || unit > 3 || !std::isfinite(length))
        return 0;
    const double inches = double(length) / perInch[unit];
    const double dpi = pixels / inches;
    // Results below 1, or of 100000 and up, are treated as unknown (0).
    return dpi >= 1 && dpi < 100000 ? int(std::lround(dpi)) : 0;
}

const QString DamagedText = QStringLiteral("The FlashPix picture is damaged.");

void InitialiseGsfOnce()
{
    // A static local's initialiser runs once even with concurrent callers, so gsf_init is called
    // at most once per process.
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(initialised);
}

// The storage named "Resolution 000i" of the picture store.
QByteArray ResolutionName(int index)
{
    // The index is written as four digits with leading zeros: index 3 gives "Resolution 0003".
    return QStringLiteral("Resolution %1").arg(index, 4, 10, QLatin1Char('0')).toLatin1();
}

// A missing or unreadable contents stream gives an empty set, so later lookups fall back to their
// defaults.
PropertySet ReadImageContents(GsfInfile *store)
{
    QByteArray bytes;
    GRef<GsfInput> contents(child(store, "\005Image Contents"));
    if (contents)
        readStream(contents.get(), &bytes);
    return PropertySet(bytes);
}

// Every resolution's header, smallest first. False when one that is there
// cannot be read: a damaged file, which the others alone would pass for a
// smaller picture.
bool ReadLevels(GsfInfile *store, QList<Level> *levels)
{
    // Indices with no storage are skipped, so gaps are allowed; a storage that is present without
    // a readable, valid header fails the whole read.
    for (int i = 0; i < kMaxResolutions; ++i) {
        GRef<GsfInput> levelInput(child(store, ResolutionName(i).constData()));
        GsfInfile *levelStorage = asStorage(levelInput.get());
        if (!levelStorage)
            continue;
        GRef<GsfInput> header(child(levelStorage, "Subimage 0000 Header"));
        Level level;
        level.index = i;
        if (!header || !readStream(header.get(), &level.header) || !parseLevelHeader(&level))
            return false;
        levels->append(level);
    }
    // Sorting by pixel area is what ChooseLevel and read rely on, since read takes the last level
    // as the full picture.
    std::sort(levels->begin(), levels->end(), [](const Level &a, const Level &b) {
        return qint64(a.width) * a.height < qint64(b.width) * b.height;
    });
    return true;
}

// The smallest level that covers target; the highest when none does.
const Level &ChooseLevel(const QList<Level> &smallestFirst, QSize target)
{
    // The list must not be empty, which read checks first. The returned reference points into the
    // list, so the list must outlive its use.
    for (const Level &l : smallestFirst) {
        if (l.width >= target.width() && l.height >= target.height())
            return l;
    }
    return smallestFirst.last();
}

// Reopens the level's storage by its index and reads its data stream whole.
bool ReadLevelData(GsfInfile *store, int index, QByteArray *data)
{
    GRef<GsfInput> levelInput(child(store, ResolutionName(index).constData()));
    GsfInfile *levelStorage = asStorage(levelInput.get());
    GRef<GsfInput> dataInput(levelStorage ? child(levelStorage, "Subimage 0000 Data") : nullptr);
    return dataInput && readStream(dataInput.get(), data);
}

// The picture's own count of resolutions, when it gives one, must match.
bool LevelCountAgrees(const PropertySet &contents, const QList<Level> &levels)
{
    // Property 0x01000000 is compared only when it is present.
    return !contents.hasNumber(0x01000000) || contents.number(0x01000000) == quint32(levels.size());
}

// Builds a result with a null image and the error; callers test for failure by the null image.
FlashPixReader::Result Failed(PictureFailure kind, const QString &text)
{
    FlashPixReader::Result result;
    result.error.set(kind, text);
    return result;
}

} // namespace

FlashPixReader::Result FlashPixReader::read(const QByteArray &file, QSize wanted)
{
    InitialiseGsfOnce();
    // FALSE tells gsf not to free file's buffer when the input goes away.
    GRef<GsfInput> source(gsf_input_memory_new(reinterpret_cast<const guint8 *>(file.constData()),
                                               file.size(), FALSE));
    GError *gerror = nullptr;
    // The GError is only freed; a null root alone decides failure.
    GRef<GsfInfile> root(source ? gsf_infile_msole_new(source.get(), &gerror) : nullptr);
    if (gerror)
        g_error_free(gerror);
    if (!root)
        return Failed(PictureFailure::Damaged,
                      QStringLiteral("The file is not a readable compound document."));
    // The picture lives in this storage of the root; without it, the file is a compound document
    // but holds no FlashPix picture.
    GRef<GsfInput> storeInput(child(root.get(), "Data Object Store 000001"));
    GsfInfile *store = asStorage(storeInput.get());
    if (!store)
        return Failed(PictureFailure::NotAPicture,
                      QStringLiteral("The file holds no FlashPix picture."));

    const PropertySet contents = ReadImageContents(store);
    QList<Level> levels;
    if (!ReadLevels(store, &levels) || levels.isEmpty() || !LevelCountAgrees(contents, levels))
        return Failed(PictureFailure::Damaged, DamagedText);

    const Level &highest = levels.last();
    Result result;
    result.fullSize = QSize(highest.width, highest.height);
    // The level is chosen for the reduced target size, not the full size, so a small request
    // decodes a small resolution.
    const Level &chosen = ChooseLevel(levels, reducedSize(result.fullSize, wanted));
    // The full size still goes back with these two errors.
    if (qint64(chosen.width) * chosen.height > kMaxPixels) {
        result.error.set(PictureFailure::TooLarge, QStringLiteral("The picture is too large."),
                         result.fullSize);
        return result;
    }
    QByteArray data;
    if (!ReadLevelData(store, chosen.index, &data)) {
        result.error.set(PictureFailure::Damaged, DamagedText);
        return result;
    }
    // decodeLevel may already have allocated the image before it failed; clearing it makes the
    // failure show as a null image.
    if (!decodeLevel(chosen, data, contents, &result.image, &result.error)) {
        result.image = QImage();
        return result;
    }
    // channels and the dpi values are set only on success.
    result.channels = chosen.channels;
    const quint32 unit = contents.number(0x01000006, 0);
    // The dpi values use the highest level's pixels, so they describe the full picture whatever
    // level was decoded.
    result.dpiX = dpiFrom(highest.width, contents.real(0x01000005), unit);
    result.dpiY = dpiFrom(highest.height, contents.real(0x01000004), unit);
    return result;
}

} // namespace kelvora::formats
