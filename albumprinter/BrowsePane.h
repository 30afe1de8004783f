// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>
#include <functional>

class QToolButton;
class QWidget;

namespace kelvora {

class DriveList;
class FolderList;
class ListPane;
class PicturePreview;
class lvFile;

// The Album Printer's browse side: drives above folders on the left, and on
// the upper right the chosen folder's files between their preview and the
// Add buttons. It follows the folder the user picks; what the files are
// added to is the window's business, told through the signals.
class BrowsePane : public QObject
{
    Q_OBJECT

public:
    // previewSize, buttonSide, panelSize: pixels. bottomGap: the gap below
    // the folder list.
    BrowsePane(QSize previewSize, int buttonSide, QSize panelSize, int bottomGap,
               QObject *parent = nullptr);

    QWidget *folderSide() const { return m_folderSide; }
    ListPane *fileSide() const { return m_fileSide; }
    DriveList *drives() const { return m_drives; }
    FolderList *folders() const { return m_folders; }
    lvFile *files() const { return m_files; }
    PicturePreview *preview() const { return m_preview; }

    // The file list's folder, ending in "/".
    QString folder() const;
    QStringList selectedNames() const;
    // Every file of the folder; only the files listed so far while the list
    // is still being filled (see whenListed).
    QStringList allNames() const;
    // Once the folder is listed, the first file becomes the current one (its
    // preview shows), unless the user chose one meanwhile.
    void selectFirstFile();
    // Runs the action once the file list holds the whole folder.
    void whenListed(std::function<void()> action);
    // Drives, folders and files read again.
    void refresh();
    // An empty pattern (no type chosen) leaves the list disabled.
    void applyPattern(const QString &pattern);
    void showSelectedFilePreview();

signals:
    void addRequested();
    void addAllRequested();
    // A double click on a file.
    void fileChosen(const QString &folder, const QString &name);
    // The right button on the file list.
    void menuRequested();
    // The folder, the pattern or a refresh changed what is listed, and the
    // new listing is complete.
    void listingChanged();

private:
    QWidget *buildFolderSide(int bottomGap);
    ListPane *buildFileSide(QSize previewSize, int buttonSide, QSize panelSize);
    void connectParts();
    void changeFolder();
    void chooseDrive(const QString &root);

    QWidget *m_folderSide = nullptr;
    ListPane *m_fileSide = nullptr;
    DriveList *m_drives = nullptr;
    FolderList *m_folders = nullptr;
    lvFile *m_files = nullptr;
    PicturePreview *m_preview = nullptr;
    QToolButton *m_addAllButton = nullptr;
    QToolButton *m_addButton = nullptr;
};

} // namespace kelvora
