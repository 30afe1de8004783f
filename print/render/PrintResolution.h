// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureLimits.h"
#include "PicturePreparer.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kelvora {

// Below this a print looks soft at arm's length.
constexpr int LowResolutionPpi = 150;

namespace PrintResolution {

// Pixels per inch of a picture printed into the rectangle `drawn` (in the
// drawing unit): the upright picture's pixels, turned by `angle` degrees,
// over the rectangle's inches; the smaller of the two directions. A clip
// shape only hides part of the picture and changes nothing here. 0 when the
// rectangle or the picture is empty.
double EffectivePpi(QSize uprightPixels, double angle, const QRectF &drawn, Unit unit);

// Where the picture goes in the request's cell and by how much it is
// turned, as the renderer places it, for a picture of this upright size.
struct Placement
{
    PictureGeometry geometry;
    int angle = 0;
};
Placement Place(const PictureRequest &request, QSize uprightPixels);

// EffectivePpi of a picture of this size placed as the renderer places it.
double CellPpi(const PictureRequest &request, QSize uprightPixels);

} // namespace PrintResolution

// One picture that would not print well.
struct PictureWarning
{
    enum class Problem
    {
        LowResolution, // prints below LowResolutionPpi
        Damaged,       // its data stops early: prints only as far as it goes
        TooLarge,      // more pixels than may be decoded: its cell stays empty
        Unreadable,    // nothing can read it: its cell stays empty
    };
    int position = 0; // 1-based place in the document
    QString path;
    Problem problem = Problem::LowResolution;
    int ppi = 0;  // LowResolution
    QSize pixels; // TooLarge: the picture's size
    // Unreadable: why, as the decoder said.
    PictureFailure failure = PictureFailure::None;
    QString error;
};

// The lines that tell the user about the pictures, one each:
// "<path>: 72 ppi", "<path>: damaged, prints only in part",
// "<path>: too large (20000 x 20000 pixels)" or "<path>: cannot be read (damaged)".
QStringList PictureWarningLines(const QList<PictureWarning> &warnings);

} // namespace kelvora
