// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace kelvora {

// Where windows go on the desktop. Every rectangle here is a frame: the
// window with its title bar and borders, in global pixels.

// The part of the window's screen that windows may use: without panels.
QRect AvailableArea(const QWidget *window);

// Moves a frame into the area, shrinking it where it is larger.
QRect FitInto(QRect frame, const QRect &area);

// Chooses a window's frame. The preferred frame, moved into the area, is
// kept when it leaves every rectangle of keepClear alone. Otherwise the
// largest frame of at most the preferred size that fits the area and keeps
// clear of them, preferring frames at least as large as minimum, then those
// nearest the preferred place. With no clear place at all the preferred
// frame moved into the area is returned.
QRect ChooseFrame(const QRect &area, const QList<QRect> &keepClear, const QRect &preferred,
                  QSize minimum);

// What a new window must leave visible of the other shown windows: a main
// window's title bar, menu bar and toolbars; the whole of a small tool window
// (the launcher).
QRect WindowHead(const QWidget *window);
QList<QRect> OtherWindowHeads(const QWidget *except);

// The frame's borders of a window; before the window manager has framed it,
// those of another framed window of the program.
QMargins FrameMarginsOf(const QWidget *window);

// Gives a top-level window this frame now, and again once the window
// manager has framed it, when its real borders are known.
void PlaceWindowFrame(QWidget *window, const QRect &frame);

// The width a window needs for its whole caption in the title bar, beside
// the window manager's buttons.
int CaptionWidth(const QWidget *window);

// A main window's place as stored (section keys "Left", "Top": frame corner
// from the screen's top-left; "Width", "Height": inner size; all in twips).
struct StoredGeometry
{
    static std::optional<QRect> Read(const QString &section, const QWidget *window);
    static void Write(const QString &section, const QWidget *window, bool sizeToo);
};

// Places a main window: its stored frame when there is one that fits beside
// the other windows, otherwise the best free place for the stored size or,
// the first time, for firstSize (an inner size). minimum is an inner size.
void PlaceMainWindow(QWidget *window, const QString &section, QSize firstSize, QSize minimum);

} // namespace kelvora
