// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmfBackend.h"

#include "FormatLimits.h"
#include "IsolatedRun.h"
#include "SvgPicture.h"
#include "WmfBackend.h"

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

} // namespace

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
    DecodedPicture out;
    QByteArray data;
    if (!readWholeFile(path, &data, &out.error))
        return out;
    if (data.size() < kHeaderSize || !looksLikeEmf(data)) {
        out.error = QStringLiteral("The file is not an enhanced metafile.");
        return out;
    }
    const QSizeF natural = emfNaturalSize(data);
    if (!natural.isValid() || natural.isEmpty()) {
        out.error = QStringLiteral("The metafile has no size.");
        return out;
    }

    const IsolatedResult svg = runIsolated([&data](QByteArray *svgOut, QString *error) {
        generatorOptions options{};
        char noNamespace[] = "";
        options.nameSpace = noNamespace;
        options.svgDelimiter = true;
        options.emfplus = true;
        char *text = nullptr;
        size_t length = 0;
        const int ok = emf2svg(data.data(), size_t(data.size()), &text, &length, &options);
        if (!ok || !text) {
            *error = QStringLiteral("The enhanced metafile is damaged.");
            return false;
        }
        *svgOut = QByteArray(text, qsizetype(length));
        std::free(text);
        return true;
    });
    if (!svg.ok) {
        out.error = svg.error;
        return out;
    }
    return renderSvgPicture(svg.data, maxSize, natural);
}

} // namespace kelvora
