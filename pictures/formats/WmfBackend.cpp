// SPDX-License-Identifier: GPL-3.0-or-later
#include "WmfBackend.h"

#include "ConverterHelper.h"
#include "EmfBackend.h"
#include "FormatLimits.h"
#include "IsolatedRun.h"
#include "SvgPicture.h"

#include <QtEndian>
#include <cmath>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace kelvora {

using namespace formats;

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// data is taken by value, so data.data() hands the library a writable buffer of this function's
// own. After the handle is created, every return path destroys it, either through fail or through
// the last call.
bool convertToSvg(QByteArray data, QByteArray *svg, QSizeF *natural, PictureError *error)
{
    wmfAPI *api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    // options.function only takes effect together with WMF_OPT_FUNCTION. The other flags are
    // passed so that non-fatal problems, errors and debug output stay quiet.
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A handle left behind by a failed create is destroyed before returning.
        if (api)
            wmf_api_destroy(api);
        error->set(PictureFailure::Other,
                   QStringLiteral("The metafile reader could not be started."));
        return false;
    }
    // fail destroys the handle, records the error and gives false, so each later check can return
    // through it in one line.
    const auto fail = [&](PictureFailure kind, const QString &why) {
        wmf_api_destroy(api);
        error->set(kind, why);
        return false;
    };
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(data.data()), long(data.size())) !=
        wmf_E_None)
        return fail(PictureFailure::NotAPicture,
                    QStringLiteral("The file is not a Windows metafile."));
    wmfD_Rect bbox{};
    // The scan walks the records and fills bbox with the extent of what is drawn.
    if (wmf_scan(api, 0, &bbox) != wmf_E_None)
        return fail(PictureFailure::Damaged, QStringLiteral("The Windows metafile is damaged."));
    unsigned int width = 0;
    unsigned int height = 0;
    // The display size at kScreenDpi both ways becomes the natural size. A zero width or height,
    // or an empty or inverted box, counts as a file with no size.
    if (wmf_display_size(api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None ||
        width == 0 || height == 0 || !(bbox.BR.x > bbox.TL.x) || !(bbox.BR.y > bbox.TL.y))
        return fail(PictureFailure::Damaged, QStringLiteral("The Windows metafile has no size."));

    // The scan finds what is drawn; the placeable header says what the picture
    // is, margins included. The player measures it in points from its corner.
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // In the placeable header, the signed words at offsets 6 and 10 bound the width and those at 8
    // and 12 the height; offset 14 holds units per inch. Example: 0 and 2000 at 1000 units per
    // inch give a box 2000*72/1000 = 144 points wide.
    if (qFromLittleEndian<quint32>(bytes) == kPlaceableKey) {
        const int w =
            int(qFromLittleEndian<qint16>(bytes + 10)) - qFromLittleEndian<qint16>(bytes + 6);
        const int h =
            int(qFromLittleEndian<qint16>(bytes + 12)) - qFromLittleEndian<qint16>(bytes + 8);
        const int unitsPerInch = qFromLittleEndian<quint16>(bytes + 14);
        // A zero or negative extent, or zero units per inch, keeps the box found by the scan.
        if (w > 0 && h > 0 && unitsPerInch > 0) {
            bbox.TL.x = 0;
            bbox.TL.y = 0;
            bbox.BR.x = float(w * 72.0 / unitsPerInch);
            bbox.BR.y = float(h * 72.0 / unitsPerInch);
        }
    }

    wmf_svg_t *device = WMF_SVG_GetData(api);
    // The SVG device writes into a memory stream made here. Destroying that stream after play
    // hands back its text and length.
    device->out = wmf_stream_create(api, nullptr);
    char description[] = "";
    device->Description = description;
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    device->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(api, 0, &bbox);
    char *text = nullptr;
    unsigned long length = 0;
    // The stream is closed whatever play returned. A missing text counts as damage, just as a
    // failed play does.
    wmf_stream_destroy(api, device->out, &text, &length);
    if (played != wmf_E_None || !text)
        return fail(PictureFailure::Damaged, QStringLiteral("The Windows metafile is damaged."));
    *svg = QByteArray(text, qsizetype(length));
    *natural = QSizeF(width, height);
    wmf_api_destroy(api);
    return true;
}

} // namespace

// The output is two native doubles, width then height, followed by the SVG bytes.
// WmfBackend::decode splits exactly sizeof size bytes off the front, so both ends must keep the
// same layout.
bool formats::wmfToSvg(const QByteArray &input, QByteArray *out, PictureError *error)
{
    QByteArray svg;
    QSizeF natural;
    if (!convertToSvg(input, &svg, &natural, error))
        return false;
    // The natural size travels ahead of the document.
    const double size[2] = {natural.width(), natural.height()};
    *out = QByteArray(reinterpret_cast<const char *>(size), sizeof size) + svg;
    return true;
}

bool WmfBackend::looksLikeWmf(const QByteArray &head)
{
    // 18 bytes is the length of the nine-word header checked below.
    if (head.size() < 18)
        return false;
    if (qFromLittleEndian<quint32>(head.constData()) == kPlaceableKey)
        return true;
    // A bare header: memory or disk type, nine words long, version 1 or 3.
    const quint16 type = qFromLittleEndian<quint16>(head.constData());
    const quint16 words = qFromLittleEndian<quint16>(head.constData() + 2);
    const quint16 version = qFromLittleEndian<quint16>(head.constData() + 4);
    // Example: bytes 01 00 09 00 00 03 read as type 1, 9 words and version 0x0300, and so pass.
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

bool WmfBackend::canRead(const QString &extension, const QByteArray &head) const
{
    if (looksLikeWmf(head))
        return true;
    // The extension is enough on its own, unless the head looks like EMF. A head that looks like
    // EMF but carries the wmf extension is refused here.
    return extension == u"wmf" && !EmfBackend::looksLikeEmf(head);
}

DecodedPicture WmfBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    QByteArray data;
    PictureError error;
    if (!readWholeFile(path, &data, &error))
        return DecodedPicture::Failed(error);
    // The whole file is checked again here, because canRead may have accepted it by extension
    // alone.
    if (!looksLikeWmf(data))
        return DecodedPicture::Failed(PictureFailure::NotAPicture,
                                      QStringLiteral("The file is not a Windows metafile."));
    // The conversion runs in the helper process, and this thread waits until it ends.
    const IsolatedResult result = runIsolated(Converter::Wmf, data);
    if (!result.ok)
        return DecodedPicture::Failed(result.error);
    double size[2] = {0, 0};
    // Output shorter than the two doubles cannot hold the size header, so it counts as damage.
    if (result.data.size() < qsizetype(sizeof size))
        return DecodedPicture::Failed(PictureFailure::Damaged,
                                      QStringLiteral("The Windows metafile is damaged."));
    std::memcpy(size, result.data.constData(), sizeof size);
    // What follows the header is the SVG. The helper's size goes in as natural, so when it is
    // valid it wins over the document's own attributes.
    return renderSvgPicture(result.data.mid(sizeof size), maxSize, QSizeF(size[0], size[1]));
}

} // namespace kelvora
