// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmfBackend.h"

#include "ConverterHelper.h"
#include "FormatLimits.h"
#include "IsolatedRun.h"
#include "SvgPicture.h"
#include "WmfBackend.h"

#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>
#include <emf2svg.h>

namespace kelvora {

using namespace formats;

namespace {

constexpr int kHeaderSize = 88;

qint32 int32At(const QByteArray &data, int offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

// The picture's size in pixels at 96 dpi from the header's frame (given in
// hundredths of a millimetre), or from its device bounds as a fall-back.
QSizeF emfNaturalSize(const QByteArray &data)
{
    const double frameW = double(int32At(data, 32)) - int32At(data, 24);
    const double frameH = double(int32At(data, 36)) - int32At(data, 28);
    if (frameW > 0 && frameH > 0)
        return QSizeF(frameW / 2540.0 * kScreenDpi, frameH / 2540.0 * kScreenDpi);
    const double boundsW = double(int32At(data, 16)) - int32At(data, 8) + 1;
    const double boundsH = double(int32At(data, 20)) - int32At(data, 12) + 1;
    if (boundsW > 0 && boundsH > 0)
        return QSizeF(boundsW, boundsH);
    return {};
}

// Pixels of the reference device per 96-dpi pixel, from the header's device
// size in pixels and millimetres; 1 when the header does not say.
QSizeF deviceScale(const QByteArray &data)
{
    const double pixelsX = int32At(data, 72), pixelsY = int32At(data, 76);
    const double mmX = int32At(data, 80), mmY = int32At(data, 84);
    const auto scale = [](double pixels, double mm) {
        const double dpi = pixels > 0 && mm > 0 ? pixels / (mm / 25.4) : 0;
        return dpi >= 10 && dpi <= 10000 ? dpi / kScreenDpi : 1.0;
    };
    return QSizeF(scale(pixelsX, mmX), scale(pixelsY, mmY));
}

// The header's bounds (inclusive device pixels) in the converter's SVG
// space, which starts at their top-left corner; empty when they are.
QRectF headerBounds(const QByteArray &data)
{
    const double w = double(int32At(data, 16)) - int32At(data, 8) + 1;
    const double h = double(int32At(data, 20)) - int32At(data, 12) + 1;
    return w > 0 && h > 0 ? QRectF(0, 0, w, h) : QRectF();
}

// Where the SVG root element's start tag begins and ends (after its ">"),
// and where its end tag begins; false when the document is not shaped so.
bool findRoot(const QByteArray &svg, qsizetype *open, qsizetype *openEnd, qsizetype *close)
{
    *open = svg.indexOf("<svg");
    if (*open < 0)
        return false;
    *openEnd = svg.indexOf('>', *open);
    *close = svg.lastIndexOf("</svg>");
    if (*openEnd < 0 || *close <= *openEnd)
        return false;
    ++*openEnd;
    return true;
}

// The extent of everything the records draw, in the SVG's root space.
QRectF drawnExtent(const QByteArray &svg)
{
    qsizetype open, openEnd, close;
    if (!findRoot(svg, &open, &openEnd, &close))
        return {};
    static const QByteArray kId("kelvora-drawn");
    QByteArray wrapped = svg;
    wrapped.insert(close, "</g>");
    wrapped.insert(openEnd, "<g id=\"" + kId + "\">");
    QSvgRenderer renderer;
    if (!renderer.load(wrapped) || !renderer.isValid())
        return {};
    return renderer.boundsOnElement(QString::fromLatin1(kId)).normalized();
}

// The document with its root showing box and without a size of its own.
QByteArray showingBox(const QByteArray &svg, const QRectF &box)
{
    qsizetype open, openEnd, close;
    if (!findRoot(svg, &open, &openEnd, &close))
        return svg;
    static const QRegularExpression sizeAttributes(
        QStringLiteral(R"(\s(width|height|viewBox)\s*=\s*("[^"]*"|'[^']*'))"));
    QString tag = QString::fromUtf8(svg.mid(open, openEnd - open));
    tag.remove(sizeAttributes);
    tag.insert(4, QStringLiteral(" viewBox=\"%1 %2 %3 %4\"")
                      .arg(box.x(), 0, 'g', 10)
                      .arg(box.y(), 0, 'g', 10)
                      .arg(box.width(), 0, 'g', 10)
                      .arg(box.height(), 0, 'g', 10));
    return svg.left(open) + tag.toUtf8() + svg.mid(openEnd);
}

} // namespace

bool formats::emfToSvg(const QByteArray &input, QByteArray *out, PictureError *error)
{
    generatorOptions options{};
    char noNamespace[] = "";
    options.nameSpace = noNamespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char *text = nullptr;
    size_t length = 0;
    // The library's entry takes a writable buffer.
    QByteArray bytes = input;
    const int ok = emf2svg(bytes.data(), size_t(bytes.size()), &text, &length, &options);
    if (!ok || !text) {
        error->set(PictureFailure::Damaged, QStringLiteral("The enhanced metafile is damaged."));
        return false;
    }
    *out = QByteArray(text, qsizetype(length));
    std::free(text);
    return true;
}

bool EmfBackend::looksLikeEmf(const QByteArray &head)
{
    return head.size() >= 44 && qFromLittleEndian<quint32>(head.constData()) == 1 &&
           head.mid(40, 4) == QByteArrayLiteral(" EMF");
}

bool EmfBackend::canRead(const QString &extension, const QByteArray &head) const
{
    if (looksLikeEmf(head))
        return true;
    return extension == u"emf" && !WmfBackend::looksLikeWmf(head);
}

DecodedPicture EmfBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    QByteArray data;
    PictureError error;
    if (!readWholeFile(path, &data, &error))
        return DecodedPicture::Failed(error);
    if (data.size() < kHeaderSize || !looksLikeEmf(data))
        return DecodedPicture::Failed(PictureFailure::NotAPicture,
                                      QStringLiteral("The file is not an enhanced metafile."));
    const QSizeF natural = emfNaturalSize(data);
    if (!natural.isValid() || natural.isEmpty())
        return DecodedPicture::Failed(PictureFailure::Damaged,
                                      QStringLiteral("The metafile has no size."));

    const IsolatedResult svg = runIsolated(Converter::Emf, data);
    if (!svg.ok)
        return DecodedPicture::Failed(svg.error);

    // Converters often write a frame the size of a whole page around a small
    // drawing; the drawing is shown where its records draw: inside the
    // header's bounds, or where it really is when the bounds miss it.
    const QRectF drawn = drawnExtent(svg.data);
    QRectF box = headerBounds(data);
    if (drawn.isValid() && !drawn.isEmpty() && !box.intersects(drawn))
        box = drawn;
    if (box.isEmpty())
        return renderSvgPicture(svg.data, maxSize, natural);
    const QSizeF scale = deviceScale(data);
    const QSizeF size(box.width() / scale.width(), box.height() / scale.height());
    return renderSvgPicture(showingBox(svg.data, box), maxSize, size);
}

} // namespace kelvora
