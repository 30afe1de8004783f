// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

namespace kelvora {

// A picture for a thread that decodes one picture after another: once nobody
// holds the pixels it gave out last, the next picture reuses their memory
// instead of taking fresh pages from the system, each of which costs a page
// fault when it is first written. While they are still held, for a picture
// of less than half their size, or on the first call, an ordinary picture is
// made. Each thread keeps one block, as large as its largest picture, until
// the thread ends; a picture outliving its thread keeps the block alive.
QImage RecycledImage(QSize size, QImage::Format format);

} // namespace kelvora
