// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageTarget.h"

#include <QPainter>

namespace kelvora {

// A metre is 1 / 0.0254 inches, about 39.37, so 96 dpi is stored as qRound(3779.5) = 3780 dots per
// metre.
static constexpr double InchesPerMetre = 1 / 0.0254;

ImageTarget::ImageTarget(QSize pixels, double dpiX, double dpiY) : m_dpiX(dpiX), m_dpiY(dpiY)
{
    resize(pixels);
}

ImageTarget::~ImageTarget() = default;

void ImageTarget::resize(QSize pixels)
{
    // The size is raised to at least 1×1, so a zero or negative request still gives a non-null
    // image that a painter can open.
    m_image = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.setDotsPerMeterX(qRound(m_dpiX * InchesPerMetre));
    m_image.setDotsPerMeterY(qRound(m_dpiY * InchesPerMetre));
    // A new QImage holds undefined pixels, so it is painted white before any drawing.
    m_image.fill(Qt::white);
}

void ImageTarget::clear()
{
    m_image.fill(Qt::white);
}

QPainter *ImageTarget::acquirePainter()
{
    // Each drawing call gets a fresh painter on the image, replacing any earlier one.
    m_painter = std::make_unique<QPainter>(&m_image);
    return m_painter.get();
}

void ImageTarget::releasePainter(QPainter *)
{
    // The painter is ended by destroying it. The pointer passed in is not used.
    m_painter.reset();
}

} // namespace kelvora
