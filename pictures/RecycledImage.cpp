// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecycledImage.h"

#include <atomic>
#include <cstdlib>
#include <memory>

namespace kelvora {
namespace {

struct Block
{
    ~Block() { std::free(data); }
    uchar *data = nullptr;
    qsizetype capacity = 0;
    std::atomic<bool> held{false};
};

// Runs when the last copy of a picture made over the block goes, on
// whatever thread that is.
void Release(void *info)
{
    auto *block = static_cast<std::shared_ptr<Block> *>(info);
    (*block)->held.store(false, std::memory_order_release);
    delete block;
}

} // namespace

QImage RecycledImage(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth % 32 != 0)
        return QImage(size, format); // rows of other depths need padding
    const qsizetype bytesPerLine = qsizetype(size.width()) * (depth / 8);
    const qsizetype bytes = bytesPerLine * size.height();

    thread_local const auto block = std::make_shared<Block>();
    // A picture much smaller than the block does not take it: a thumbnail
    // kept for long must not keep a photo's worth of memory with it.
    if (block->held.load(std::memory_order_acquire) || bytes < block->capacity / 2)
        return QImage(size, format);
    if (block->capacity < bytes) {
        std::free(block->data);
        block->data = static_cast<uchar *>(std::malloc(size_t(bytes)));
        block->capacity = block->data ? bytes : 0;
        if (!block->data)
            return QImage(size, format);
    }
    block->held.store(true, std::memory_order_relaxed);
    QImage image(block->data, size.width(), size.height(), bytesPerLine, format, Release,
                 new std::shared_ptr<Block>(block));
    if (image.isNull()) {
        block->held.store(false, std::memory_order_relaxed);
        return QImage(size, format);
    }
    return image;
}

} // namespace kelvora
