// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace kelvora {

// The Album Viewer's paging commands.
enum class PageCommand
{
    First,
    PrevN,
    Prev,
    Next,
    NextN,
    Last
};

// The new selection for a command, with count files, the selection at
// selected (-1 when none) and cells cells on a page; -1 when the command
// does not act.
int PageTarget(PageCommand command, int count, int selected, int cells);

// What one tick of the automatic show does.
enum class AutoShowAction
{
    Nothing,
    NextPage, // select selected + cells
    Restart,  // select the first file
    Stop
};
AutoShowAction AutoShowTick(int count, int selected, int cells, bool loop);

// The grid: highlight rectangles and, inside them by the margins, the
// picture cells, row by row; cell e = row * columns + column.
struct GridPlace
{
    QRect highlight;
    QRect cell;
};
QList<GridPlace> LayOutGrid(QRect area, int columns, int rows, int marginX, int marginY);

// What one cell shows.
struct CellInfo
{
    QString FullPath;
    int Width = 0;
    int Height = 0;
    int ResolutionX = 0;
    int ResolutionY = 0;
    qint64 FileSize = 0;
    bool Loaded = false;
    double Ratio = 0;
    qint64 Colors = 0;
};

// The text of the Information box.
QString InformationText(const CellInfo &cell);

// The question asked before deleting the cell's file.
QString DeleteQuestion(const QString &fullPath);

// The status line's count: "Pictures: 5\u20138 of 10" for a page showing
// files 5 to 8 (first is the 0-based index of the page's first file).
QString PicturesText(int first, int shown, int total);

} // namespace kelvora
