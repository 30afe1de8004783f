// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureMetadata.h"

#include <QFile>
#include <QTransform>
#include <cmath>
#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>
#include <mutex>

namespace kelvora {
namespace {

// "YYYY:MM:DD HH:MM:SS"
constexpr int DateTimeLength = 19;

// exiv2's library-wide set-up is not thread-safe: done once, before any read.
void SetUpExiv2()
{
    // call_once runs the set-up on the first call from any thread and makes other first callers
    // wait until it has finished. That is why every public reader below calls SetUpExiv2 before it
    // touches exiv2.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true); // HEIF, AVIF and CR3 headers
        // Damaged headers are refused quietly; the caller reports "not stated".
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

// Gives the decimal value of count characters starting at from, or -1 as soon as one is not a
// digit; the caller must already have checked that the text is long enough. The characters "07"
// give 7.
int Digits(const QByteArray &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Rounds to the nearest whole dot per inch. NaN also fails the first test, since every comparison
// with it is false, and so gives 0 like any other unusable value.
int Dpi(double value)
{
    // Guards against absurd or negative header values.
    if (!(value > 0.0) || value > 100000.0)
        return 0;
    return int(std::lround(value));
}

std::string Text(const Exiv2::Value &value)
{
    return value.toString();
}

// Reads the first component as a rational and divides. A zero or negative denominator, or a
// negative numerator, gives 0, which Dpi then treats as not stated; 300/1 gives 300.0.
double Number(const Exiv2::Value &value)
{
    if (value.count() < 1)
        return 0;
    const Exiv2::Rational r = value.toRational(0);
    return r.second > 0 && r.first >= 0 ? double(r.first) / double(r.second) : 0.0;
}

// Looks a key up in EXIF or XMP data, with Key building the typed key from its text. The returned
// pointer points into data, so it is only usable while data is alive and unchanged.
template <typename Data, typename Key> const Exiv2::Value *Find(const Data &data, const char *key)
{
    const auto it = data.findKey(Key(key));
    return it == data.end() ? nullptr : &it->value();
}

const Exiv2::Value *FindExif(const Exiv2::ExifData &exif, const char *key)
{
    return Find<Exiv2::ExifData, Exiv2::ExifKey>(exif, key);
}

const Exiv2::Value *FindXmp(const Exiv2::XmpData &xmp, const char *key)
{
    return Find<Exiv2::XmpData, Exiv2::XmpKey>(xmp, key);
}

// The first orientation value in 1 to 8 among the values given; 1 otherwise.
int Orientation(std::initializer_list<const Exiv2::Value *> values)
{
    for (const Exiv2::Value *value : values) {
        if (!value || value->count() < 1)
            continue;
        const long orientation = value->toLong(0);
        if (orientation >= 1 && orientation <= 8)
            return int(orientation);
    }
    return 1;
}

QDateTime DateFrom(const Exiv2::Value *value)
{
    // A missing key gives an invalid QDateTime, the same as text that does not parse.
    return value ? ParseExifDateTime(QByteArray::fromStdString(Text(*value))) : QDateTime();
}

// XMP writes "YYYY-MM-DDTHH:MM:SS" with an optional fraction and zone; the
// wall-clock part is what the camera showed.
QDateTime XmpDate(const Exiv2::Value *value)
{
    if (!value)
        return {};
    QByteArray text = QByteArray::fromStdString(Text(*value));
    // Checks the XMP separators, then rewrites them into EXIF's so that one parser serves both.
    // "YYYY-MM-DDTHH:MM:SS+02:00" is cut to 19 characters and becomes "YYYY:MM:DD HH:MM:SS", so
    // the fraction and the zone are dropped.
    if (text.size() < DateTimeLength || text[4] != '-' || text[7] != '-' || text[10] != 'T')
        return {};
    text = text.left(DateTimeLength);
    text[4] = text[7] = ':';
    text[10] = ' ';
    return ParseExifDateTime(text);
}

void ReadExif(const Exiv2::ExifData &exif, PictureMetadata &out)
{
    // EXIF is read first; ReadXmp only fills what this leaves at its not-stated value.
    out.dateTaken = DateFrom(FindExif(exif, "Exif.Photo.DateTimeOriginal"));
    out.orientation = Orientation({FindExif(exif, "Exif.Image.Orientation")});

    const Exiv2::Value *x = FindExif(exif, "Exif.Image.XResolution");
    const Exiv2::Value *y = FindExif(exif, "Exif.Image.YResolution");
    const Exiv2::Value *unit = FindExif(exif, "Exif.Image.ResolutionUnit");
    // ResolutionUnit 2 means inches and 3 means centimetres; any other unit leaves both dpi values
    // at 0. For example, 118 dots per centimetre times 2.54 gives 299.72, which rounds to 300 dpi.
    const long unitCode = unit && unit->count() > 0 ? unit->toLong(0) : 2; // TIFF's default: inch
    if (x && y && (unitCode == 2 || unitCode == 3)) {
        const double perInch = unitCode == 3 ? 2.54 : 1.0;
        out.dpiX = Dpi(Number(*x) * perInch);
        out.dpiY = Dpi(Number(*y) * perInch);
    }

    // Only a JPEG thumbnail is kept, and its bytes are copied into a QByteArray; any other
    // thumbnail type leaves out.thumbnail empty.
    const Exiv2::ExifThumbC thumb(exif);
    if (std::string(thumb.mimeType()) == "image/jpeg") {
        const Exiv2::DataBuf data = thumb.copy();
        if (data.size_ > 0)
            out.thumbnail = QByteArray(reinterpret_cast<const char *>(data.pData_), data.size_);
    }
}

void ReadXmp(const Exiv2::XmpData &xmp, PictureMetadata &out)
{
    // XMP is only a fallback: exif:DateTimeOriginal first, then photoshop:DateCreated, each tried
    // only while no valid date has been found. The XMP orientation is taken only while EXIF left
    // orientation at 1, which includes an EXIF value of exactly 1.
    if (!out.dateTaken.isValid())
        out.dateTaken = XmpDate(FindXmp(xmp, "Xmp.exif.DateTimeOriginal"));
    if (!out.dateTaken.isValid())
        out.dateTaken = XmpDate(FindXmp(xmp, "Xmp.photoshop.DateCreated"));
    if (out.orientation == 1)
        out.orientation = Orientation({FindXmp(xmp, "Xmp.tiff.Orientation")});
}

// Reads what the image's headers hold. A file cut short after its headers
// still gives what was read before exiv2 gave up on it.
PictureMetadata FromImage(Exiv2::Image &image)
{
    PictureMetadata out;
    try {
        // An exiv2 error while reading falls through to the extraction below with whatever was
        // parsed so far. Any other exception returns the empty result.
        image.readMetadata();
    } catch (const Exiv2::AnyError &) {
    } catch (const std::exception &) {
        return out;
    }
    // A failure during extraction discards everything, including fields that were already filled,
    // so no half-filled result is returned.
    try {
        ReadExif(image.exifData(), out);
        ReadXmp(image.xmpData(), out);
    } catch (const Exiv2::AnyError &) {
        return {};
    } catch (const std::exception &) {
        return {};
    }
    return out;
}

// Where the TIFF structure starts in an EXIF block handed over on its own.
qsizetype TiffStart(const QByteArray &exif)
{
    // Tries each offset from 0 to 16 for a TIFF byte-order mark, either little-endian "II*\0" or
    // big-endian "MM\0*". This finds a bare structure at 0, a 4-byte offset at 4 and an "Exif\0\0"
    // prefix at 6.
    for (qsizetype at = 0; at + 4 <= exif.size() && at <= 16; ++at) {
        const QByteArray head = exif.mid(at, 4);
        if (head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4))
            return at;
    }
    return -1;
}

bool IsHeifFamily(const QString &path)
{
    QFile file(path);
    // Reads the first 12 bytes: an ISO-BMFF box size, then "ftyp" at 4 and the major brand at 8. A
    // file that cannot be opened, or is too short, fails the ftyp test.
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(12) : QByteArray();
    static const QByteArray brands[] = {"heic", "heix", "hevc", "heim", "heis",
                                        "mif1", "msf1", "avif", "avis"};
    if (head.mid(4, 4) != "ftyp")
        return false;
    for (const QByteArray &brand : brands)
        if (head.mid(8, 4) == brand)
            return true;
    return false;
}

// The primary image's EXIF block as libheif hands it over, for the HEIF
// files whose item layout exiv2's reader misses.
QByteArray HeifExifBlock(const QString &path)
{
    // The context and the image handle are both released by their unique_ptr deleters, on every
    // return path.
    std::unique_ptr<heif_context, void (*)(heif_context *)> context(heif_context_alloc(),
                                                                    heif_context_free);
    if (!context ||
        heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr)
                .code != heif_error_Ok)
        return {};
    heif_image_handle *raw = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &raw).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> handle(
        raw, heif_image_handle_release);
    heif_item_id id = 0;
    // Asks for at most one Exif block ID, so only the first block is read. If there is no block,
    // the result is an empty array.
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(handle.get(), id);
    // A block that is empty or larger than 16 MiB is refused before any buffer is allocated.
    if (size == 0 || size > 16 * 1024 * 1024)
        return {};
    QByteArray block(qsizetype(size), '\0');
    if (heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok)
        return {};
    return block;
}

} // namespace

QDateTime ParseExifDateTime(const QByteArray &text)
{
    // Checks the length and the five separator positions before any digit is read, so Digits never
    // reads past the text. Characters after the first 19 are ignored.
    if (text.size() < DateTimeLength)
        return {};
    if (text[4] != ':' || text[7] != ':' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return {};
    const int fields[] = {Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                          Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    for (const int field : fields)
        if (field < 0) // blanks, as cameras write for an unknown date
            return {};
    // "0000:00:00 00:00:00" fails here: there is no year 0.
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

PictureMetadata ReadPictureMetadata(const QString &path)
{
    SetUpExiv2();
    try {
        // A file the program cannot even open says nothing.
        PictureMetadata out;
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString(), false);
        if (image.get())
            out = FromImage(*image);
        // For a HEIF-family file whose date exiv2 did not find, the whole result is rebuilt from
        // libheif's EXIF block. The thumbnail and dpi values then come from that block too.
        if (IsHeifFamily(path)) {
            if (!out.dateTaken.isValid())
                out = MetadataFromExif(HeifExifBlock(path));
            // The container's own rotation and mirroring turn a HEIF picture
            // as its decoder reads it; its EXIF orientation only repeats them.
            out.orientation = 1;
        }
        return out;
    } catch (const Exiv2::AnyError &) {
    } catch (const std::exception &) {
    }
    return {};
}

PictureMetadata ReadPictureMetadata(const QByteArray &bytes)
{
    SetUpExiv2();
    // Empty bytes return at once; otherwise exiv2 is given the byte count as a long.
    if (bytes.isEmpty())
        return {};
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
        return image.get() ? FromImage(*image) : PictureMetadata();
    } catch (const Exiv2::AnyError &) {
    } catch (const std::exception &) {
    }
    return {};
}

PictureMetadata MetadataFromExif(const QByteArray &exif)
{
    SetUpExiv2();
    // Only the bytes from the TIFF header onward are handed to exiv2; with no header there is
    // nothing to decode.
    const qsizetype start = TiffStart(exif);
    if (start < 0)
        return {};
    PictureMetadata out;
    try {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data,
                                  reinterpret_cast<const Exiv2::byte *>(exif.constData()) + start,
                                  std::uint32_t(exif.size() - start));
        ReadExif(data, out);
    } catch (const Exiv2::AnyError &) {
        return {};
    } catch (const std::exception &) {
        return {};
    }
    return out;
}

bool OrientationTurnsSideways(int orientation)
{
    // Orientations 5 to 8 are exactly the ones that include a quarter turn in
    // ApplyExifOrientation's Steps table.
    return orientation >= 5 && orientation <= 8;
}

QImage ApplyExifOrientation(const QImage &image, int orientation)
{
    // Mirror left-right, mirror top-bottom, then a quarter turn clockwise.
    static constexpr struct
    {
        // The table is indexed by orientation, so entries 0 and 1 do nothing. Orientation 8
        // mirrors both ways, which equals a half turn, and then adds a quarter turn clockwise:
        // three quarters clockwise in all.
        bool horizontal, vertical, quarter;
    } Steps[9] = {{false, false, false}, {false, false, false}, {true, false, false},
                  {true, true, false},   {false, true, false},  {false, true, true},
                  {false, false, true},  {true, false, true},   {true, true, true}};
    // Orientation 1, and any value outside 2 to 8, returns the picture unchanged.
    if (orientation < 2 || orientation > 8)
        return image;
    const auto &step = Steps[orientation];
    QImage out = image;
    if (step.horizontal || step.vertical)
        out = out.mirrored(step.horizontal, step.vertical);
    // rotate(90) on Qt's y-down image is a quarter turn clockwise, and it turns a W x H picture
    // into H x W.
    if (step.quarter)
        out = out.transformed(QTransform().rotate(90));
    return out;
}

} // namespace kelvora
