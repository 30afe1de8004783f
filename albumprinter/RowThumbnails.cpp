// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowThumbnails.h"

#include "PictureDecoder.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>

namespace kelvora {

namespace {

// Enough for several screenfuls; a thumbnail is a few kilobytes.
constexpr int DefaultCapacity = 4000;

QImage EmptyBox(QSize pixels, qreal pixelRatio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

// The picture scaled to touch two opposite sides of the box, centred on a
// transparent ground. Safe on any thread.
QImage FitIntoBox(const QImage &picture, QSize pixels, qreal pixelRatio)
{
    // The box is drawn at ratio 1 so the painter works in device pixels; the real ratio is set
    // only at the end.
    QImage box = EmptyBox(pixels, 1.0);
    if (!picture.isNull()) {
        // Example: a 3000×3000 picture in a 40×30 box becomes 30×30 and is centred at x 5.
        // expandedTo keeps at least one pixel for extreme shapes.
        const QSize size = picture.size().scaled(pixels, Qt::KeepAspectRatio).expandedTo({1, 1});
        QPainter painter(&box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect target(
            QPoint((pixels.width() - size.width()) / 2, (pixels.height() - size.height()) / 2),
            size);
        painter.drawImage(target, picture);
    }
    box.setDevicePixelRatio(pixelRatio);
    return box;
}

// A sheet of paper with nothing on it, drawn as an outline.
QImage BlankCellGlyph(QSize pixels, qreal pixelRatio)
{
    QImage image = EmptyBox(pixels, 1.0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Example: a 40×30 box gives side 26, a sheet 19 wide and 25 high, left at 11. The half-pixel
    // offsets put the 1-pixel dashed outline on pixel centres. Side never drops below 4 for tiny
    // boxes.
    const int side = std::max(4, pixels.height() - 4);
    const QRectF sheet((pixels.width() - side * 3 / 4) / 2.0 + 0.5, 2.5, side * 3 / 4, side - 1);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    painter.drawRect(sheet);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

} // namespace

RowThumbnails::RowThumbnails(QSize box, qreal pixelRatio, QObject *parent)
    : QObject(parent), m_box(box.expandedTo({1, 1})), m_pixelRatio(pixelRatio > 0 ? pixelRatio : 1),
      m_loader(new PictureLoader(this)), m_decode(LoadPictureScaled), m_cache(DefaultCapacity)
{
    const QSize pixels = (QSizeF(m_box) * m_pixelRatio).toSize().expandedTo({1, 1});
    m_placeholder = EmptyBox(pixels, m_pixelRatio);
    m_blankCell = BlankCellGlyph(pixels, m_pixelRatio);
    m_errorPicture = FitIntoBox(FileErrorPicture(), pixels, m_pixelRatio);
    // The default decoder is wrapped the same way a later setDecode would wrap it.
    setDecode(m_decode);
    connect(m_loader, &PictureLoader::loaded, this, &RowThumbnails::arrived);
}

QSize RowThumbnails::BoxFor(int lineHeight)
{
    // Upright pictures use the height, landscape ones up to 4:3.
    const int height = std::max(8, lineHeight);
    // Example: a line height of 24 gives 32×24; any height below 8 is treated as 8.
    return QSize(height * 4 / 3, height);
}

void RowThumbnails::setDecode(PictureLoader::Decode decode)
{
    // An empty decode function falls back to LoadPictureScaled.
    m_decode = decode ? std::move(decode) : PictureLoader::Decode(LoadPictureScaled);
    // The worker lambda holds its own copies of the decoder and ratio and reads no member of this
    // object.
    const PictureLoader::Decode inner = m_decode;
    const qreal ratio = m_pixelRatio;
    // Fitted on the worker, so the user-interface thread only stores it.
    m_loader->setDecode([inner, ratio](const QString &path, QSize pixels) {
        DecodedPicture picture = inner(path, pixels);
        if (picture.ok())
            picture.image = FitIntoBox(picture.image, pixels, ratio);
        return picture;
    });
}

QString RowThumbnails::KeyFor(const QString &path)
{
    const QFileInfo info(path);
    // The key holds the modification time and size, so an edited file misses the cache and is
    // decoded again; missing files all share one fixed suffix.
    if (!info.exists())
        return path + QStringLiteral("\n-\n-");
    return QStringLiteral("%1\n%2\n%3")
        .arg(path)
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size());
}

QImage RowThumbnails::thumbnail(const QString &path) const
{
    // This only looks the key up in the cache; it never starts a decode.
    const QImage *image = m_cache.object(KeyFor(path));
    return image ? *image : QImage();
}

void RowThumbnails::request(const QStringList &paths)
{
    QList<PictureLoader::PageRequest> page;
    QHash<int, QString> slotKeys;
    QSet<QString> wanted;
    bool anythingNew = false;
    const QSize pixels = m_placeholder.size();
    for (const QString &path : paths) {
        const QString key = KeyFor(path);
        // Files repeated within the same request, and files already cached, are skipped.
        if (wanted.contains(key) || m_cache.contains(key))
            continue;
        wanted.insert(key);
        // anythingNew stays false when every wanted key is already pending.
        anythingNew = anythingNew || !m_pending.contains(key);
        slotKeys.insert(int(page.size()), key);
        page.append({path, pixels, int(page.size())});
    }
    // Repainting rows already on their way must not restart their decodes.
    if (!anythingNew)
        return;
    // The new page replaces the previous one: the slot map and the pending set describe only this
    // page, whose slots are numbered from 0 in view order.
    m_slotKeys = slotKeys;
    m_pending = wanted;
    m_loader->requestPage(page);
}

void RowThumbnails::arrived(int slot, const QString &path, const DecodedPicture &picture)
{
    const QString key = m_slotKeys.take(slot);
    // A slot with no key is ignored.
    if (key.isEmpty())
        return;
    m_pending.remove(key);
    // Each entry costs the default of 1, so the capacity counts thumbnails. A failed decode caches
    // the error picture, so that file is not decoded again until its key changes.
    m_cache.insert(key, new QImage(picture.ok() ? picture.image : m_errorPicture));
    emit thumbnailReady(path);
}

} // namespace kelvora
