// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageGrid.h"

#include <QTest>

using namespace kelvora;

// Each slot pair named x_data and x works as a table and its test: QtTest runs x once per row, and
// QFETCH reads each value by its column name, so the values a row streams must follow the order
// the columns were added in.
class TestPageGrid : public QObject
{
    Q_OBJECT

private slots:
    void columns_data();
    void columns();
    void rows_data();
    void rows();
    void offsets_data();
    void offsets();
    void bottomAlignedBlockEndsAboveFooter();
    void pageCount_data();
    void pageCount();
    void lastPageKeepsTheGrid();
};

void TestPageGrid::columns_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("spacing");
    QTest::addColumn<float>("cell");
    QTest::addColumn<int>("columns");
    // Every expected count here is (width + spacing) / (cell + spacing), cut down to a whole
    // number, because n cells need only n − 1 gaps: (7.5 + 0.25) / (2 + 0.25) = 3.44 gives 3.
    QTest::newRow("3.44 truncates to 3") << 7.5f << 0.25f << 2.0f << 3;
    // 5.1 / 1.7 is exactly 3 on paper but comes out just under 3 in float, so a count of 3 needs
    // some tolerance before truncating; plain truncation would give 2.
    QTest::newRow("2.99999995617 rounds to 3") << 5.0f << 0.1f << 1.6f << 3;
    QTest::newRow("exact fit") << 6.2f << 0.1f << 2.0f << 3;
    // 2.1 / 3.1 = 0.68, so no column fits and the count is 0.
    QTest::newRow("cell wider than page") << 2.0f << 0.1f << 3.0f << 0;
    // The same ratio holds in any unit: 19.304 / 7.874 = 2.45 gives 2.
    QTest::newRow("centimetres") << 19.05f << 0.254f << 7.62f << 2;
}

void TestPageGrid::columns()
{
    QFETCH(int, columns);
    QFETCH(float, width);
    QFETCH(float, spacing);
    QFETCH(float, cell);
    GridInput in;
    in.printableWidth = width;
    in.spacingX = spacing;
    in.cellWidth = cell;
    QCOMPARE(PageGrid::Columns(in), columns);
}

void TestPageGrid::rows_data()
{
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("spacing");
    QTest::addColumn<float>("header");
    QTest::addColumn<float>("footer");
    QTest::addColumn<float>("cell");
    QTest::addColumn<int>("rows");
    // Rows follow the same ratio after the header and footer come off the height: (10.5 + 0.1) /
    // 2.1 = 5.05 gives 5.
    QTest::newRow("plain") << 10.5f << 0.1f << 0.0f << 0.0f << 2.0f << 5;
    // 10.5 − 0.6 leaves 9.9, and (9.9 + 0.1) / 2.1 = 4.76 gives 4, one row fewer than the plain
    // case.
    QTest::newRow("header and footer take a row") << 10.5f << 0.1f << 0.3f << 0.3f << 2.0f << 4;
    // The height left over is negative, and the expected count is 0, not a negative number.
    QTest::newRow("header taller than the page") << 1.0f << 0.1f << 2.0f << 0.0f << 0.5f << 0;
    QTest::newRow("one exact row") << 2.0f << 0.5f << 0.0f << 0.0f << 2.0f << 1;
}

void TestPageGrid::rows()
{
    QFETCH(int, rows);
    QFETCH(float, height);
    QFETCH(float, spacing);
    QFETCH(float, header);
    QFETCH(float, footer);
    QFETCH(float, cell);
    GridInput in;
    in.printableHeight = height;
    in.spacingY = spacing;
    in.headerHeight = header;
    in.footerHeight = footer;
    in.cellHeight = cell;
    QCOMPARE(PageGrid::Rows(in), rows);
}

void TestPageGrid::offsets_data()
{
    QTest::addColumn<int>("hAlignment");
    QTest::addColumn<int>("vAlignment");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    // 7.5 x 10.5 printable, 2 x 3 cells, 0.25 gaps: 3 columns (0.5 spare),
    // 3 rows (1 spare).
    QTest::newRow("left top") << 1 << 1 << 0.0f << 0.0f;
    // Three 2-wide columns with two 0.25 gaps take 6.5 of the 7.5, and three 3-high rows take 9.5
    // of the 10.5; centring puts half of each 1.0 remainder, 0.5, before the block.
    QTest::newRow("centre middle") << 2 << 2 << 0.5f << 0.5f;
    // Right and bottom put the whole 1.0 remainder before the block.
    QTest::newRow("right bottom") << 3 << 3 << 1.0f << 1.0f;
    // 7 and 0 lie outside the codes 1 to 3 used above, and both axes fall back to an offset of 0.
    QTest::newRow("unknown codes act as left top") << 7 << 0 << 0.0f << 0.0f;
}

void TestPageGrid::offsets()
{
    QFETCH(float, y);
    QFETCH(float, x);
    QFETCH(int, vAlignment);
    QFETCH(int, hAlignment);
    GridInput in;
    in.printableWidth = 7.5f;
    in.printableHeight = 10.5f;
    in.spacingX = in.spacingY = 0.25f;
    in.cellWidth = 2;
    in.cellHeight = 3;
    // The page setting's stored codes, as the document control reads them.
    in.hAlignment = PageHAlign(hAlignment);
    in.vAlignment = PageVAlign(vAlignment);
    const GridLayout grid = PageGrid::Compute(in);
    QCOMPARE(grid.columns, 3);
    QCOMPARE(grid.rows, 3);
    QCOMPARE(grid.offsetX, x);
    QCOMPARE(grid.offsetY, y);
}

void TestPageGrid::bottomAlignedBlockEndsAboveFooter()
{
    GridInput in;
    in.printableWidth = 7.5f;
    in.printableHeight = 10.5f;
    in.spacingX = in.spacingY = 0.1f;
    in.headerHeight = 0.4f;
    in.footerHeight = 0.35f;
    in.cellWidth = 3;
    in.cellHeight = 2.3f;
    in.vAlignment = VAlign::Bottom;
    const GridLayout grid = PageGrid::Compute(in);
    // Two 3-wide columns fit, and (10.5 − 0.75 + 0.1) / 2.4 = 4.1 gives four rows, so itemsPerPage
    // is 8 and item 8 is the second cell of the last row; CellOrigin takes the item's 1-based
    // place on the page.
    const QPointF last = PageGrid::CellOrigin(in, grid, grid.itemsPerPage(), 3, 2.3f);
    // Item 8's top is expected at 10.5 − 0.35 − 2.3 = 7.85, that is header 0.4 plus a spare 0.25
    // plus three steps of 2.4; the check allows 1e-5 because float sums need not land exactly on
    // the value.
    QVERIFY(qAbs(last.y() + 2.3 - (10.5 - 0.35)) < 1e-5);
}

void TestPageGrid::pageCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pages");
    // The page count is the item count divided by the items per page, rounded up: 7 / 4 gives 2
    // pages, the second holding 3 items.
    QTest::newRow("7 at 4") << 7 << 4 << 2;
    QTest::newRow("8 at 4") << 8 << 4 << 2;
    QTest::newRow("5 at 4") << 5 << 4 << 2;
    QTest::newRow("empty") << 0 << 4 << 0;
    // A page that holds nothing yields 0 pages rather than a division by zero.
    QTest::newRow("nothing fits") << 5 << 0 << 0;
}

void TestPageGrid::pageCount()
{
    QFETCH(int, pages);
    QFETCH(int, perPage);
    QFETCH(int, count);
    QCOMPARE(PageGrid::PageCount(count, perPage), pages);
}

void TestPageGrid::lastPageKeepsTheGrid()
{
    // 2 x 2 cells, centred: item 7 (third on page 2) stands where item 3 stands.
    GridInput in;
    in.printableWidth = 5;
    in.printableHeight = 5;
    in.spacingX = in.spacingY = 0.2f;
    in.cellWidth = in.cellHeight = 2;
    in.hAlignment = HAlign::Centre;
    in.vAlignment = VAlign::Middle;
    const GridLayout grid = PageGrid::Compute(in);
    // (5 + 0.2) / 2.2 = 2.36 gives 2 columns and 2 rows, so 4 items per page.
    QCOMPARE(grid.itemsPerPage(), 4);
    // Pages and items are both 1-based: page 2 starts at (2 − 1) × 4 + 1 = 5.
    QCOMPARE(PageGrid::PageStart(2, 4), 5);
    // Page 2 would run to item 8 but ends at the item count, 7.
    QCOMPARE(PageGrid::PageEnd(2, 4, 7), 7);
    const QPointF item3 = PageGrid::CellOrigin(in, grid, 3, 2, 2);
    // An item's place on its page is item − PageStart + 1, here 7 − 5 + 1 = 3, so a short last
    // page keeps the full page's grid instead of being centred around its own three items.
    const QPointF item7 = PageGrid::CellOrigin(in, grid, 7 - 5 + 1, 2, 2);
    QCOMPARE(item7, item3);
    // The block is 2 + 0.2 + 2 = 4.2 wide on a 5-wide page, which leaves 0.8, so centring shifts
    // it by 0.4; item 3 opens the second row, one step of 2.2 down.
    QVERIFY(qAbs(item3.x() - 0.4) < 1e-6);
    QVERIFY(qAbs(item3.y() - (0.4 + 2.2)) < 1e-6);
}

// QTEST_GUILESS_MAIN creates only a core application object, which is enough because the grid
// arithmetic draws nothing.
QTEST_GUILESS_MAIN(TestPageGrid)
#include "tst_pagegrid.moc"
