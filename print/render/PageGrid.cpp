// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageGrid.h"

#include "Units.h"

#include <cmath>

namespace kelvora::PageGrid {

// NaN and infinity come from a zero divisor, such as zero spacing with a zero cell. These, and
// quotients above a million, give no cells.
int FitCount(double quotient)
{
    // A header and footer taller than the page leave a negative room: no row.
    if (!std::isfinite(quotient) || quotient <= 0 || quotient > 1e6)
        return 0;
    return TruncatedCount(quotient);
}

int Columns(const GridInput &in)
{
    // n cells need n·cell + (n−1)·spacing ≤ width, which means n ≤ (width+spacing)/(spacing+cell).
    // For example, width 190, spacing 10 and cell 90 give 200/100 = 2 columns.
    const double q = (double(in.printableWidth) + double(in.spacingX)) /
                     (double(in.spacingX) + double(in.cellWidth));
    return FitCount(q);
}

int Rows(const GridInput &in)
{
    // This is the same bound as for columns, taken over the height left between header and footer.
    const double q = (double(in.printableHeight) + double(in.spacingY) - double(in.headerHeight) -
                      double(in.footerHeight)) /
                     (double(in.spacingY) + double(in.cellHeight));
    return FitCount(q);
}

float OffsetX(const GridInput &in, int columns)
{
    const double c = columns;
    // This is the width not taken by the cells and the gaps between them. With width 200, two
    // cells of 90 and spacing 10, it is 10, so Centre gives 5 and Right gives 10.
    const double room =
        double(in.printableWidth) - (c - 1) * double(in.spacingX) - c * double(in.cellWidth);
    switch (in.hAlignment) {
    case HAlign::Centre:
        return float(room / 2);
    case HAlign::Right:
        return float(room);
    case HAlign::Left:
        break;
    }
    return 0;
}

float OffsetY(const GridInput &in, int rows)
{
    const double r = rows;
    // This room is measured below the header; CellOrigin adds the header height afterwards.
    const double room = double(in.printableHeight) - double(in.headerHeight) -
                        double(in.footerHeight) - r * double(in.cellHeight) -
                        (r - 1) * double(in.spacingY);
    switch (in.vAlignment) {
    case VAlign::Middle:
        return float(room / 2);
    case VAlign::Bottom:
        return float(room);
    case VAlign::Top:
        break;
    }
    return 0;
}

GridLayout Compute(const GridInput &in)
{
    GridLayout grid;
    grid.columns = Columns(in);
    grid.rows = Rows(in);
    grid.offsetX = OffsetX(in, grid.columns);
    grid.offsetY = OffsetY(in, grid.rows);
    return grid;
}

int PageCount(int count, int itemsPerPage)
{
    if (count <= 0 || itemsPerPage <= 0)
        return 0;
    // Rounds up: 10 items at 4 per page give 2 full pages plus 1, so 3 pages.
    return count / itemsPerPage + (count % itemsPerPage > 0 ? 1 : 0);
}

int PageStart(int page, int itemsPerPage)
{
    // For example, page 3 at 4 per page starts at item 9.
    return (page - 1) * itemsPerPage + 1;
}

int PageEnd(int page, int itemsPerPage, int count)
{
    // The last page ends at the item count, which is 10 in that example. Any other page ends at
    // page·itemsPerPage, even past the last page.
    return page == PageCount(count, itemsPerPage) ? count : page * itemsPerPage;
}

QPointF CellOrigin(const GridInput &in, const GridLayout &grid, int n, float itemWidth,
                   float itemHeight)
{
    // A grid with no columns is treated as one column, so the modulo and division below never
    // divide by zero.
    const int columns = grid.columns > 0 ? grid.columns : 1;
    // n = 5 with 2 columns gives column 1 of row index 2, which is the third row.
    const int c = (n - 1) % columns + 1;
    const int r = (n - 1) / columns;
    // Cells step by the item size plus spacing, not by cellWidth from the input.
    const float x =
        float(double(grid.offsetX) + (c - 1) * (double(itemWidth) + double(in.spacingX)));
    const float y = float(double(grid.offsetY) + double(in.headerHeight) +
                          r * (double(itemHeight) + double(in.spacingY)));
    return {x, y};
}

} // namespace kelvora::PageGrid
