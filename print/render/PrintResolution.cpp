// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintResolution.h"

#include "UnitConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>

namespace kelvora {

namespace PrintResolution {

// Example: a 3000 x 2000 picture turned 90 degrees has a bounding box of 2000 x 3000; drawn into 4
// x 5 inches that gives 500 ppi across and 600 down, and the smaller, 500, is returned, because
// the direction with fewer pixels per inch decides how soft the print looks.
double EffectivePpi(QSize uprightPixels, double angle, const QRectF &drawn, Unit unit)
{
    // The absolute value lets a rectangle with a negative width or height count by its size.
    const double inchesW = std::abs(UnitToInches(drawn.width(), unit));
    const double inchesH = std::abs(UnitToInches(drawn.height(), unit));
    // Returns 0 instead of dividing by zero for an empty picture or a rectangle with no width or
    // height.
    if (uprightPixels.isEmpty() || inchesW <= 0 || inchesH <= 0)
        return 0;
    // The turned picture's bounding box is what fills the drawn rectangle.
    const double radians = angle * M_PI / 180.0;
    // Absolute cosine and sine give the same bounding box for a turn either way, so 30 and -30
    // degrees, or 90 and 270, measure alike.
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const double w = uprightPixels.width() * c + uprightPixels.height() * s;
    const double h = uprightPixels.width() * s + uprightPixels.height() * c;
    return std::min(w / inchesW, h / inchesH);
}

// Follows the renderer's order: the cell's and the picture's aspects choose the turn, a turned
// picture is fitted by its turned aspect, then Fit places it with the request's effects, frame and
// shadow.
Placement Place(const PictureRequest &request, QSize uprightPixels)
{
    Placement out;
    // A cell or picture without height gives aspect 0 instead of a division by zero; RotationAngle
    // and Fit receive that 0 as it is.
    const double cellAspect =
        request.cell.height() != 0 ? request.cell.width() / request.cell.height() : 0;
    double aspect =
        uprightPixels.height() > 0 ? double(uprightPixels.width()) / uprightPixels.height() : 0;
    out.angle = PictureLayout::RotationAngle(request.rotation, cellAspect, aspect);
    // Only a turned picture needs TurnedAspect; an upright one keeps its plain width-to-height
    // ratio.
    if (out.angle != 0)
        aspect = PictureLayout::TurnedAspect(uprightPixels, out.angle);
    out.geometry = PictureLayout::Fit(request.cell, request.effects, aspect, request.frame,
                                      request.shadow, request.shadowDirection);
    return out;
}

// Measures only the geometry's picture rectangle, so the space that frame and shadow take in the
// cell does not count toward the ppi.
double CellPpi(const PictureRequest &request, QSize uprightPixels)
{
    const Placement placed = Place(request, uprightPixels);
    return EffectivePpi(uprightPixels, placed.angle, placed.geometry.picture, request.unit);
}

} // namespace PrintResolution

// One translated line per warning, in the list's order, with each path in the platform's
// separators.
QStringList PictureWarningLines(const QList<PictureWarning> &warnings)
{
    // Every line is looked up under the kelvora::PrintResolution translation context.
    auto tr = [](const char *text) {
        return QCoreApplication::translate("kelvora::PrintResolution", text);
    };
    QStringList lines;
    for (const PictureWarning &w : warnings) {
        const QString path = QDir::toNativeSeparators(w.path);
        switch (w.problem) {
        case PictureWarning::Problem::LowResolution:
            lines << tr("%1: %2 ppi").arg(path).arg(w.ppi);
            break;
        case PictureWarning::Problem::Damaged:
            lines << tr("%1: damaged, prints only in part").arg(path);
            break;
        case PictureWarning::Problem::TooLarge:
            lines << tr("%1: too large (%2 x %3 pixels)")
                         .arg(path)
                         .arg(w.pixels.width())
                         .arg(w.pixels.height());
            break;
        case PictureWarning::Problem::Unreadable:
            // The short line appears only when there is neither a failure code nor decoder text;
            // otherwise PictureFailureReason turns failure, pixels and error into the bracketed
            // reason.
            if (w.failure == PictureFailure::None && w.error.isEmpty())
                lines << tr("%1: cannot be read").arg(path);
            else
                lines << tr("%1: cannot be read (%2)")
                             .arg(path, PictureFailureReason(w.failure, w.pixels, w.error));
            break;
        }
    }
    return lines;
}

} // namespace kelvora
