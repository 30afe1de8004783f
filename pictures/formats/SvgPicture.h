// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QByteArray>
#include <QSizeF>

namespace kelvora::formats {

// The picture's own size in pixels at 96 dpi, from the root element's width
// and height (physical units honoured) or else its view box; empty when the
// document says neither.
QSizeF svgNaturalSize(const QByteArray &svg);

// Draws an SVG document on white at the size asked for (see
// vectorTargetSize). natural overrides the document's own size when valid.
DecodedPicture renderSvgPicture(const QByteArray &svg, QSize maxSize, QSizeF natural = {});

} // namespace kelvora::formats
