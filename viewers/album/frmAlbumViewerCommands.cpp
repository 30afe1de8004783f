// SPDX-License-Identifier: GPL-3.0-or-later
// The Album Viewer's commands on the selected cell, its dialogs and the
// other windows it opens.
#include "AlbumCell.h"
#include "AlbumViewerMenus.h"
#include "Messages.h"
#include "PictureDecoder.h"
#include "ProgramFiles.h"
#include "SettingsStore.h"
#include "ValueText.h"
#include "WindowCommands.h"
#include "WindowRegistry.h"
#include "frmAlbumViewer.h"
#include "lvFile.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace kelvora {

namespace {

const QString Section = QStringLiteral("AlbumViewer");

} // namespace

const CellInfo *frmAlbumViewer::selectedLoaded() const
{
    if (m_selectedCell < 0 || m_selectedCell >= m_cells.size())
        return nullptr;
    const CellInfo &info = m_cells[m_selectedCell];
    return info.Loaded ? &info : nullptr;
}

// Nothing happens without a loaded picture in the selected cell or without a registry to reach the
// Album Printer through.
void frmAlbumViewer::AddToAlbumPrintList()
{
    const CellInfo *info = selectedLoaded();
    if (!info || !m_registry)
        return;
    // Created if need be, but not shown.
    auto *printer = m_registry->loadAs<AlbumPrinterCommands>(WindowName::AlbumPrinter);
    if (!printer)
        return;
    // The folder is the path minus the file name's length: "C:/pics/a.jpg" with name "a.jpg" gives
    // "C:/pics/". For a file that exists, the name handed over comes from the canonical path, so
    // links are resolved.
    const QString path = info->FullPath.trimmed();
    const QFileInfo file(path);
    const QString name =
        file.exists() ? QFileInfo(file.canonicalFilePath()).fileName() : file.fileName();
    printer->AppendPicture(path.left(path.size() - file.fileName().size()), name);
}

void frmAlbumViewer::Information()
{
    if (const CellInfo *info = selectedLoaded())
        ShowMessage(this, MessageIcon::Information, InformationText(*info));
}

void frmAlbumViewer::ViewFile()
{
    // The viewer steps through the whole folder.
    if (m_files->isListing()) {
        m_files->whenListed(this, [this] { ViewFile(); });
        return;
    }
    const CellInfo *info = selectedLoaded();
    if (!info || !m_registry)
        return;
    // Every use opens another viewer window. It is up before the picture is
    // read, so a message about a broken file has a window to stand on.
    QWidget *window = m_registry->load(WindowName::ImageViewer);
    auto *viewer = dynamic_cast<ImageViewerCommands *>(window);
    if (!viewer)
        return;
    QStringList pictures;
    pictures.reserve(m_files->ListCount());
    // One full path per file-list entry, in the list's order, built from folder() and the entry
    // name.
    for (int i = 0; i < m_files->ListCount(); ++i)
        pictures.append(folder() + m_files->List(i));
    viewer->setFolderPictures(pictures);
    window->show();
    window->raise();
    viewer->LoadImage(info->FullPath.trimmed());
}

void frmAlbumViewer::Copy()
{
    const CellInfo *info = selectedLoaded();
    if (!info)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is emptied before decoding, so a file that fails to load leaves it empty
    // rather than holding an older picture.
    clipboard->clear();
    PictureDecoder decoder;
    if (!LoadPictureFile(decoder, info->FullPath))
        return;
    clipboard->setImage(decoder.picture());
    decoder.release();
}

void frmAlbumViewer::Delete()
{
    const CellInfo *info = selectedLoaded();
    if (!info)
        return;
    const QString path = info->FullPath;
    // The file goes to the desktop's trash, from where it can be restored;
    // a slip of the Enter key answers No.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Kelvora"), DeleteQuestion(path),
                         QMessageBox::Yes | QMessageBox::No, this);
    // Yes is relabelled; No is both the default and the escape button.
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Move to &Trash"));
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    QFile file(path);
    if (!file.moveToTrash()) {
        ShowMessage(this, MessageIcon::Critical,
                    QStringLiteral("Can't move \"%1\" to the Trash: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // The list position is taken before the refresh. Once listing ends it is kept if still in
    // range, else the last entry is chosen: deleting index 4 of 5 leaves 4 entries and selects
    // index 3.
    const int selected = m_files->ListIndex();
    m_files->Refresh();
    m_files->whenListed(this, [this, selected] {
        const int count = m_files->ListCount();
        if (count == 0) {
            drawPage(); // nothing left: every cell is cleared
            return;
        }
        m_files->setListIndex(selected >= 0 && selected < count ? selected : count - 1);
    });
}

frmAlbumViewer::CellDrag frmAlbumViewer::cellDrag(int index) const
{
    CellDrag drag;
    // An out-of-range index or a cell without a loaded picture yields the empty CellDrag: null
    // data and IgnoreAction.
    if (index < 0 || index >= m_cells.size() || !m_cells[index].Loaded)
        return drag;
    drag.data = std::make_unique<QMimeData>();
    drag.data->setUrls({QUrl::fromLocalFile(m_cells[index].FullPath)});
    drag.actions = Qt::CopyAction;
    drag.defaultAction = Qt::CopyAction;
    return drag;
}

void frmAlbumViewer::startDrag(int index)
{
    CellDrag cell = cellDrag(index);
    if (!cell.data)
        return;
    auto *drag = new QDrag(m_cellWidgets[index]);
    // The mime data is released into the QDrag, which takes it over; the drag is parented to the
    // cell widget.
    drag->setMimeData(cell.data.release());
    const QImage &picture = m_cellWidgets[index]->picture();
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture.scaled(96, 96, Qt::KeepAspectRatio)));
    drag->exec(cell.actions, cell.defaultAction);
}

void frmAlbumViewer::ViewAreaSetting()
{
    {
        frmViewAreaSetting dialog(this);
        dialog.exec();
    }
    // Also after a cancel, and with 5 x 5 when nothing was ever stored.
    readGridSize(5);
    m_showNames = frmViewAreaSetting::ShowFileNames();
    buildGrid();
    layOut();
    redraw();
}

void frmAlbumViewer::AutoShowSetting()
{
    {
        // The dialog gets this window as its AutoShowHost, so it changes the interval and loop
        // through those setters.
        frmAutoShowSetting dialog(this, this);
        dialog.exec();
    }
    // The interval is stored in seconds: 4000 ms is written as 4.
    WriteSetting(AppName, Section, QStringLiteral("AutoShowTimer"),
                 ValueText::fromReal(m_interval / 1000.0));
    WriteBoolSetting(Section, QStringLiteral("AutoShowLoop"), AutoShowLoop);
}

void frmAlbumViewer::openAlbumPrinter()
{
    // When no check was given at construction, the printer window opens without asking.
    if (m_printerInstalled && !m_printerInstalled()) {
        ShowMessage(this, MessageIcon::Information,
                    QStringLiteral("Can't find the printer!\nYou may only run the Album Viewer!"));
        return;
    }
    if (m_registry)
        m_registry->show(WindowName::AlbumPrinter);
}

void frmAlbumViewer::openHelp()
{
    OpenProgramFile(this, QStringLiteral("readme.htm"));
}

} // namespace kelvora
