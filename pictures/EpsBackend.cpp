// SPDX-License-Identifier: GPL-3.0-or-later
#include "EpsBackend.h"

#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "QtImageBackend.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

namespace kelvora {
namespace {

const QByteArray DosEpsMagic("\xC5\xD0\xD3\xC6", 4);
// The header is 30 bytes; split reads the PostScript offset and length at bytes 4 and 8, and the
// TIFF offset and length at 20 and 24, all little-endian.
constexpr int DosEpsHeaderSize = 30;
// Full size follows the screen's usual 96 dpi, as for the other vector formats.
constexpr double FullSizeDpi = 96.0;
constexpr double PointsPerInch = 72.0;
// The whole file is read into memory, so decode refuses anything larger before reading it.
constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;
constexpr int GhostscriptTimeoutMs = 30000;

QByteArray Slice(const QByteArray &file, quint32 offset, quint32 length)
{
    // The length is compared with what remains after the offset rather than adding offset and
    // length, which could wrap in 32 bits; a zero length, or a range running past the end, gives
    // an empty slice.
    if (length == 0 || offset >= quint32(file.size()) || length > quint32(file.size()) - offset)
        return {};
    return file.mid(offset, length);
}

QSize FullSize(const QRectF &box)
{
    const auto side = [](double points) {
        // Points to pixels at 96 dpi: a 612 x 792 point letter page becomes 816 x 1056, and a side
        // is never less than one pixel.
        return std::max(1, int(std::lround(points * FullSizeDpi / PointsPerInch)));
    };
    return QSize(side(box.width()), side(box.height()));
}

// Vector drawings have no pixels of their own: they are drawn to fill the
// requested box, kept under the pixel cap.
QSize TargetSize(const QRectF &box, QSize maxSize)
{
    const QSize full = FullSize(box);
    // QSize::scaled with KeepAspectRatio gives the largest size that fits, so a small drawing is
    // enlarged to fill maxSize as well as a large one being shrunk.
    QSize target = maxSize.isEmpty() ? full : full.scaled(maxSize, Qt::KeepAspectRatio);
    if (ExceedsPixelCap(target)) {
        // Both sides shrink by the square root of the cap over the area, so the area ends at or
        // just under the cap; converting to int rounds each side down.
        const double shrink =
            std::sqrt(double(MaxPicturePixels) / target.width() / target.height());
        target = QSize(int(target.width() * shrink), int(target.height() * shrink));
    }
    return target.expandedTo(QSize(1, 1));
}

DecodedPicture FromPreview(const QByteArray &tiff, QSize maxSize)
{
    // QBuffer needs a non-const array, so the preview is copied first.
    QByteArray data = tiff;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    return QtImageBackend::read(reader, maxSize, ReadPictureMetadata(tiff).orientation);
}

DecodedPicture RunGhostscript(const QString &gs, const QByteArray &postScript, const QRectF &box,
                              QSize maxSize)
{
    DecodedPicture result;
    const QSize target = TargetSize(box, maxSize);
    // The folder and the files in it are removed when this object goes out of scope, on every
    // return path below.
    QTemporaryDir folder;
    if (!folder.isValid())
        return DecodedPicture::Failed(PictureFailure::Other, folder.errorString());
    const QString input = folder.filePath(QStringLiteral("in.eps"));
    const QString output = folder.filePath(QStringLiteral("out.ppm"));
    QFile in(input);
    // A short write counts as a failure, so Ghostscript never reads a truncated file.
    if (!in.open(QIODevice::WriteOnly) || in.write(postScript) != postScript.size())
        return DecodedPicture::Failed(PictureFailure::Other, in.errorString());
    // Closed before Ghostscript starts, so everything written is on disk when it reads the file.
    in.close();

    // The page is exactly the target size and the drawing is fitted into it.
    const QStringList arguments = {
        QStringLiteral("-q"),
        QStringLiteral("-dSAFER"),
        QStringLiteral("-dBATCH"),
        QStringLiteral("-dNOPAUSE"),
        QStringLiteral("-dNOPROMPT"),
        QStringLiteral("-dLastPage=1"),
        QStringLiteral("-sDEVICE=ppmraw"),
        QStringLiteral("-dTextAlphaBits=4"),
        QStringLiteral("-dGraphicsAlphaBits=4"),
        QStringLiteral("-r%1").arg(FullSizeDpi),
        QStringLiteral("-g%1x%2").arg(target.width()).arg(target.height()),
        QStringLiteral("-dFIXEDMEDIA"),
        QStringLiteral("-dEPSFitPage"),
        QStringLiteral("-sstdout=%stderr"),
        QStringLiteral("-sOutputFile=") + output,
        QStringLiteral("-f"),
        input,
    };
    QProcess process;
    process.setWorkingDirectory(folder.path());
    // The arguments send PostScript's own output to stderr as well, so stdout carries nothing and
    // stderr holds every message; it is read once the process has ended.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(gs, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return DecodedPicture::Failed(PictureFailure::Other, process.errorString());
    // Nothing is written to Ghostscript, so it never waits for input.
    process.closeWriteChannel();
    if (!process.waitForFinished(GhostscriptTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end, so it has exited before the temporary folder is
        // removed.
        process.waitForFinished();
        return DecodedPicture::Failed(
            PictureFailure::Other, QStringLiteral("Ghostscript took too long to draw the picture"));
    }
    const QString messages = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    QImage image;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !image.load(output, "ppm")) {
        // PostScript that stops with an error is broken, not merely unusual.
        QString why = QStringLiteral("Ghostscript could not draw the picture");
        if (!messages.isEmpty())
            why += QStringLiteral(" (%1)").arg(messages.section(QLatin1Char('\n'), 0, 0));
        return DecodedPicture::Failed(PictureFailure::Damaged, why);
    }
    result.image = image.convertToFormat(QImage::Format_RGB32);
    // sourceSize is the drawing at 96 dpi, whatever size it was actually drawn at; ppmraw gives 8
    // bits per channel, hence 24-bit colour.
    result.sourceSize = FullSize(box);
    result.colors = qint64(1) << 24;
    return result;
}

} // namespace

QString EpsBackend::name() const
{
    return QStringLiteral("Ghostscript");
}

bool EpsBackend::canRead(const QString &extension, const QByteArray &) const
{
    return extension == u"eps";
}

bool EpsBackend::split(const QByteArray &file, Parts *parts, PictureError *error)
{
    if (!file.startsWith(DosEpsMagic)) {
        // Without the DOS header the whole file is taken as PostScript, with no preview.
        parts->postScript = file;
        parts->tiffPreview.clear();
        return true;
    }
    if (file.size() < DosEpsHeaderSize) {
        error->set(PictureFailure::Damaged, QStringLiteral("The EPS file is cut short"));
        return false;
    }
    const auto *h = reinterpret_cast<const uchar *>(file.constData());
    parts->postScript =
        Slice(file, qFromLittleEndian<quint32>(h + 4), qFromLittleEndian<quint32>(h + 8));
    parts->tiffPreview =
        Slice(file, qFromLittleEndian<quint32>(h + 20), qFromLittleEndian<quint32>(h + 24));
    // Either part alone is enough: an offset or length outside the file only empties that part,
    // through Slice.
    if (parts->postScript.isEmpty() && parts->tiffPreview.isEmpty()) {
        error->set(PictureFailure::Damaged,
                   QStringLiteral("The EPS file holds neither PostScript nor a preview"));
        return false;
    }
    return true;
}

QRectF EpsBackend::boundingBox(const QByteArray &postScript)
{
    // Prefer the exact box; "(atend)" moves the comment to the trailer.
    static const QRegularExpression comment(
        QStringLiteral("^%%(HiRes)?BoundingBox:[ \\t]*([-+0-9.eE]+)[ \\t]+([-+0-9.eE]+)[ \\t]+"
                       "([-+0-9.eE]+)[ \\t]+([-+0-9.eE]+)"),
        QRegularExpression::MultilineOption);
    const QString text = QString::fromLatin1(postScript);
    QRectF plain, hiRes;
    // The whole text is searched, so a "(atend)" comment, whose text does not match the number
    // pattern, is passed over and the real box in the trailer is found.
    for (auto it = comment.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRectF box(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                         QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
        // The rectangle runs from the lower-left to the upper-right corner; a box with those
        // corners reversed, or with no area, is ignored.
        if (!box.isValid() || box.isEmpty())
            continue;
        // A non-empty first capture means the HiRes form; within each form the first usable box is
        // kept.
        QRectF &slot = m.capturedLength(1) ? hiRes : plain;
        if (slot.isEmpty())
            slot = box;
    }
    return hiRes.isEmpty() ? plain : hiRes;
}

DecodedPicture EpsBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    DecodedPicture result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DecodedPicture::Failed(PictureFailure::CannotOpen, file.errorString());
    // The size is checked on the open file before anything is read.
    if (file.size() > MaxFileBytes)
        return DecodedPicture::Failed(PictureFailure::TooLarge,
                                      QStringLiteral("The EPS file is too large"));
    const QByteArray bytes = file.readAll();
    Parts parts;
    PictureError error;
    if (!split(bytes, &parts, &error))
        return DecodedPicture::Failed(error);

    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    // PostScript that does not begin with "%!" is refused, though a TIFF preview can still take
    // its place below.
    if (!parts.postScript.isEmpty() && !parts.postScript.startsWith("%!")) {
        result = DecodedPicture::Failed(PictureFailure::NotAPicture,
                                        QStringLiteral("Not a PostScript file"));
    } else if (!parts.postScript.isEmpty()) {
        QRectF box = boundingBox(parts.postScript);
        if (box.isEmpty())
            box = QRectF(0, 0, 612, 792); // no box: a whole letter page
        if (gs.isEmpty())
            result = DecodedPicture::Failed(
                PictureFailure::Other,
                QStringLiteral("Ghostscript (gs) is needed to show EPS pictures"));
        else
            result = RunGhostscript(gs, parts.postScript, box, maxSize);
    }
    // Any failure with the PostScript, including Ghostscript being absent, falls back to the
    // preview; when the preview fails too, the PostScript failure is the one reported.
    if (!result.ok() && !parts.tiffPreview.isEmpty()) {
        DecodedPicture preview = FromPreview(parts.tiffPreview, maxSize);
        if (preview.ok())
            return preview;
    }
    return result;
}

} // namespace kelvora
