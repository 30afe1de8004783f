// SPDX-License-Identifier: GPL-3.0-or-later
#include "PicturePreview.h"

#include "FittedPicture.h"
#include "PictureDecoder.h"
#include "PictureLoader.h"

#include <QApplication>
#include <QPainter>

namespace kelvora {

namespace {

// The width-to-height ratio of the file's own picture, as the (possibly
// reduced and turned upright) decoded image stands.
double PictureRatio(const DecodedPicture &decoded)
{
    // Example: decoded image 200x150, source 3000x4000. One is landscape and the other portrait,
    // so the source is turned to 4000x3000, giving a ratio of 1.333. With an empty source size the
    // image's own ratio is used.
    const QSize image = decoded.image.size();
    QSize source = decoded.sourceSize;
    if (source.isEmpty())
        return double(image.width()) / image.height();
    if ((image.width() >= image.height()) != (source.width() >= source.height()))
        source.transpose();
    return double(source.width()) / source.height();
}

} // namespace

PicturePreview::PicturePreview(QWidget *parent) : QWidget(parent), m_loader(new PictureLoader(this))
{
    // paintEvent covers the whole widget with the backing image, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_loader, &PictureLoader::loaded, this,
            [this](int, const QString &, const DecodedPicture &decoded) { showLoaded(decoded); });
}

PicturePreview::~PicturePreview()
{
    // If a decode is still pending, the destructor releases the busy pointer so it is not left on.
    setPending(false);
}

void PicturePreview::setPending(bool pending)
{
    // The guard keeps the override-cursor stack balanced: each set is matched by one restore.
    if (pending == m_pending)
        return;
    m_pending = pending;
    // The busy pointer shows the decode; the window stays usable meanwhile.
    if (pending)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void PicturePreview::clear()
{
    m_loader->cancel();
    setPending(false);
    m_picture = QImage();
    m_ratio = 0;
    m_error = false;
    redraw();
}

void PicturePreview::showFile(const QString &path)
{
    clear();
    setPending(true);
    // The request asks for device pixels, for example 120x90 at a ratio of 2.0 becomes 240x180.
    m_loader->request(path, (QSizeF(size()) * devicePixelRatioF()).toSize());
}

void PicturePreview::showLoaded(const DecodedPicture &decoded)
{
    setPending(false);
    if (decoded.ok()) {
        showPicture(decoded.image, PictureRatio(decoded));
    } else {
        const QImage error = FileErrorPicture();
        showPicture(error, double(error.width()) / error.height());
        // m_error is set after showPicture, which resets it to false; in the other order the flag
        // would be lost.
        m_error = true;
    }
    // On failure this passes false even though the error picture is showing.
    emit pictureShown(decoded.ok());
}

void PicturePreview::showPicture(const QImage &picture, double ratio)
{
    m_picture = picture;
    m_ratio = ratio;
    m_error = false;
    redraw();
}

void PicturePreview::redraw()
{
    const qreal dpr = devicePixelRatioF();
    // The backing image is rebuilt at device size and filled with the window colour, so an empty
    // preview shows only the background.
    m_backing = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
    m_backing.setDevicePixelRatio(dpr);
    m_backing.fill(palette().color(QPalette::Window));
    if (!m_picture.isNull()) {
        QPainter painter(&m_backing);
        // The picture is drawn in logical units, because the backing carries the device pixel
        // ratio.
        DrawPictureFitted(painter, QSizeF(size()), m_picture, m_ratio);
    }
    update();
}

void PicturePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_backing);
}

void PicturePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize redraws the picture already held at the new size without decoding the file again.
    redraw();
}

} // namespace kelvora
