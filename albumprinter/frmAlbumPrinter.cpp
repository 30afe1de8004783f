// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAlbumPrinter.h"

#include "AlbumIcons.h"
#include "AlbumPrinterMenus.h"
#include "BusyPointer.h"
#include "Doc.h"
#include "DocControl.h"
#include "DriveList.h"
#include "FileListView.h"
#include "FolderList.h"
#include "LastFolder.h"
#include "LayoutStore.h"
#include "ListPane.h"
#include "Messages.h"
#include "PicturePreview.h"
#include "PrintListBox.h"
#include "PrintListModel.h"
#include "SettingsStore.h"
#include "SplitRegion.h"
#include "ThumbnailFeed.h"
#include "Twips.h"
#include "Units.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"
#include "frmItemSet.h"
#include "lvFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvora {

namespace {

const QString Section = QStringLiteral("AlbumPrinter");

// Twips: the smallest sizes that still show every control.
constexpr int MinWidth = 7000;
constexpr int SnapWidth = 7100;
constexpr int MinHeight = 5800;
constexpr int SnapHeight = 5900;
constexpr int SplitterDefault = 2000;
constexpr int LeftPaneMin = 2000;
constexpr int RightPaneMin = 4500;
constexpr int UpperPaneMin = 2000;
constexpr int LowerPaneMin = 2600;
constexpr int HandleWidth = 60;
constexpr int HandleHeight = 84;
constexpr int PreviewWidth = 1572;
constexpr int PreviewHeight = 1452;
constexpr int PanelWidth = 612;
constexpr int FilePanelHeight = 1092;
constexpr int ListPanelHeight = 2532;
constexpr int ButtonSide = 372;
constexpr int DirBottomGap = 10;

QToolButton *SquareButton(QWidget *parent, const char *name, const QString &key, const QString &tip,
                          int side)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(AlbumIcon(key));
    button->setToolTip(tip);
    button->setFixedSize(side, side);
    button->setAutoRaise(false);
    return button;
}

QWidget *ButtonPanel(QWidget *parent, const char *name, QSize size,
                     const QList<QToolButton *> &buttons)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedSize(size);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (QToolButton *button : buttons) {
        button->setParent(panel);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addStretch();
    }
    return panel;
}

} // namespace

frmAlbumPrinter::frmAlbumPrinter(PrinterSystem &printers, WindowRegistry *registry, QWidget *parent)
    : QMainWindow(parent), m_registry(registry), m_dc(std::make_unique<DocControl>(printers)),
      m_doc(&m_dc->aDoc())
{
    setObjectName(QStringLiteral("frmAlbumPrinter"));
    updateTitle();
    setAcceptDrops(true);

    // The document starts from the stored default layout. Values that could
    // not be read are named once the window's event loop runs, so the box
    // has the window as its parent and does not block construction.
    if (const QStringList reset = m_dc->Setup(); !reset.isEmpty())
        QTimer::singleShot(0, this, [this, reset] {
            ShowMessage(this, MessageIcon::Information, LayoutStore::ResetKeysMessage(reset));
        });

    m_menus = std::make_unique<AlbumPrinterMenus>(this);
    buildPanes();
    connectCommands();

    // The pattern comes from the file-type menu, all types checked.
    m_menus->allFileTypes->trigger();
    const bool inches = m_doc->PrintScale() == Unit::Inch;
    m_menus->inch->setChecked(inches);
    m_menus->cm->setChecked(!inches);

    restoreGeometry();
    updateFilesOnDisk();
    updateCommandStates();
}

frmAlbumPrinter::~frmAlbumPrinter() = default;

void frmAlbumPrinter::buildPanes()
{
    const TwipScale twips = TwipScale::of(this);
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_status = new QStatusBar(central);
    m_status->setObjectName(QStringLiteral("stsbarHeader"));
    m_status->setSizeGripEnabled(false);
    m_filesOnDisk = new QLabel(QStringLiteral("Files in Folder :"), m_status);
    m_filesOnDisk->setObjectName(QStringLiteral("FilesonDisk"));
    m_selectedFiles = new QLabel(QStringLiteral("Selected Files :"), m_status);
    m_selectedFiles->setObjectName(QStringLiteral("SelectedFiles"));
    m_status->addWidget(m_filesOnDisk, 1);
    m_status->addWidget(m_selectedFiles, 1);
    column->addWidget(m_status);

    m_region = new SplitRegion(Qt::Horizontal, LeftPaneMin, RightPaneMin, HandleWidth, central);
    m_region->setObjectName(QStringLiteral("picRegion"));
    column->addWidget(m_region, 1);
    setCentralWidget(central);

    // Left: drives above folders.
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("picRegionLeft"));
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, twips.toPixelsY(DirBottomGap));
    leftColumn->setSpacing(0);
    m_drives = new DriveList(left);
    m_folders = new FolderList(left);
    m_folders->setPath(LastFolder());
    leftColumn->addWidget(m_drives);
    leftColumn->addWidget(m_folders, 1);
    m_drives->setDriveFor(m_folders->path());

    m_regionRight = new SplitRegion(Qt::Vertical, UpperPaneMin, LowerPaneMin, HandleHeight);
    m_regionRight->setObjectName(QStringLiteral("picRegionRight"));
    m_region->setPanes(left, m_regionRight);

    const QSize previewSize(twips.toPixelsX(PreviewWidth), twips.toPixelsY(PreviewHeight));
    const int side = twips.toPixelsX(ButtonSide);

    // Upper right: the folder's files.
    auto *up = new ListPane;
    up->setObjectName(QStringLiteral("picRegionRightUp"));
    m_filePreview = new PicturePreview;
    m_filePreview->setObjectName(QStringLiteral("picPreview"));
    m_filePreview->setFixedSize(previewSize);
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
    m_files->setPath(m_folders->path());
    m_addAllButton = SquareButton(up, "cmdAddAll", QStringLiteral("AddAll"),
                                  QStringLiteral("Add All Items to List"), side);
    m_addButton = SquareButton(up, "cmdAdd", QStringLiteral("Add"),
                               QStringLiteral("Add Selected Item to List"), side);
    QWidget *filePanel =
        ButtonPanel(up, "fraFileListButton",
                    QSize(twips.toPixelsX(PanelWidth), twips.toPixelsY(FilePanelHeight)),
                    {m_addAllButton, m_addButton});
    up->setParts(m_filePreview, m_files, filePanel);

    // Lower right: the print list.
    auto *bottom = new ListPane;
    bottom->setObjectName(QStringLiteral("picRegionRightBottom"));
    m_listPreview = new PicturePreview;
    m_listPreview->setObjectName(QStringLiteral("picListPreview"));
    m_listPreview->setFixedSize(previewSize);
    m_model = new PrintListModel(m_doc, this);
    m_list = new PrintListBox;
    m_list->setModel(m_model);
    AttachRowThumbnails(m_list, m_model);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_list->addAction(m_menus->deleteRows);
    m_upButton =
        SquareButton(bottom, "cmdUp", QStringLiteral("Up"), QStringLiteral("Move Item Up"), side);
    m_downButton = SquareButton(bottom, "cmdDown", QStringLiteral("Down"),
                                QStringLiteral("Move Item Down"), side);
    m_removeAllButton = SquareButton(bottom, "cmdRemoveAll", QStringLiteral("RemoveAll"),
                                     QStringLiteral("Remove All"), side);
    m_removeButton = SquareButton(bottom, "cmdRemove", QStringLiteral("Remove"),
                                  QStringLiteral("Remove Selected Item"), side);
    m_addBlankButton = SquareButton(bottom, "cmdAddBlank", QStringLiteral("AddBlank"),
                                    QStringLiteral("Add Blank"), side);
    QWidget *listPanel = ButtonPanel(
        bottom, "fraSelectListButton",
        QSize(twips.toPixelsX(PanelWidth), twips.toPixelsY(ListPanelHeight)),
        {m_upButton, m_downButton, m_removeAllButton, m_removeButton, m_addBlankButton});
    bottom->setParts(m_listPreview, m_list, listPanel);
    m_regionRight->setPanes(up, bottom);
}

QString frmAlbumPrinter::filesOnDiskText() const
{
    return m_filesOnDisk->text();
}

QString frmAlbumPrinter::selectedFilesText() const
{
    return m_selectedFiles->text();
}

void frmAlbumPrinter::updateFilesOnDisk()
{
    m_filesOnDisk->setText(QStringLiteral("Files on Disk : %1").arg(m_files->ListCount()));
}

void frmAlbumPrinter::updateSelectedFiles()
{
    m_selectedFiles->setText(QStringLiteral("Selected Files: %1").arg(m_model->rowCount()));
}

QString frmAlbumPrinter::folder() const
{
    QString path = m_files->Path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Geometry ------------------------------------------------------------------

void frmAlbumPrinter::restoreGeometry()
{
    const TwipScale twips = TwipScale::of(this);
    m_region->setPosition(
        int(ReadIntSetting(Section, QStringLiteral("SplitterLeft"), SplitterDefault)));
    m_regionRight->setPosition(
        int(ReadIntSetting(Section, QStringLiteral("SplitterTop"), SplitterDefault)));
    if (m_files->ListCount() > 0)
        m_files->setListIndex(0);
    // The first time the window takes all the room the other windows leave.
    PlaceMainWindow(this, Section, QSize(),
                    QSize(twips.toPixelsX(SnapWidth), twips.toPixelsY(SnapHeight)));
}

void frmAlbumPrinter::storeGeometry(bool sizeToo)
{
    StoredGeometry::Write(Section, this, sizeToo);
    if (!sizeToo)
        return;
    WriteIntSetting(Section, QStringLiteral("SplitterLeft"), m_region->position());
    WriteIntSetting(Section, QStringLiteral("SplitterTop"), m_regionRight->position());
}

void frmAlbumPrinter::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    const TwipScale twips = TwipScale::of(this);
    if (!isMaximized() && !isFullScreen()) {
        // Too small: snap, and let the next resize store the result.
        if (twips.toTwipsX(width()) < MinWidth) {
            resize(twips.toPixelsX(SnapWidth), height());
            return;
        }
        if (twips.toTwipsY(height()) < MinHeight) {
            resize(width(), twips.toPixelsY(SnapHeight));
            return;
        }
    }
    // Only now, at the size that stays, may the splitters be clamped.
    m_region->relayout();
    m_regionRight->relayout();
    // Stored while maximised too, so the next start opens that large.
    storeGeometry(true);
}

void frmAlbumPrinter::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    updateCommandStates();
}

void frmAlbumPrinter::closeEvent(QCloseEvent *event)
{
    // The list goes with the window, whether the program ends or not.
    if (!m_changesSettled && !maySaveChanges()) {
        event->ignore();
        return;
    }
    // When every window goes at once, the window whose Exit did it has
    // already said which one starts next.
    if (!m_registry || !m_registry->isClosingAll())
        WriteSetting(AppName, AppName, QStringLiteral("Start"), QStringLiteral("AlbumPrinter"));
    if (!isMinimized())
        storeGeometry(false);
    // The last loaded window closes all; otherwise only this one goes.
    if (m_registry)
        m_registry->closeOnlyThis(this);
    event->accept();
}

// Browsing --------------------------------------------------------------------

void frmAlbumPrinter::changeFolder()
{
    RememberLastFolder(m_folders->path());
    {
        const BusyPointer busy;
        m_files->setPath(m_folders->path());
    }
    // Walking up the folder list can leave the drive.
    m_drives->setDriveFor(m_folders->path());
    if (m_files->ListCount() > 0)
        m_files->setListIndex(0);
    else
        showSelectedFilePreview();
}

void frmAlbumPrinter::chooseDrive(const QString &root)
{
    // A drive that cannot be opened goes back to the folder list's drive.
    if (!m_folders->setPath(root))
        m_drives->setDriveFor(m_folders->path());
}

void frmAlbumPrinter::Refresh()
{
    const BusyPointer busy;
    m_drives->reload();
    m_drives->setDriveFor(m_folders->path());
    m_folders->reload();
    m_files->Refresh();
    updateFilesOnDisk();
}

// Previews ----------------------------------------------------------------------

void frmAlbumPrinter::showSelectedFilePreview()
{
    const int index = m_files->ListIndex();
    if (index < 0) {
        m_filePreview->clear();
        m_filePreview->setToolTip(QString());
        return;
    }
    const QString name = m_files->List(index);
    m_filePreview->setToolTip(name);
    m_filePreview->showFile(folder() + name);
}

void frmAlbumPrinter::showListRowPreview(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        m_list->setToolTip(QString());
        m_listPreview->setToolTip(QString());
        m_listPreview->clear();
        return;
    }
    const QString text = m_model->rowText(row);
    m_list->setToolTip(text);
    if (m_model->isBlank(row)) {
        m_listPreview->clear();
        return;
    }
    m_listPreview->setToolTip(text);
    m_listPreview->showFile(text);
}

// Drag and drop -------------------------------------------------------------------

bool frmAlbumPrinter::fromFileList(QDropEvent *event) const
{
    // Files dragged out of the file list go exactly where they are dropped
    // on the print list; let go anywhere else, they stay where they were.
    if (event->source() != m_files->innerList())
        return false;
    event->ignore();
    return true;
}

void frmAlbumPrinter::dragEnterEvent(QDragEnterEvent *event)
{
    if (!fromFileList(event))
        PrintListBox::HandleDragEnter(event);
}

void frmAlbumPrinter::dragMoveEvent(QDragMoveEvent *event)
{
    if (!fromFileList(event))
        PrintListBox::HandleDragMove(event);
}

void frmAlbumPrinter::dropEvent(QDropEvent *event)
{
    // Files dropped beside the list go to its end.
    if (!fromFileList(event))
        m_list->handleDrop(event, -1);
}

} // namespace kelvora
