// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowsePane.h"

#include "BusyPointer.h"
#include "DriveList.h"
#include "FolderList.h"
#include "LastFolder.h"
#include "ListPane.h"
#include "PaneButtons.h"
#include "PicturePreview.h"
#include "lvFile.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace kelvora {

BrowsePane::BrowsePane(QSize previewSize, int buttonSide, QSize panelSize, int bottomGap,
                       QObject *parent)
    : QObject(parent)
{
    // The folder side is built first because buildFileSide reads m_folders->path() for the file
    // list's start folder. connectParts runs last, since it needs every part to exist.
    m_folderSide = buildFolderSide(bottomGap);
    m_fileSide = buildFileSide(previewSize, buttonSide, panelSize);
    connectParts();
}

QWidget *BrowsePane::buildFolderSide(int bottomGap)
{
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("picRegionLeft"));
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, bottomGap);
    column->setSpacing(0);
    m_drives = new DriveList(left);
    m_folders = new FolderList(left);
    // The folders open at the last remembered folder. The drive list then follows that folder, not
    // the other way round.
    m_folders->setPath(LastFolder());
    column->addWidget(m_drives);
    // Stretch 1 gives the folder list all the spare height, while the drive list keeps its own
    // height.
    column->addWidget(m_folders, 1);
    m_drives->setDriveFor(m_folders->path());
    return left;
}

ListPane *BrowsePane::buildFileSide(QSize previewSize, int buttonSide, QSize panelSize)
{
    auto *up = new ListPane;
    up->setObjectName(QStringLiteral("picRegionRightUp"));
    m_preview = new PicturePreview;
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setFixedSize(previewSize);
    m_files = new lvFile;
    m_files->setObjectName(QStringLiteral("lvFile1"));
    m_files->setHiddenAttribute(true);
    m_files->setSystemAttribute(true);
    // Pictures the user may only read (a camera card, a shared folder) are
    // still pictures to print, so read-only files stay listed.
    m_files->setReadOnlyAttribute(true);
    // Several files at once go to the print list, by Add or by dragging.
    m_files->setExtendedSelection(true);
    m_files->setFileDragEnabled(true);
    // The file list starts in the same folder the folder list opened.
    m_files->setPath(m_folders->path());
    m_addAllButton = SquareButton(up, "cmdAddAll", QStringLiteral("AddAll"),
                                  QStringLiteral("Add All Items to List"), buttonSide);
    m_addButton = SquareButton(up, "cmdAdd", QStringLiteral("Add"),
                               QStringLiteral("Add Selected Item to List"), buttonSide);
    // The panel stacks Add All above Add, in list order.
    QWidget *panel = ButtonPanel(up, "fraFileListButton", panelSize, {m_addAllButton, m_addButton});
    up->setParts(m_preview, m_files, panel);
    return up;
}

void BrowsePane::connectParts()
{
    connect(m_addButton, &QToolButton::clicked, this, &BrowsePane::addRequested);
    connect(m_addAllButton, &QToolButton::clicked, this, &BrowsePane::addAllRequested);
    connect(m_files, &lvFile::clicked, this, &BrowsePane::showSelectedFilePreview);
    connect(m_files, &lvFile::doubleClicked, this,
            [this] { emit fileChosen(folder(), m_files->FileName()); });
    connect(m_files, &lvFile::listingFinished, this, &BrowsePane::listingChanged);
    connect(m_files, &lvFile::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        // Return and Enter act like the Add button; every other key is ignored here.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            emit addRequested();
    });
    connect(m_files, &lvFile::mouseDown, this,
            [this](Qt::MouseButton pressed, Qt::KeyboardModifiers, int, int) {
                // Only the right button asks for the menu; left and middle presses do nothing
                // here.
                if (pressed == Qt::RightButton)
                    emit menuRequested();
            });
    connect(m_drives, &DriveList::driveChosen, this, &BrowsePane::chooseDrive);
    connect(m_folders, &FolderList::changed, this, &BrowsePane::changeFolder);
}

QString BrowsePane::folder() const
{
    // Example: "D:/Pictures" becomes "D:/Pictures/", while a root "D:/" stays as it is. folder() +
    // name is then always a full path.
    QString path = m_files->Path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QStringList BrowsePane::selectedNames() const
{
    QStringList names;
    // The names are bare file names in the list's selection order; callers prefix them with
    // folder().
    for (int index : m_files->SelectedIndexes())
        names.append(m_files->List(index));
    return names;
}

QStringList BrowsePane::allNames() const
{
    QStringList names;
    // The count is read once, so files added to the list after this point are not included.
    const int count = m_files->ListCount();
    for (int i = 0; i < count; ++i)
        names.append(m_files->List(i));
    return names;
}

void BrowsePane::selectFirstFile()
{
    // Unless the user chose a file while the list filled.
    m_files->whenListed(this, [this] {
        // A negative ListIndex means no file is current. The check does nothing when the list is
        // empty or when the user has already picked a file.
        if (m_files->ListCount() > 0 && m_files->ListIndex() < 0)
            m_files->setListIndex(0);
    });
}

void BrowsePane::whenListed(std::function<void()> action)
{
    m_files->whenListed(this, std::move(action));
}

void BrowsePane::changeFolder()
{
    // The folder is remembered before listing, so the next run opens here even if listing is slow.
    RememberLastFolder(m_folders->path());
    m_files->setPath(m_folders->path());
    // Walking up the folder list can leave the drive.
    m_drives->setDriveFor(m_folders->path());
    // The last folder's file leaves the preview while this one is listed.
    showSelectedFilePreview();
    // The preview is cleared now, and the first file is chosen once the new folder is fully
    // listed.
    selectFirstFile();
}

void BrowsePane::chooseDrive(const QString &root)
{
    // A drive that cannot be opened goes back to the folder list's drive.
    if (!m_folders->setPath(root))
        m_drives->setDriveFor(m_folders->path());
}

void BrowsePane::refresh()
{
    // The busy pointer is held for all four reloads.
    const BusyPointer busy;
    m_drives->reload();
    // Reloading the drives can rebuild their list, so the folder's drive is selected again before
    // the folders reload.
    m_drives->setDriveFor(m_folders->path());
    m_folders->reload();
    m_files->Refresh();
}

void BrowsePane::applyPattern(const QString &pattern)
{
    // Example: with all four type toggles off the pattern is "". The list is then only disabled,
    // and its previous pattern stays set.
    if (pattern.isEmpty()) {
        m_files->setEnabled(false);
        return;
    }
    m_files->setEnabled(true);
    m_files->setPattern(pattern);
}

void BrowsePane::showSelectedFilePreview()
{
    const int index = m_files->ListIndex();
    if (index < 0) {
        m_preview->clear();
        m_preview->setToolTip(QString());
        return;
    }
    const QString name = m_files->List(index);
    m_preview->setToolTip(name);
    // The decode is started for the full path; the name alone goes in the tip.
    m_preview->showFile(folder() + name);
}

} // namespace kelvora
