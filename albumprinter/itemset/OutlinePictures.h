// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <cstdint>

namespace kelvora {

// The small drawings beside the shape and shadow-direction options, drawn in
// the given ink so they follow the desktop's colours.
namespace OutlinePictures {

QSize PictureSize();
// Rectangle, rounded rectangle, circle, ellipse (ClipShape 0..3).
QPixmap Shape(std::int32_t clipShape, const QColor &ink, qreal devicePixelRatio);
// A card with its shadow toward the upper left, upper right, lower left,
// lower right (ShadowDirection 0..3).
QPixmap Shadow(std::int32_t direction, const QColor &ink, qreal devicePixelRatio);

// Both drawings as icons, in the palette's normal and disabled text colours.
QIcon ShapeIcon(std::int32_t clipShape, const QPalette &palette, qreal devicePixelRatio);
QIcon ShadowIcon(std::int32_t direction, const QPalette &palette, qreal devicePixelRatio);

} // namespace OutlinePictures
} // namespace kelvora
