// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumPaging.h"

namespace kelvora {

// Returns the index to select, or -1 for no move; an empty album always gives -1.
int PageTarget(PageCommand command, int count, int selected, int cells)
{
    if (count <= 0)
        return -1;
    switch (command) {
    case PageCommand::First:
        return 0;
    case PageCommand::PrevN:
        // PrevN clamps at 0 (selected 3, cells 8 gives 0), but Prev at index 0 gives -1.
        return selected - cells >= 0 ? selected - cells : 0;
    case PageCommand::Prev:
        return selected - 1 >= 0 ? selected - 1 : -1;
    case PageCommand::Next:
        return selected + 1 < count ? selected + 1 : -1;
    case PageCommand::NextN:
        // NextN does not clamp: selected 10, cells 8, count 15 gives 18 ≥ 15, so -1 rather than
        // the last index.
        return selected + cells < count ? selected + cells : -1;
    case PageCommand::Last:
        return count - 1;
    }
    return -1;
}

AutoShowAction AutoShowTick(int count, int selected, int cells, bool loop)
{
    if (count <= 0)
        return AutoShowAction::Nothing;
    // A next page exists while selected + cells < count. Count 20, cells 8: selected 8 gives 16 <
    // 20, NextPage; selected 16 gives 24, so Restart or Stop.
    if (selected + cells < count)
        return AutoShowAction::NextPage;
    return loop ? AutoShowAction::Restart : AutoShowAction::Stop;
}

QList<GridPlace> LayOutGrid(QRect area, int columns, int rows, int marginX, int marginY)
{
    QList<GridPlace> places;
    if (columns < 1 || rows < 1)
        return places;
    // Fractions of a pixel accumulate per cell, as the widths divide.
    const double width = double(area.width()) / columns;
    const double height = double(area.height()) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Positions truncate width * c, so rounding never builds up across a row. Width 100
            // over 3 columns gives lefts 0, 33 and 66, each cell 33 wide.
            const int left = area.left() + int(width * c);
            const int top = area.top() + int(height * r);
            const QRect highlight(left, top, int(width), int(height));
            // The highlight spans the whole slot; the margins shrink the picture cell on both
            // sides of each axis.
            const QRect cell = highlight.adjusted(marginX, marginY, -marginX, -marginY);
            places.append({highlight, cell});
        }
    }
    return places;
}

QString InformationText(const CellInfo &cell)
{
    auto orUnknown = [](qint64 value, const QString &unit) {
        // A zero value means the property was not known and prints as "Unknown".
        return value == 0 ? QStringLiteral("Unknown") : QString::number(value) + unit;
    };
    const QStringList lines = {
        QStringLiteral("File Name: "),
        QStringLiteral("       ") + cell.FullPath,
        QStringLiteral("File Size: %1 Bytes").arg(cell.FileSize),
        QStringLiteral("Colors: ") + orUnknown(cell.Colors, QString()),
        QStringLiteral("Width: ") + orUnknown(cell.Width, QStringLiteral(" Pixels")),
        QStringLiteral("Height: ") + orUnknown(cell.Height, QStringLiteral(" Pixels")),
        QStringLiteral("Resolution in X: ") + orUnknown(cell.ResolutionX, QStringLiteral("dpi")),
        QStringLiteral("Resolution in Y: ") + orUnknown(cell.ResolutionY, QStringLiteral("dpi")),
    };
    // One property per line; the path sits on its own indented line under "File Name:".
    return lines.join(QLatin1Char('\n'));
}

QString DeleteQuestion(const QString &fullPath)
{
    return QStringLiteral("Move to Trash the file \"%1\"?").arg(fullPath);
}

QString PicturesText(int first, int shown, int total)
{
    if (total <= 0)
        return QStringLiteral("Pictures: none");
    // Without a valid first index or count shown, only the total is given.
    if (first < 0 || shown <= 0)
        return QStringLiteral("Pictures: %1").arg(total);
    // first is 0-based, so last is the 1-based number of the last picture shown. First 8, shown 8,
    // total 20 gives "Pictures: 9–16 of 20".
    const int last = first + shown;
    if (shown == 1)
        return QStringLiteral("Pictures: %1 of %2").arg(last).arg(total);
    return QStringLiteral("Pictures: %1\u2013%2 of %3").arg(first + 1).arg(last).arg(total);
}

} // namespace kelvora
