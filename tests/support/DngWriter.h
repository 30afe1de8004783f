// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small camera RAW file (DNG) made in the test itself: 16-bit sensor data
// behind an RGGB colour filter, with an optional JPEG preview in IFD0 and
// the raw picture in its sub-IFD, as cameras and converters write them. The
// colour matrix makes the sensor's RGB linear sRGB, so a demosaiced picture
// shows the colours it was written with, on the sRGB tone curve.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace kelvora::test {

struct DngPicture
{
    QSize size; // the sensor's, both sides even
    // Linear RGB (0 to 1) of the scene at a sensor pixel.
    std::function<std::array<double, 3>(int x, int y)> linear;
    QImage preview; // stored as the sensor is (not turned); none when null
    int orientation = 1;
    QByteArray dateTaken; // "YYYY:MM:DD HH:MM:SS"; none when empty
};

namespace dng {

enum Type : quint16
{
    Byte = 1,
    Ascii = 2,
    Short = 3,
    Long = 4,
    Rational = 5,
    SRational = 10
};

struct Entry
{
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value; // little endian, count values of the type
};

inline QByteArray Le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline Entry Shorts(quint16 tag, std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (const quint16 v : values)
        bytes += Le16(v);
    return {tag, Short, quint32(values.size()), bytes};
}

inline Entry Longs(quint16 tag, std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (const quint32 v : values)
        bytes += Le32(v);
    return {tag, Long, quint32(values.size()), bytes};
}

inline Entry Bytes(quint16 tag, const QByteArray &values)
{
    return {tag, Byte, quint32(values.size()), values};
}

inline Entry Text(quint16 tag, const QByteArray &text)
{
    return {tag, Ascii, quint32(text.size() + 1), text + '\0'};
}

// Fractions with denominator 10000.
inline Entry Fractions(quint16 tag, quint16 type, std::initializer_list<double> values)
{
    QByteArray bytes;
    for (const double v : values) {
        bytes += Le32(quint32(qint32(std::lround(v * 10000))));
        bytes += Le32(10000);
    }
    return {tag, type, quint32(values.size()), bytes};
}

// One directory; values longer than four bytes follow its entries.
struct Ifd
{
    QList<Entry> entries;

    quint32 size() const
    {
        quint32 bytes = 2 + 12 * quint32(entries.size()) + 4;
        for (const Entry &e : entries)
            if (e.value.size() > 4)
                bytes += quint32(e.value.size() + (e.value.size() & 1));
        return bytes;
    }
    void set(quint16 tag, quint32 value)
    {
        for (Entry &e : entries)
            if (e.tag == tag)
                e.value = Le32(value);
    }
    QByteArray write(quint32 at) const
    {
        QList<Entry> sorted = entries;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
        QByteArray head = Le16(quint16(sorted.size()));
        QByteArray data;
        quint32 dataAt = at + 2 + 12 * quint32(sorted.size()) + 4;
        for (const Entry &e : sorted) {
            head += Le16(e.tag) + Le16(e.type) + Le32(e.count);
            if (e.value.size() <= 4) {
                head += e.value + QByteArray(4 - e.value.size(), '\0');
                continue;
            }
            head += Le32(dataAt + quint32(data.size()));
            data += e.value;
            if (data.size() & 1)
                data += '\0';
        }
        return head + Le32(0) + data;
    }
};

} // namespace dng

inline QByteArray JpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

inline QByteArray WriteDng(const DngPicture &picture)
{
    using namespace dng;
    const int w = picture.size.width(), h = picture.size.height();
    QByteArray sensor(qsizetype(w) * h * 2, '\0');
    auto *samples = reinterpret_cast<uchar *>(sensor.data());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // RGGB: red on even rows and columns, blue on odd ones.
            const int channel = (y & 1) + (x & 1);
            const double v = std::clamp(picture.linear(x, y)[channel], 0.0, 1.0);
            qToLittleEndian(quint16(std::lround(v * 65535)), samples + (qsizetype(y) * w + x) * 2);
        }
    }
    const QByteArray preview = picture.preview.isNull() ? QByteArray() : JpegBytes(picture.preview);

    // sRGB from XYZ (D65): the camera "sees" linear sRGB.
    const std::initializer_list<double> xyzToCamera = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758,
                                                       0.0415, 0.0557,  -0.2040, 1.0570};
    Ifd main;
    main.entries = {Text(271, "Kelvora"),
                    Text(272, "Test Sensor"),
                    Shorts(274, {quint16(picture.orientation)}),
                    Longs(330, {0}),
                    Bytes(50706, QByteArray("\1\4\0\0", 4)),
                    Bytes(50707, QByteArray("\1\1\0\0", 4)),
                    Text(50708, "Kelvora Test Sensor"),
                    Fractions(50721, SRational, xyzToCamera),
                    Fractions(50728, Rational, {1.0, 1.0, 1.0}),
                    Shorts(50778, {21})};
    if (!preview.isEmpty()) {
        main.entries += {Longs(254, {1}),
                         Longs(256, {quint32(picture.preview.width())}),
                         Longs(257, {quint32(picture.preview.height())}),
                         Shorts(258, {8, 8, 8}),
                         Shorts(259, {7}),
                         Shorts(262, {6}),
                         Longs(273, {0}),
                         Shorts(277, {3}),
                         Longs(278, {quint32(picture.preview.height())}),
                         Longs(279, {quint32(preview.size())}),
                         Shorts(284, {1})};
    }
    Ifd exif;
    if (!picture.dateTaken.isEmpty()) {
        main.entries += Longs(34665, {0});
        exif.entries = {Text(36867, picture.dateTaken)};
    }
    Ifd raw;
    raw.entries = {Longs(254, {0}),
                   Longs(256, {quint32(w)}),
                   Longs(257, {quint32(h)}),
                   Shorts(258, {16}),
                   Shorts(259, {1}),
                   Shorts(262, {32803}),
                   Longs(273, {0}),
                   Shorts(277, {1}),
                   Longs(278, {quint32(h)}),
                   Longs(279, {quint32(sensor.size())}),
                   Shorts(284, {1}),
                   Shorts(33421, {2, 2}),
                   Bytes(33422, QByteArray("\0\1\1\2", 4)),
                   Longs(50714, {0}),
                   Longs(50717, {65535})};

    const quint32 mainAt = 8;
    const quint32 exifAt = mainAt + main.size();
    const quint32 rawAt = exifAt + (exif.entries.isEmpty() ? 0 : exif.size());
    const quint32 previewAt = rawAt + raw.size();
    const quint32 sensorAt = previewAt + quint32(preview.size());
    main.set(330, rawAt);
    main.set(34665, exifAt);
    main.set(273, previewAt);
    raw.set(273, sensorAt);

    QByteArray file("II*\0", 4);
    file += Le32(mainAt);
    file += main.write(mainAt);
    if (!exif.entries.isEmpty())
        file += exif.write(exifAt);
    file += raw.write(rawAt);
    file += preview;
    file += sensor;
    return file;
}

// A scene colour (sRGB, 0 to 255) as the sensor's linear value.
inline std::array<double, 3> LinearOf(const QColor &colour)
{
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return {linear(colour.red()), linear(colour.green()), linear(colour.blue())};
}

} // namespace kelvora::test
