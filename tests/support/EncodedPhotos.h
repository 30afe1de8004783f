// SPDX-License-Identifier: GPL-3.0-or-later
// Photos in today's types, made at test time from a picture of four colour
// blocks by the system's own encoders.
#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kelvora::test {

// Top left, top right, bottom left, bottom right.
inline const QColor BlockColours[4] = {QColor(220, 30, 30), QColor(30, 200, 30),
                                       QColor(30, 30, 220), QColor(240, 240, 240)};

// Four blocks of BlockColours, large enough for lossy coding to keep their
// middles true.
inline QImage ColourBlocks(QSize size = {192, 128})
{
    QImage image(size, QImage::Format_RGB32);
    const int halfW = size.width() / 2, halfH = size.height() / 2;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, BlockColours[(y >= halfH ? 2 : 0) + (x >= halfW ? 1 : 0)]);
    return image;
}

// The colour in the middle of a quarter of the picture (0 to 3 as above).
inline QColor BlockMiddle(const QImage &image, int block)
{
    const int x = image.width() * (block % 2 ? 3 : 1) / 4;
    const int y = image.height() * (block / 2 ? 3 : 1) / 4;
    return image.pixelColor(x, y);
}

inline bool Near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// One encoder: the tool and its arguments around the input and output.
struct PhotoEncoder
{
    QString suffix;
    QString tool;
    QStringList arguments; // %in and %out stand for the files
};

inline QList<PhotoEncoder> PhotoEncoders()
{
    return {
        {QStringLiteral("heic"),
         QStringLiteral("heif-enc"),
         {QStringLiteral("-q"), QStringLiteral("90"), QStringLiteral("-o"), QStringLiteral("%out"),
          QStringLiteral("%in")}},
        {QStringLiteral("avif"),
         QStringLiteral("avifenc"),
         {QStringLiteral("-s"), QStringLiteral("10"), QStringLiteral("--min"), QStringLiteral("0"),
          QStringLiteral("--max"), QStringLiteral("10"), QStringLiteral("%in"),
          QStringLiteral("%out")}},
        {QStringLiteral("webp"),
         QStringLiteral("cwebp"),
         {QStringLiteral("-quiet"), QStringLiteral("-q"), QStringLiteral("90"),
          QStringLiteral("%in"), QStringLiteral("-o"), QStringLiteral("%out")}},
        {QStringLiteral("jxl"),
         QStringLiteral("cjxl"),
         {QStringLiteral("%in"), QStringLiteral("%out"), QStringLiteral("-d"),
          QStringLiteral("1")}},
    };
}

// Runs tool with arguments (%in and %out replaced); an empty text when the
// output was written, else why not.
inline QString RunEncoder(const QString &tool, QStringList arguments, const QString &in,
                          const QString &out)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return tool + QStringLiteral(" is not installed");
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("%in"), in);
        argument.replace(QStringLiteral("%out"), out);
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0 || !QFile::exists(out))
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return {};
}

// Encodes picture as folder/name.suffix with the encoder for suffix.
inline QString EncodePhoto(const QImage &picture, const QString &folder, const QString &name,
                           const QString &suffix, QString *out, QStringList extra = {})
{
    const QString png = QDir(folder).filePath(name + QStringLiteral(".source.png"));
    if (!picture.save(png))
        return QStringLiteral("cannot write ") + png;
    *out = QDir(folder).filePath(name + QLatin1Char('.') + suffix);
    for (const PhotoEncoder &encoder : PhotoEncoders()) {
        if (encoder.suffix == suffix)
            return RunEncoder(encoder.tool, extra + encoder.arguments, png, *out);
    }
    return QStringLiteral("no encoder for ") + suffix;
}

} // namespace kelvora::test
