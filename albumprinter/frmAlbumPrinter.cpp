// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAlbumPrinter.h"

#include "AlbumPrinterMenus.h"
#include "BrowsePane.h"
#include "Doc.h"
#include "DocControl.h"
#include "FileListView.h"
#include "LayoutStore.h"
#include "ListPane.h"
#include "Messages.h"
#include "PrintListBox.h"
#include "PrintListModel.h"
#include "PrintListPane.h"
#include "SettingsStore.h"
#include "SplitRegion.h"
#include "Twips.h"
#include "Units.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"
#include "lvFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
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
    column->addWidget(buildStatusBar(central));

    m_region = new SplitRegion(Qt::Horizontal, LeftPaneMin, RightPaneMin, HandleWidth, central);
    m_region->setObjectName(QStringLiteral("picRegion"));
    column->addWidget(m_region, 1);
    setCentralWidget(central);

    const QSize previewSize(twips.toPixelsX(PreviewWidth), twips.toPixelsY(PreviewHeight));
    const int side = twips.toPixelsX(ButtonSide);
    const int panelWidth = twips.toPixelsX(PanelWidth);
    m_browse =
        new BrowsePane(previewSize, side, QSize(panelWidth, twips.toPixelsY(FilePanelHeight)),
                       twips.toPixelsY(DirBottomGap), this);
    m_printList = new PrintListPane(m_doc, previewSize, side,
                                    QSize(panelWidth, twips.toPixelsY(ListPanelHeight)), this);
    m_model = m_printList->model();
    m_printList->setPopup(m_menus->listPopup);
    m_printList->list()->addAction(m_menus->deleteRows);

    m_regionRight = new SplitRegion(Qt::Vertical, UpperPaneMin, LowerPaneMin, HandleHeight);
    m_regionRight->setObjectName(QStringLiteral("picRegionRight"));
    m_region->setPanes(m_browse->folderSide(), m_regionRight);
    m_regionRight->setPanes(m_browse->fileSide(), m_printList->widget());
}

QStatusBar *frmAlbumPrinter::buildStatusBar(QWidget *parent)
{
    m_status = new QStatusBar(parent);
    m_status->setObjectName(QStringLiteral("stsbarHeader"));
    m_status->setSizeGripEnabled(false);
    m_filesOnDisk = new QLabel(QStringLiteral("Files in Folder :"), m_status);
    m_filesOnDisk->setObjectName(QStringLiteral("FilesonDisk"));
    m_selectedFiles = new QLabel(QStringLiteral("Selected Files :"), m_status);
    m_selectedFiles->setObjectName(QStringLiteral("SelectedFiles"));
    m_status->addWidget(m_filesOnDisk, 1);
    m_status->addWidget(m_selectedFiles, 1);
    return m_status;
}

lvFile *frmAlbumPrinter::fileList() const
{
    return m_browse->files();
}

PrintListBox *frmAlbumPrinter::printListBox() const
{
    return m_printList->list();
}

PrintListModel *frmAlbumPrinter::printList() const
{
    return m_model;
}

DriveList *frmAlbumPrinter::driveList() const
{
    return m_browse->drives();
}

FolderList *frmAlbumPrinter::folderList() const
{
    return m_browse->folders();
}

PicturePreview *frmAlbumPrinter::filePreview() const
{
    return m_browse->preview();
}

PicturePreview *frmAlbumPrinter::listPreview() const
{
    return m_printList->preview();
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
    m_filesOnDisk->setText(
        QStringLiteral("Files on Disk : %1").arg(m_browse->files()->ListCount()));
}

void frmAlbumPrinter::updateSelectedFiles()
{
    m_selectedFiles->setText(QStringLiteral("Selected Files: %1").arg(m_model->rowCount()));
}

// Geometry ------------------------------------------------------------------

void frmAlbumPrinter::restoreGeometry()
{
    const TwipScale twips = TwipScale::of(this);
    m_region->setPosition(
        int(ReadIntSetting(Section, QStringLiteral("SplitterLeft"), SplitterDefault)));
    m_regionRight->setPosition(
        int(ReadIntSetting(Section, QStringLiteral("SplitterTop"), SplitterDefault)));
    m_browse->selectFirstFile();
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

// Drag and drop -------------------------------------------------------------------

bool frmAlbumPrinter::fromFileList(QDropEvent *event) const
{
    // Files dragged out of the file list go exactly where they are dropped
    // on the print list; let go anywhere else, they stay where they were.
    if (event->source() != m_browse->files()->innerList())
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
        m_printList->list()->handleDrop(event, -1);
}

} // namespace kelvora
