// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// What the command line and other windows ask of the windows they reach
// through the window registry. Each window implements its own interface.

class AlbumPrinterCommands
{
public:
    virtual ~AlbumPrinterCommands() = default;
    // Appends folder + fileName as a print-list row and a new picture item
    // that takes the document's defaults. folder ends with "/".
    virtual void AppendPicture(const QString &folder, const QString &fileName) = 0;
    // Loads a document file and refills the print list; false when it failed
    // (the window has told the user why).
    virtual bool OpenFile(const QString &path) = 0;
};

class ImageViewerCommands
{
public:
    virtual ~ImageViewerCommands() = default;
    virtual bool LoadImage(const QString &path) = 0;
    // The pictures next / previous walk, in the caller's order and filter
    // (its file list); without them the viewer lists the picture's folder.
    virtual void setFolderPictures(const QStringList &) {}
};

class SlideShowCommands
{
public:
    virtual ~SlideShowCommands() = default;
    virtual void ClearList() = 0;
    virtual void AddToList(const QString &path) = 0;
};

} // namespace kelvora
