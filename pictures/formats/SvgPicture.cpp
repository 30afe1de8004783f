// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgPicture.h"

#include "FormatLimits.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace kelvora::formats {

namespace {

// A length attribute in pixels at 96 dpi; negative when absent or unusable.
double lengthInPixels(QStringView text)
{
    // The pattern is compiled once and shared by every call: an optional sign, a plain or exponent
    // number, then a unit of letters or a percent sign, with spaces allowed around both. For
    // example, " 2.5in " captures "2.5" and "in".
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*([a-zA-Z%]*)\s*$)"));
    const auto m = re.match(text.toString());
    if (!m.hasMatch())
        return -1;
    const double value = m.capturedView(1).toDouble();
    // The unit is lowered first, so "MM" and "mm" convert alike.
    const QString unit = m.captured(2).toLower();
    if (unit.isEmpty() || unit == u"px")
        return value;
    if (unit == u"in")
        return value * kScreenDpi;
    // A point is a seventy-second of an inch: at a resolution of 96, 36pt gives 48 pixels.
    if (unit == u"pt")
        return value * kScreenDpi / 72.0;
    if (unit == u"pc")
        return value * kScreenDpi / 6.0;
    if (unit == u"mm")
        return value * kScreenDpi / 25.4;
    if (unit == u"cm")
        return value * kScreenDpi / 2.54;
    return -1; // percentages and the like say nothing about size
}

} // namespace

QSizeF svgNaturalSize(const QByteArray &svg)
{
    QXmlStreamReader xml(svg);
    // Only the first start element is examined. A root that is not svg gives an empty size at
    // once, and no later element is ever read.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != u"svg")
            return {};
        const auto attrs = xml.attributes();
        const double w = lengthInPixels(attrs.value(QLatin1String("width")));
        const double h = lengthInPixels(attrs.value(QLatin1String("height")));
        // The width and height are used only when both are positive lengths. One missing, or a
        // percentage, falls through to the view box.
        if (w > 0 && h > 0)
            return QSizeF(w, h);
        // The view box is split on runs of spaces or commas, so "0 0 200,100" gives four parts and
        // a size of 200 by 100. The first two numbers, the origin, play no part.
        const auto box =
            attrs.value(QLatin1String("viewBox"))
                .toString()
                .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        if (box.size() == 4) {
            const double bw = box.at(2).toDouble();
            const double bh = box.at(3).toDouble();
            if (bw > 0 && bh > 0)
                return QSizeF(bw, bh);
        }
        return {};
    }
    return {};
}

DecodedPicture renderSvgPicture(const QByteArray &svg, QSize maxSize, QSizeF natural)
{
    DecodedPicture out;
    QSvgRenderer renderer;
    if (!renderer.load(svg) || !renderer.isValid())
        return DecodedPicture::Failed(PictureFailure::Damaged,
                                      QStringLiteral("The drawing could not be read."));
    // Three sources of size are tried in turn: the caller's, the document's own attributes, then
    // the renderer's view box. The first that is valid and not empty is used.
    if (!natural.isValid() || natural.isEmpty())
        natural = svgNaturalSize(svg);
    if (!natural.isValid() || natural.isEmpty())
        natural = renderer.viewBoxF().size();
    if (!natural.isValid() || natural.isEmpty())
        return DecodedPicture::Failed(PictureFailure::Damaged,
                                      QStringLiteral("The drawing has no size."));
    const QSize target = vectorTargetSize(natural, maxSize);
    QImage image(target, QImage::Format_RGB32);
    // A null image means the pixels could not be allocated. That is reported as TooLarge, with the
    // size that was asked for.
    if (image.isNull())
        return DecodedPicture::Failed(PictureFailure::TooLarge,
                                      QStringLiteral("Not enough memory for the picture."), target);
    // Format_RGB32 has no alpha channel, so this white is what shows wherever the drawing leaves
    // the page transparent.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Ignoring the aspect ratio stretches the drawing over the whole of target, whatever
        // proportions target has.
        renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    }
    out.image = image;
    // sourceSize is what vectorTargetSize gives for the natural size under an empty limit, so it
    // does not depend on maxSize.
    out.sourceSize = vectorTargetSize(natural, {});
    // The count is reported as the full 24-bit range, 16777216.
    out.colors = qint64(1) << 24;
    return out;
}

} // namespace kelvora::formats
