// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatLimits.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace kelvora::formats {

QSize vectorTargetSize(QSizeF natural, QSize maxSize)
{
    // Written as !(x > 0) so that NaN fails too. A zero, negative or non-finite side falls back to
    // 1 x 1 before any scaling.
    if (!(natural.width() > 0) || !(natural.height() > 0) || !std::isfinite(natural.width()) ||
        !std::isfinite(natural.height()))
        natural = QSizeF(1, 1);
    double w = natural.width();
    double h = natural.height();
    if (maxSize.width() > 0 && maxSize.height() > 0) {
        // The smaller ratio makes both sides fit and may enlarge. For example, natural 200 x 100
        // into 400 x 400 gives scale 2 and 400 x 200.
        const double scale = std::min(maxSize.width() / w, maxSize.height() / h);
        w *= scale;
        h *= scale;
    }
    if (w * h > double(kMaxPixels)) {
        // The square root of the area ratio brings the area down to kMaxPixels while keeping the
        // aspect.
        const double scale = std::sqrt(double(kMaxPixels) / (w * h));
        w *= scale;
        h *= scale;
    }
    // Keep both sides within what QImage can address.
    w = std::clamp(std::round(w), 1.0, 1.0e6);
    h = std::clamp(std::round(h), 1.0, 1.0e6);
    // Rounding up or the 1e6 clamp can push the area back over the limit, so both sides shrink by
    // 1% at a time until it fits.
    while (w * h > double(kMaxPixels)) {
        w = std::max(1.0, std::floor(w * 0.99));
        h = std::max(1.0, std::floor(h * 0.99));
    }
    return QSize(int(w), int(h));
}

QSize reducedSize(QSize full, QSize maxSize)
{
    if (maxSize.width() <= 0 || maxSize.height() <= 0)
        return full;
    // Pictures that already fit are returned unchanged, so this never enlarges.
    if (full.width() <= maxSize.width() && full.height() <= maxSize.height())
        return full;
    // For an extreme aspect the scaled side can reach zero. For example, 10000 x 1 into 100 x 100
    // gives 100 x 0, and expandedTo turns that into 100 x 1.
    return full.scaled(maxSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool readWholeFile(const QString &path, QByteArray *data, PictureError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error->set(PictureFailure::CannotOpen, file.errorString());
        return false;
    }
    const qint64 size = file.size();
    if (size == 0) {
        error->set(PictureFailure::CannotOpen, QStringLiteral("The file is empty."));
        return false;
    }
    if (size > kMaxFileBytes) {
        error->set(PictureFailure::TooLarge, QStringLiteral("The file is too large."));
        return false;
    }
    *data = file.readAll();
    // A read shorter than the reported size counts as an open failure.
    if (data->size() != size) {
        error->set(PictureFailure::CannotOpen, file.errorString());
        return false;
    }
    return true;
}

} // namespace kelvora::formats
