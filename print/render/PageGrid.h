// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alignment.h"

#include <QPointF>

namespace kelvora {

// The page grid as plain numbers: every length in the document's unit, held
// as float like the document model holds it.
struct GridInput
{
    float printableWidth = 0;
    float printableHeight = 0;
    float spacingX = 0;
    float spacingY = 0;
    float headerHeight = 0; // 0 when there is no header
    float footerHeight = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    HAlign hAlignment = HAlign::Left;
    VAlign vAlignment = VAlign::Top;
};

struct GridLayout
{
    int columns = 0;
    int rows = 0;
    float offsetX = 0; // left edge of the block of cells
    float offsetY = 0; // top of the block below the header, before the header height
    int itemsPerPage() const { return columns * rows; }
};

namespace PageGrid {

// A count of cells from a quotient that may be a whole number but for
// floating-point error: rounded to float, then to seven significant digits,
// then truncated. Never negative.
int FitCount(double quotient);

int Columns(const GridInput &in);
int Rows(const GridInput &in);
float OffsetX(const GridInput &in, int columns);
float OffsetY(const GridInput &in, int rows);
GridLayout Compute(const GridInput &in);

// Pages for count items; 0 for an empty document or when no cell fits.
int PageCount(int count, int itemsPerPage);
// 1-based positions of the first and last item of page p.
int PageStart(int page, int itemsPerPage);
int PageEnd(int page, int itemsPerPage, int count);

// Top-left corner of the cell at 1-based place n on its page.
QPointF CellOrigin(const GridInput &in, const GridLayout &grid, int n, float itemWidth,
                   float itemHeight);

} // namespace PageGrid
} // namespace kelvora
