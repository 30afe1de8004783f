// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PainterTarget.h"

#include <QImage>
#include <memory>

namespace kelvora {

// A white picture in memory at a chosen resolution.
class ImageTarget : public PainterTarget
{
public:
    ImageTarget(QSize pixels, double dpiX, double dpiY);
    ~ImageTarget() override;

    TargetKind kind() const override { return TargetKind::Image; }
    const QImage &image() const { return m_image; }
    // A new white surface of the given size.
    void resize(QSize pixels);
    void clear() override;

protected:
    const QPaintDevice *metricsDevice() const override { return &m_image; }
    QPainter *acquirePainter() override;
    void releasePainter(QPainter *painter) override;

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    double m_dpiX;
    double m_dpiY;
};

} // namespace kelvora
