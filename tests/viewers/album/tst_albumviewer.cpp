// SPDX-License-Identifier: GPL-3.0-or-later
// The Album Viewer: paging, the automatic show, the grid, the cell commands
// and the two settings dialogs.
#include "AlbumCell.h"
#include "AlbumPaging.h"
#include "AlbumViewerMenus.h"
#include "FileListView.h"
#include "FolderList.h"
#include "ImageViewerWindows.h"
#include "LastFolder.h"
#include "ModalHelper.h"
#include "SettingsStore.h"
#include "ViewerSettingDialogs.h"
#include "WindowRegistry.h"
#include "frmAlbumViewer.h"
#include "frmImageViewer.h"
#include "lvFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;

// Lets both enums travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(kelvora::PageCommand)
Q_DECLARE_METATYPE(kelvora::AutoShowAction)

namespace {

// The settings section of the Album Viewer; init removes it so each test starts as a first run.
const QString Section = QStringLiteral("AlbumViewer");

// count small pictures named 00.png, 01.png, ... in folder.
void MakePictures(const QString &folder, int count)
{
    // Two-digit names sort in number order, 00.png before 10.png, and each picture gets its own
    // hue, 30 degrees from the last.
    for (int i = 0; i < count; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 30 % 360, 200, 220));
        QVERIFY(
            image.save(QStringLiteral("%1/%2.png").arg(folder).arg(i, 2, 10, QLatin1Char('0'))));
    }
}

} // namespace

// Waits for the file list to hold the whole folder.
bool listed(const frmAlbumViewer &viewer)
{
    // openFolder lists in the background; this waits up to 10 seconds for isListing to turn false
    // and reports whether it did.
    return QTest::qWaitFor([&viewer] { return !viewer.fileList()->isListing(); }, 10000);
}

class TestAlbumViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void paging_data();
    void paging();
    void autoShowTick_data();
    void autoShowTick();
    void gridGeometry_data();
    void gridGeometry();
    void informationText_data();
    void informationText();
    void deleteQuestion();
    void picturesText_data();
    void picturesText();

    void firstPageFillsIn();
    void pagingMovesTheSelection();
    void firstRunGridBecomesFiveByFive();
    void autoShowStopsAtTheEndWithoutLoop();
    void autoShowLoopsBackToTheFirstFile();
    void autoShowStoppedByEscAndFolderChange();
    void cellSelectionAndEmptyCells();
    void highlightLeavesCellsThatBecomeEmpty();
    void statusLineShowsFolderAndPictures();
    void namesUnderThumbnails();
    void toolTipsAndAbout();
    void startKeyIsNotOverwrittenWhenAllWindowsClose();
    void doubleClickAndEnterOpenTheImageViewer();
    void viewFileShowsTheViewerBeforeReading_data();
    void viewFileShowsTheViewerBeforeReading();
    void deleteMovesToTheTrashAndNoIsTheDefault();
    void refreshKeepsThePage();
    void startsInTheLastFolderChosen();
    void cellDragCarriesItsFileToCopy();
    void deletingTheLastFileSelectsTheNewLast();
    void deleteKeyOffersTheHighlightedPicture();
    void storedTimerKeepsItsFraction();
    void shrinkingSnapsBack();

    void viewAreaDialog();
    void autoShowDialog_data();
    void autoShowDialog();
    void autoShowDialogRefusesWhatTheTimerCannotHold();

private:
    // Puts files pictures in the test folder, opens a 900 by 700 viewer on it and waits for the
    // listing.
    std::unique_ptr<frmAlbumViewer> openViewer(int files);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAlbumViewer::init()
{
    // Removing the section makes every test start from default settings.
    RemoveSection(AppName, Section);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestAlbumViewer::cleanup()
{
    // Deletes the folder and its pictures before the next test makes its own.
    m_dir.reset();
}

std::unique_ptr<frmAlbumViewer> TestAlbumViewer::openViewer(int files)
{
    MakePictures(m_dir->path(), files);
    auto viewer = std::make_unique<frmAlbumViewer>();
    viewer->openFolder(m_dir->path());
    viewer->resize(900, 700);
    viewer->show();
    // Null tells the caller the listing did not finish in time.
    if (!listed(*viewer))
        return nullptr;
    return viewer;
}

// Pure rules ----------------------------------------------------------------

void TestAlbumViewer::paging_data()
{
    QTest::addColumn<PageCommand>("command");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("target");
    // Columns are command, file count, selected index, cells per page and expected index, where -1
    // means nothing changes; NextN moves a page, 0 + 4 = 4 and 4 + 4 = 8, but 8 + 4 = 12 is past
    // the 10 files.
    QTest::newRow("NextN from 0") << PageCommand::NextN << 10 << 0 << 4 << 4;
    QTest::newRow("NextN from 4") << PageCommand::NextN << 10 << 4 << 4 << 8;
    QTest::newRow("NextN from 8 does nothing") << PageCommand::NextN << 10 << 8 << 4 << -1;
    // PrevN goes back a page but not below 0: 2 - 4 is held to 0, while 6 - 4 = 2.
    QTest::newRow("PrevN from 2 goes to 0") << PageCommand::PrevN << 10 << 2 << 4 << 0;
    QTest::newRow("PrevN from 6") << PageCommand::PrevN << 10 << 6 << 4 << 2;
    QTest::newRow("Prev from 0 does nothing") << PageCommand::Prev << 10 << 0 << 4 << -1;
    QTest::newRow("Prev") << PageCommand::Prev << 10 << 5 << 4 << 4;
    QTest::newRow("Next at the end does nothing") << PageCommand::Next << 10 << 9 << 4 << -1;
    QTest::newRow("Next") << PageCommand::Next << 10 << 3 << 4 << 4;
    QTest::newRow("First") << PageCommand::First << 10 << 7 << 4 << 0;
    QTest::newRow("Last") << PageCommand::Last << 10 << 0 << 4 << 9;
    // With nothing selected, Next starts at the first file; an empty folder gives -1 for every
    // command.
    QTest::newRow("Next with no selection") << PageCommand::Next << 10 << -1 << 4 << 0;
    QTest::newRow("empty folder: First") << PageCommand::First << 0 << -1 << 4 << -1;
    QTest::newRow("empty folder: Last") << PageCommand::Last << 0 << -1 << 4 << -1;
}

void TestAlbumViewer::paging()
{
    QFETCH(PageCommand, command);
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(int, cells);
    QFETCH(int, target);
    QCOMPARE(PageTarget(command, count, selected, cells), target);
}

void TestAlbumViewer::autoShowTick_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<AutoShowAction>("action");
    // With 4 cells a page, a tick from 4 goes to 8, inside 10 files; from 8 the next page would
    // start at 12, so the show stops or, with loop, restarts.
    QTest::newRow("empty list") << 0 << -1 << true << AutoShowAction::Nothing;
    QTest::newRow("next page") << 10 << 4 << false << AutoShowAction::NextPage;
    QTest::newRow("last page, no loop") << 10 << 8 << false << AutoShowAction::Stop;
    QTest::newRow("last page, loop") << 10 << 8 << true << AutoShowAction::Restart;
    // With 8 files the page at 4 already ends on file 7, the last, so the tick stops.
    QTest::newRow("page ends on the last file") << 8 << 4 << false << AutoShowAction::Stop;
}

void TestAlbumViewer::autoShowTick()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(bool, loop);
    QFETCH(AutoShowAction, action);
    QCOMPARE(AutoShowTick(count, selected, 4, loop), action);
}

void TestAlbumViewer::gridGeometry_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("highlight");
    QTest::addColumn<QRect>("cell");
    // A 400 by 300 area in 2 by 2 gives 200 by 150 places, and the cell sits 4 pixels inside its
    // highlight on each side: 200 - 8 = 192, 150 - 8 = 142.
    QTest::newRow("2x2 first") << QRect(10, 20, 400, 300) << 2 << 2 << 0 << QRect(10, 20, 200, 150)
                               << QRect(14, 24, 192, 142);
    // Index 3 is column 1 of row 1: 10 + 200 = 210 and 20 + 150 = 170.
    QTest::newRow("2x2 last") << QRect(10, 20, 400, 300) << 2 << 2 << 3 << QRect(210, 170, 200, 150)
                              << QRect(214, 174, 192, 142);
    // Places are numbered along rows, so index 4 in a 3 by 2 grid is row 1, column 1.
    QTest::newRow("3x2 row-major") << QRect(0, 0, 300, 200) << 3 << 2 << 4
                                   << QRect(100, 100, 100, 100) << QRect(104, 104, 92, 92);
    // 100 / 3 rounds down to 33, so the third column starts at 66 and its cell is 33 - 8 = 25
    // wide; the spare pixel goes unused.
    QTest::newRow("uneven widths")
        << QRect(0, 0, 100, 100) << 3 << 1 << 2 << QRect(66, 0, 33, 100) << QRect(70, 4, 25, 92);
}

void TestAlbumViewer::gridGeometry()
{
    QFETCH(QRect, area);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, index);
    QFETCH(QRect, highlight);
    QFETCH(QRect, cell);
    // The two 4s are the margins between each highlight and its cell.
    const QList<GridPlace> places = LayOutGrid(area, columns, rows, 4, 4);
    QCOMPARE(places.size(), columns * rows);
    QCOMPARE(places.at(index).highlight, highlight);
    QCOMPARE(places.at(index).cell, cell);
}

void TestAlbumViewer::informationText_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qint64>("colors");
    QTest::addColumn<QString>("tail");
    QTest::newRow("all known") << 640 << 72 << qint64(256)
                               << "Colors: 256\nWidth: 640 Pixels\nHeight: 480 Pixels\n"
                                  "Resolution in X: 72dpi\nResolution in Y: 72dpi";
    // A zero width, resolution or colour count reads Unknown, while the height stays known, so
    // each field is checked on its own.
    QTest::newRow("unknown resolution and size")
        << 0 << 0 << qint64(0)
        << "Colors: Unknown\nWidth: Unknown\nHeight: 480 Pixels\n"
           "Resolution in X: Unknown\nResolution in Y: Unknown";
}

void TestAlbumViewer::informationText()
{
    QFETCH(int, width);
    QFETCH(int, dpi);
    QFETCH(qint64, colors);
    QFETCH(QString, tail);
    CellInfo cell;
    cell.FullPath = QStringLiteral("/p/a.jpg");
    cell.FileSize = 0;
    cell.Width = width;
    cell.Height = 480;
    cell.ResolutionX = cell.ResolutionY = dpi;
    cell.Colors = colors;
    QCOMPARE(InformationText(cell), QStringLiteral("File Name: \n       /p/a.jpg\n"
                                                   "File Size: 0 Bytes\n") +
                                        tail);
}

void TestAlbumViewer::deleteQuestion()
{
    QCOMPARE(DeleteQuestion(QStringLiteral("/p/a.jpg")),
             QStringLiteral("Move to Trash the file \"/p/a.jpg\"?"));
}

void TestAlbumViewer::picturesText_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    // Pictures are counted from 1: first 0 with 4 shown reads 1–4, first 8 with 2 shown reads
    // 9–10.
    QTest::newRow("first page") << 0 << 4 << 10 << QStringLiteral("Pictures: 1\u20134 of 10");
    QTest::newRow("last page, partly filled")
        << 8 << 2 << 10 << QStringLiteral("Pictures: 9\u201310 of 10");
    // A single picture shows one number, and first -1 with nothing shown means an empty folder.
    QTest::newRow("one picture") << 9 << 1 << 10 << QStringLiteral("Pictures: 10 of 10");
    QTest::newRow("empty folder") << -1 << 0 << 0 << QStringLiteral("Pictures: none");
}

void TestAlbumViewer::picturesText()
{
    QFETCH(int, first);
    QFETCH(int, shown);
    QFETCH(int, total);
    QFETCH(QString, text);
    QCOMPARE(PicturesText(first, shown, total), text);
}

// The window ------------------------------------------------------------------

void TestAlbumViewer::firstPageFillsIn()
{
    auto viewer = openViewer(3);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Album Viewer"));
    QCOMPARE(viewer->cellCount(), 4); // 2 x 2 on a first run
    QCOMPARE(viewer->fileList()->ListIndex(), 0);
    // Thumbnails load after the listing; pendingCells counts those not yet done, waited for up to
    // 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->pendingCells(), 0, 20000);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(viewer->cellInfo(i).Loaded);
        QVERIFY(!viewer->cell(i)->picture().isNull());
        QCOMPARE(viewer->cellInfo(i).Width, 40);
        QCOMPARE(viewer->cell(i)->toolTip(),
                 QStringLiteral("%1.png").arg(i, 2, 10, QLatin1Char('0')));
    }
    // Three files leave the fourth cell empty and without a picture.
    QVERIFY(!viewer->cellInfo(3).Loaded);
    QVERIFY(viewer->cell(3)->picture().isNull());
}

void TestAlbumViewer::pagingMovesTheSelection()
{
    auto viewer = openViewer(10);
    const AlbumViewerMenus &m = viewer->menus();
    m.tbNextN->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 4);
    m.tbNextN->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 8);
    m.tbNextN->trigger();
    // A third NextN would start at 12, past the 10 files, so the selection stays at 8.
    QCOMPARE(viewer->fileList()->ListIndex(), 8);
    m.tbLast->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 9);
    // The last file alone, in cell 0.
    QCOMPARE(viewer->cellInfo(0).FullPath, m_dir->filePath(QStringLiteral("09.png")));
    for (int i = 1; i < 4; ++i)
        QVERIFY(!viewer->cellInfo(i).Loaded);
    // Prev moves one file back, from 9 to 8.
    m.tbPrev->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 8);
    m.tbFirst->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 0);
    // Back on the first page, cells 0 to 3 are filled again with files 00 to 03.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->pendingCells(), 0, 20000);
    QCOMPARE(viewer->cellInfo(3).FullPath, m_dir->filePath(QStringLiteral("03.png")));
}

void TestAlbumViewer::firstRunGridBecomesFiveByFive()
{
    auto viewer = openViewer(2);
    QCOMPARE(viewer->cellCount(), 4);
    // WhenModal answers the dialog that ViewAreaSetting opens; it shows the current 2 columns and
    // is cancelled.
    WhenModal([](QWidget *dialog) {
        auto *cols = dialog->findChild<QSpinBox *>(QStringLiteral("txtCol"));
        QVERIFY(cols);
        QCOMPARE(cols->value(), 2);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    viewer->ViewAreaSetting();
    // Even cancelled, the first run ends with a 5 by 5 grid: 25 cell widgets, with the first one
    // selected.
    QCOMPARE(viewer->NumOfImageInCol(), 5);
    QCOMPARE(viewer->NumOfImageInRow(), 5);
    QCOMPARE(viewer->cellCount(), 25);
    QCOMPARE(viewer->findChildren<AlbumCell *>().size(), 25);
    QCOMPARE(viewer->SelectedCell(), 0);
    // The cells sit in the grid that fills the window.
    QVERIFY(viewer->cell(24)->geometry().right() > viewer->width() / 2);
}

void TestAlbumViewer::autoShowStopsAtTheEndWithoutLoop()
{
    auto viewer = openViewer(10);
    // Warnings are switched on first so the test can see the show turn them off and back on.
    viewer->menus().warningWhileError->trigger();
    QVERIFY(viewer->WarnOnError());
    viewer->setAutoShowInterval(20);
    viewer->menus().autoShow->trigger();
    QVERIFY(viewer->isAutoShowRunning());
    QVERIFY(!viewer->WarnOnError()); // no message boxes during the show
    // With 10 files and 4 cells the show moves 0, 4, 8 and stops, since the page at 8 holds the
    // last file.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isAutoShowRunning(), 20000);
    QCOMPARE(viewer->fileList()->ListIndex(), 8); // the page that holds the last file
    // Stopping unchecks the menu item and brings the warning setting back.
    QVERIFY(!viewer->menus().autoShow->isChecked());
    QVERIFY(viewer->WarnOnError());
}

void TestAlbumViewer::autoShowLoopsBackToTheFirstFile()
{
    auto viewer = openViewer(10);
    QList<int> seen;
    // clicked fires each time the show moves the list, so seen records the page starts in order.
    connect(viewer->fileList(), &lvFile::clicked, this,
            [&] { seen.append(viewer->fileList()->ListIndex()); });
    viewer->AutoShowLoop = true;
    viewer->setAutoShowInterval(20);
    viewer->AutoShow();
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 4, 20000);
    viewer->StopAutoShow();
    // With loop on, the show goes from 8 back to 0 and carries on to 4.
    QCOMPARE(seen.mid(0, 4), QList<int>({4, 8, 0, 4}));
}

void TestAlbumViewer::autoShowStoppedByEscAndFolderChange()
{
    auto viewer = openViewer(10);
    // A minute between ticks, so the show cannot move while the test runs.
    viewer->setAutoShowInterval(60000);
    viewer->AutoShow();
    QVERIFY(viewer->isAutoShowRunning());
    QTest::keyClick(static_cast<QWidget *>(viewer->fileList()->innerList()), Qt::Key_Escape);
    QVERIFY(!viewer->isAutoShowRunning());
    QVERIFY(!viewer->menus().autoShow->isChecked());

    viewer->AutoShow();
    QTemporaryDir other;
    // Opening another folder stops a running show.
    QVERIFY(viewer->openFolder(other.path()));
    QVERIFY(listed(*viewer));
    QVERIFY(!viewer->isAutoShowRunning());
    // An empty folder leaves every cell empty.
    for (int i = 0; i < viewer->cellCount(); ++i)
        QVERIFY(!viewer->cellInfo(i).Loaded);

    // An interval of 0 never ticks, but the show counts as running.
    viewer->setAutoShowInterval(0);
    viewer->AutoShow();
    QVERIFY(viewer->isAutoShowRunning());
    QVERIFY(!viewer->isAutoShowTimerActive());
}

void TestAlbumViewer::cellSelectionAndEmptyCells()
{
    auto viewer = openViewer(3);
    // Clicking a loaded cell selects it and shows its highlight.
    QTest::mouseClick(viewer->cell(2), Qt::LeftButton);
    QCOMPARE(viewer->SelectedCell(), 2);
    QVERIFY(viewer->highlight(2)->isVisible());
    // The highlight frames its cell with the 4-pixel margin.
    QCOMPARE(viewer->highlight(2)->geometry().adjusted(4, 4, -4, -4), viewer->cell(2)->geometry());
    // A click on a cell with no file keeps cell 2 selected but hides every highlight.
    QTest::mouseClick(viewer->cell(3), Qt::LeftButton); // empty
    QCOMPARE(viewer->SelectedCell(), 2);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!viewer->highlight(i)->isVisible());
}

void TestAlbumViewer::highlightLeavesCellsThatBecomeEmpty()
{
    auto viewer = openViewer(5);
    QTest::mouseClick(viewer->cell(3), Qt::LeftButton);
    QVERIFY(viewer->highlight(3)->isVisible());
    // The next page holds file 4 alone: cell 3 is empty now.
    viewer->menus().tbNextN->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 4);
    QVERIFY(!viewer->cellInfo(3).Loaded);
    QVERIFY(!viewer->highlight(3)->isVisible());

    // A folder without pictures leaves no highlight either.
    QTest::mouseClick(viewer->cell(0), Qt::LeftButton);
    QVERIFY(viewer->highlight(0)->isVisible());
    QTemporaryDir empty;
    // Opening a folder with no pictures hides the highlight that was showing.
    QVERIFY(viewer->openFolder(empty.path()));
    QVERIFY(listed(*viewer));
    for (int i = 0; i < viewer->cellCount(); ++i)
        QVERIFY(!viewer->highlight(i)->isVisible());
}

void TestAlbumViewer::statusLineShowsFolderAndPictures()
{
    auto viewer = openViewer(10);
    auto *folderText = viewer->findChild<QLabel *>(QStringLiteral("Directory"));
    auto *picturesText = viewer->findChild<QLabel *>(QStringLiteral("Pictures"));
    // The folder is shown with native separators.
    QVERIFY(folderText->text().contains(QDir::toNativeSeparators(m_dir->path())));
    QCOMPARE(picturesText->text(), QStringLiteral("Pictures: 1\u20134 of 10"));
    viewer->menus().tbLast->trigger();
    // On the last page one picture is shown, so no range is given.
    QCOMPARE(picturesText->text(), QStringLiteral("Pictures: 10 of 10"));
}

void TestAlbumViewer::namesUnderThumbnails()
{
    auto viewer = openViewer(2);
    QCOMPARE(viewer->cell(0)->caption(), QStringLiteral("00.png"));
    // With names on, the caption takes room below the picture.
    QVERIFY(viewer->cell(0)->pictureArea().height() < viewer->cell(0)->height());
    QVERIFY(viewer->cell(3)->caption().isEmpty());

    // Switched off in View Area Setting, the pictures take the whole cell.
    WhenModal([](QWidget *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("chkFileNames"))->setChecked(false);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    viewer->ViewAreaSetting();
    // The setting is stored as the text False.
    QCOMPARE(ReadSetting(AppName, Section, QStringLiteral("ShowFileNames")),
             QStringLiteral("False"));
    QVERIFY(viewer->cell(0)->caption().isEmpty());
    // Without names, the picture area is the whole cell.
    QCOMPARE(viewer->cell(0)->pictureArea(), viewer->cell(0)->rect());
}

void TestAlbumViewer::toolTipsAndAbout()
{
    auto viewer = openViewer(1);
    QCOMPARE(viewer->menus().tbPrevN->toolTip(), QStringLiteral("Previous Page"));
    QCOMPARE(viewer->menus().tbNextN->toolTip(), QStringLiteral("Next Page"));

    // The About window is made by the registry; aboutShown turns true only when that dialog
    // finishes, so it proves About opened it.
    WindowRegistry registry;
    bool aboutShown = false;
    registry.registerWindow(WindowName::About, [&aboutShown]() -> QWidget * {
        auto *about = new QDialog;
        QObject::connect(about, &QDialog::finished, [&aboutShown] { aboutShown = true; });
        return about;
    });
    frmAlbumViewer withAbout(&registry);
    withAbout.show();
    QVERIFY(withAbout.menus().about->isEnabled());
    WhenModal([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    withAbout.menus().about->trigger();
    QVERIFY(aboutShown);
}

void TestAlbumViewer::startKeyIsNotOverwrittenWhenAllWindowsClose()
{
    WindowRegistry registry;
    RegisterImageViewerWindows(registry);
    registry.registerWindow(WindowName::AlbumViewer,
                            [&registry]() -> QWidget * { return new frmAlbumViewer(&registry); });
    QPointer<QWidget> viewer = registry.show(WindowName::AlbumViewer);
    QVERIFY(viewer);
    // The Album Printer's Exit stored its own name, then closes every window.
    WriteSetting(AppName, AppName, QStringLiteral("Start"), QStringLiteral("AlbumPrinter"));
    // closeAllWindows closes the Album Viewer too, and its closing must leave the Start value
    // another window wrote.
    registry.closeAllWindows();
    // Closing completes later, so the test waits until the widget is deleted.
    QTRY_VERIFY(viewer.isNull());
    QCOMPARE(ReadSetting(AppName, AppName, QStringLiteral("Start")),
             QStringLiteral("AlbumPrinter"));
}

void TestAlbumViewer::doubleClickAndEnterOpenTheImageViewer()
{
    MakePictures(m_dir->path(), 3);
    WindowRegistry registry;
    RegisterImageViewerWindows(registry);
    frmAlbumViewer viewer(&registry);
    viewer.openFolder(m_dir->path());
    QVERIFY(listed(viewer));
    viewer.resize(900, 700);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Double-clicking cell 1 opens its file in an Image Viewer from the same registry.
    QTest::mouseDClick(viewer.cell(1), Qt::LeftButton);
    QList<QWidget *> open = registry.loadedWindows();
    QCOMPARE(open.size(), 1);
    auto *image = qobject_cast<frmImageViewer *>(open.first());
    QVERIFY(image);
    QCOMPARE(image->currentPath(), m_dir->filePath(QStringLiteral("01.png")));
    QVERIFY(image->isVisible());
    // Next and previous walk the Album Viewer's own list.
    QCOMPARE(image->folderPictures().size(), 3);
    image->close();
    // The closed Image Viewer leaves the registry later, so the count is waited for.
    QTRY_COMPARE(registry.loadedCount(), 0);

    // Enter opens the selected cell's picture.
    QTest::mouseClick(viewer.cell(2), Qt::LeftButton);
    // The key reaches the file list only while the viewer is the active window.
    QApplication::setActiveWindow(&viewer);
    QTest::keyClick(viewer.fileList(), Qt::Key_Return);
    QTRY_COMPARE(registry.loadedCount(), 1);
    image = qobject_cast<frmImageViewer *>(registry.loadedWindows().first());
    QCOMPARE(image->currentPath(), m_dir->filePath(QStringLiteral("02.png")));
    image->close();
}

void TestAlbumViewer::viewFileShowsTheViewerBeforeReading_data()
{
    QTest::addColumn<bool>("vanished");
    // Rows: the file is present but unreadable, or it is removed after its cell was filled.
    QTest::newRow("damaged file, found out while decoding") << false;
    QTest::newRow("file gone since the page was drawn") << true;
}

void TestAlbumViewer::viewFileShowsTheViewerBeforeReading()
{
    QFETCH(bool, vanished);
    WindowRegistry registry;
    RegisterImageViewerWindows(registry);
    frmAlbumViewer viewer(&registry);
    // Text under a .jpg name: listed as a picture, but it cannot be decoded.
    QFile broken(m_dir->filePath(QStringLiteral("broken.jpg")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();
    viewer.openFolder(m_dir->path());
    QVERIFY(listed(viewer));
    viewer.resize(900, 700);
    viewer.show();
    viewer.SelectCell(0);
    // The cell counts as loaded even though the file is unreadable.
    QVERIFY(viewer.cellInfo(0).Loaded);
    if (vanished)
        QVERIFY(broken.remove());
    bool parentShown = false;
    QString told;
    WhenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        told = box->text();
        // Records whether the box's parent was on screen when it appeared, so the viewer must be
        // shown before the file is read.
        parentShown = box->parentWidget() && box->parentWidget()->isVisible();
        box->accept();
    });
    viewer.ViewFile();
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 20000);
    QVERIFY2(parentShown, "the message stands on the viewer's window");
    QVERIFY(told.contains(QStringLiteral("broken.jpg")));
    // After the message the Image Viewer closes and leaves the registry.
    QTRY_COMPARE(registry.loadedCount(), 0);
}

void TestAlbumViewer::deleteMovesToTheTrashAndNoIsTheDefault()
{
    auto viewer = openViewer(3);
    viewer->SelectCell(0);
    const QString doomed = viewer->cellInfo(0).FullPath;
    // Enter in the question answers No.
    WhenModal([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
    viewer->Delete();
    // After a No answer the folder is listed again and the file is still there.
    QVERIFY(listed(*viewer));
    QVERIFY(QFileInfo::exists(doomed));

    WhenModal([](QWidget *box) {
        auto *message = qobject_cast<QMessageBox *>(box);
        // The Yes button names the trash, not deletion.
        QVERIFY(message->button(QMessageBox::Yes)->text().contains(QStringLiteral("Trash")));
        message->button(QMessageBox::Yes)->click();
    });
    viewer->Delete();
    QVERIFY(listed(*viewer));
    QVERIFY(!QFileInfo::exists(doomed));
    // In the trash, with the information to put it back.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Trash");
    // The trash follows the freedesktop layout: the file under files and a .trashinfo entry under
    // info, in the data location QStandardPaths gives.
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/files/00.png")));
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/info/00.png.trashinfo")));
}

void TestAlbumViewer::refreshKeepsThePage()
{
    auto viewer = openViewer(10);
    viewer->menus().tbNextN->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 4);
    // A file added before the page does not move it off its first picture.
    QImage(10, 10, QImage::Format_RGB32).save(m_dir->filePath(QStringLiteral("000.png")));
    viewer->Refresh();
    QVERIFY(listed(*viewer));
    // The page is kept by its first file, 04.png, not by its index, which the new file shifts.
    QCOMPARE(viewer->cellInfo(0).FullPath, m_dir->filePath(QStringLiteral("04.png")));
}

void TestAlbumViewer::startsInTheLastFolderChosen()
{
    // LastFolder keeps a trailing slash, so the expected path has one.
    const QString folder = m_dir->path() + QLatin1Char('/');
    QVERIFY(LastFolder() != folder);
    // Opening and closing a viewer is enough to store its folder.
    openViewer(2).reset();
    QCOMPARE(LastFolder(), folder);
    // A viewer built without a folder opens the stored one and lists its two pictures.
    frmAlbumViewer next;
    QVERIFY(listed(next));
    QCOMPARE(next.folderList()->path(), folder);
    QCOMPARE(next.fileList()->ListCount(), 2);
}

void TestAlbumViewer::cellDragCarriesItsFileToCopy()
{
    auto viewer = openViewer(3);
    QTRY_COMPARE_WITH_TIMEOUT(viewer->pendingCells(), 0, 20000);
    // One file on, so a cell's file is not simply the folder's n-th one.
    viewer->menus().tbNext->trigger();
    QCOMPARE(viewer->fileList()->ListIndex(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(viewer->pendingCells(), 0, 20000);

    // With the page starting at file 1, cell 1 holds file 2, 02.png.
    const frmAlbumViewer::CellDrag drag = viewer->cellDrag(1);
    QVERIFY(drag.data);
    QVERIFY(drag.data->hasFormat(QStringLiteral("text/uri-list")));
    QCOMPARE(drag.data->urls(),
             QList<QUrl>{QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("02.png")))});
    // Drags offer Copy alone, so a drop never moves the file away.
    QCOMPARE(drag.actions, Qt::DropActions(Qt::CopyAction));
    QCOMPARE(drag.defaultAction, Qt::CopyAction);

    // Cells past the folder's end, and numbers outside the grid, give nothing.
    for (int index : {2, 3, -1, viewer->cellCount()}) {
        // Starting at file 1 of 3, cells 2 and 3 would be files 3 and 4, which do not exist.
        const frmAlbumViewer::CellDrag none = viewer->cellDrag(index);
        QVERIFY2(!none.data, qPrintable(QString::number(index)));
        QCOMPARE(none.actions, Qt::DropActions(Qt::IgnoreAction));
    }
}

void TestAlbumViewer::deletingTheLastFileSelectsTheNewLast()
{
    auto viewer = openViewer(5);
    viewer->menus().tbLast->trigger();
    // Last with 5 files selects index 4, alone on its page.
    QCOMPARE(viewer->fileList()->ListIndex(), 4);
    viewer->SelectCell(0);
    const QString doomed = viewer->cellInfo(0).FullPath;
    WhenModal([doomed](QWidget *box) {
        auto *message = qobject_cast<QMessageBox *>(box);
        QVERIFY(message);
        QCOMPARE(message->text(), DeleteQuestion(doomed));
        message->button(QMessageBox::Yes)->click();
    });
    viewer->Delete();
    QVERIFY(listed(*viewer));
    QVERIFY(!QFileInfo::exists(doomed));
    // After 04.png goes, 4 files remain and the selection moves to the new last, index 3, whose
    // 03.png fills cell 0.
    QCOMPARE(viewer->fileList()->ListCount(), 4);
    QCOMPARE(viewer->fileList()->ListIndex(), 3);
    QCOMPARE(viewer->cellInfo(0).FullPath, m_dir->filePath(QStringLiteral("03.png")));

    // No keeps the file.
    viewer->SelectCell(0);
    WhenModal(
        [](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::No)->click(); });
    viewer->Delete();
    QVERIFY(listed(*viewer));
    // No leaves the count at 4.
    QCOMPARE(viewer->fileList()->ListCount(), 4);
}

// The Delete key, as in a file manager: the highlighted picture, with the
// same question (No by default); in the folder tree it is not about pictures.
void TestAlbumViewer::deleteKeyOffersTheHighlightedPicture()
{
    auto viewer = openViewer(3);
    QString question;
    // Arms an answer for the next modal box, with the given timeout: it records the question,
    // checks No is the default and presses it.
    const auto answerNo = [&question](int timeoutMs) {
        question.clear();
        WhenModal(
            [&question](QWidget *box) {
                auto *message = qobject_cast<QMessageBox *>(box);
                QVERIFY(message);
                question = message->text();
                QCOMPARE(message->defaultButton(), message->button(QMessageBox::No));
                message->defaultButton()->click();
            },
            timeoutMs);
    };
    // From the clicked thumbnail and from the file list.
    for (QWidget *at :
         {static_cast<QWidget *>(viewer->cell(1)), static_cast<QWidget *>(viewer->fileList())}) {
        // As the user highlights it: a click on the thumbnail, or the
        // keyboard in the file list.
        if (at == viewer->fileList()) {
            // Focus goes to the file list and cell 1 is selected through code, as the keyboard
            // would highlight it.
            viewer->fileList()->innerList()->setFocus();
            viewer->SelectCell(1);
        } else {
            QTest::mouseClick(at, Qt::LeftButton);
        }
        const QString asked = viewer->cellInfo(1).FullPath;
        answerNo(5000);
        QTest::keyClick(at, Qt::Key_Delete);
        // The question names the highlighted file, and the No answer keeps it.
        QCOMPARE(question, DeleteQuestion(asked));
        QVERIFY(QFileInfo::exists(asked));
    }
    // A question wrongly asked from the folder tree is answered No and
    // caught, not left open.
    answerNo(500);
    QTest::keyClick(viewer->folderList(), Qt::Key_Delete);
    // The 600 ms wait outlasts the 500 ms answer, so question stays empty only if no box was
    // opened.
    QTest::qWait(600);
    QVERIFY2(question.isEmpty(), qPrintable(question));
}

void TestAlbumViewer::storedTimerKeepsItsFraction()
{
    // Rounded to whole seconds, 0.4 s became a show that never advances, and
    // a cancelled dialog then stored that 0.
    WriteSetting(AppName, Section, QStringLiteral("AutoShowTimer"), QStringLiteral("0.4"));
    {
        frmAlbumViewer viewer;
        // 0.4 seconds becomes 400 ms, the fraction kept.
        QCOMPARE(viewer.autoShowInterval(), 400);
        WhenModal([](QWidget *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        });
        viewer.AutoShowSetting();
        // Cancel leaves the stored 0.4 as it was; -1 would show it was missing.
        QCOMPARE(ReadRealSetting(Section, QStringLiteral("AutoShowTimer"), -1), 0.4);
    }
    WriteSetting(AppName, Section, QStringLiteral("AutoShowTimer"), QStringLiteral("2.5"));
    frmAlbumViewer viewer;
    QCOMPARE(viewer.autoShowInterval(), 2500);
    WhenModal([](QWidget *dialog) {
        auto *timer = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("txtTimer"));
        timer->selectAll();
        QTest::keyClicks(timer, QStringLiteral("1.5"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    viewer.AutoShowSetting();
    // Typed 1.5 seconds becomes 1500 ms and is stored as 1.5.
    QCOMPARE(viewer.autoShowInterval(), 1500);
    QCOMPARE(ReadSetting(AppName, Section, QStringLiteral("AutoShowTimer")).toDouble(), 1.5);
}

void TestAlbumViewer::shrinkingSnapsBack()
{
    auto viewer = openViewer(1);
    viewer->resize(100, 600);
    // The window grows back to at least 3 × 2535 × logical dpi / 1440, less one pixel for
    // rounding; at 96 dpi that is 7605 × 96 / 1440 = 507, so at least 506.
    QTRY_VERIFY_WITH_TIMEOUT(viewer->width() >= 3 * 2535 * viewer->logicalDpiX() / 1440 - 1, 5000);
}

// The dialogs ---------------------------------------------------------------------

void TestAlbumViewer::viewAreaDialog()
{
    frmViewAreaSetting dialog;
    dialog.show();
    // A fresh dialog starts at 2 by 2.
    QCOMPARE(dialog.txtCol()->value(), 2);
    QCOMPARE(dialog.txtRow()->value(), 2);
    dialog.txtCol()->selectAll();
    QTest::keyClicks(dialog.txtCol(), QStringLiteral("4"));
    dialog.txtRow()->selectAll();
    QTest::keyClicks(dialog.txtRow(), QStringLiteral("3"));
    // Return in the row box accepts the dialog, which writes both counts to the settings.
    QTest::keyClick(dialog.txtRow(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadSetting(AppName, Section, QStringLiteral("NumOfImageInCol")), QStringLiteral("4"));
    QCOMPARE(ReadSetting(AppName, Section, QStringLiteral("NumOfImageInRow")), QStringLiteral("3"));

    // Counts the grid cannot have are held to 1 to 5 when read.
    QCOMPARE(frmViewAreaSetting::CountFrom(QStringLiteral("9"), 2), 5);
    QCOMPARE(frmViewAreaSetting::CountFrom(QStringLiteral("0"), 2), 1);
    // "2.5" reads as 2, not the default 5, and empty text falls back to the default given.
    QCOMPARE(frmViewAreaSetting::CountFrom(QStringLiteral("2.5"), 5), 2);
    QCOMPARE(frmViewAreaSetting::CountFrom(QString(), 5), 5);

    frmAlbumViewer viewer;
    // A viewer made afterwards reads 4 columns and 3 rows, so 12 cells.
    QCOMPARE(viewer.cellCount(), 12);
}

// Keeps interval and loop in plain fields, so the dialog's reads and writes can be checked
// directly; it starts at 4000 ms with loop off.
class FakeHost : public AutoShowHost
{
public:
    int autoShowInterval() const override { return interval; }
    void setAutoShowInterval(int ms) override { interval = ms; }
    bool autoShowLoop() const override { return loop; }
    void setAutoShowLoop(bool value) override { loop = value; }
    int interval = 4000;
    bool loop = false;
};

void TestAlbumViewer::autoShowDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("interval");
    // Typed seconds become milliseconds, 1.5 giving 1500 and 0 giving 0; cancelling leaves 4000.
    QTest::newRow("fraction") << "1.5" << true << 1500;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("cancel keeps the host") << "9" << false << 4000;
}

void TestAlbumViewer::autoShowDialog()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(int, interval);
    FakeHost host;
    frmAutoShowSetting dialog(&host);
    // The host's 4000 ms is shown as 4 seconds.
    QCOMPARE(dialog.txtTimer()->text(), QStringLiteral("4"));
    QVERIFY(!dialog.chkLoop()->isChecked());
    dialog.txtTimer()->selectAll();
    QTest::keyClicks(dialog.txtTimer(), typed);
    // Loop is checked in every row, so host.loop is true only when Ok saved.
    dialog.chkLoop()->setChecked(true);
    if (ok)
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(host.interval, interval);
    QCOMPARE(host.loop, ok);
    // 100 seconds would be 100000 ms, held to 65535; 0.0025 s is 2.5 ms, which rounds half to
    // even, to 2.
    QCOMPARE(frmAutoShowSetting::MillisecondsFrom(100), 65535);
    QCOMPARE(frmAutoShowSetting::MillisecondsFrom(0.0025), 2); // half to even
}

void TestAlbumViewer::autoShowDialogRefusesWhatTheTimerCannotHold()
{
    FakeHost host;
    frmAutoShowSetting dialog(&host);
    dialog.show();
    // Every key is taken: "70" is not cut to "7".
    dialog.txtTimer()->selectAll();
    QTest::keyClicks(dialog.txtTimer(), QStringLiteral("70"));
    QCOMPARE(dialog.txtTimer()->text(), QStringLiteral("70"));
    QString told;
    WhenModal([&told](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            told = box->text();
            box->accept();
        }
    });
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    // 70 s would be 70000 ms, above 65535, so Ok refuses with a message naming the 65.535-second
    // limit, stays open and leaves the host at 4000.
    QVERIFY2(told.contains(QStringLiteral("65.535")), qPrintable(told));
    QVERIFY(dialog.isVisible());
    QCOMPARE(host.interval, 4000);

    // The arrows stop at the longest whole interval Ok takes.
    dialog.txtTimer()->setValue(64);
    dialog.txtTimer()->stepUp();
    dialog.txtTimer()->stepUp();
    // From 64 the arrows stop at 65, since 66 would pass 65.535, and Ok then stores 65000.
    QCOMPARE(dialog.txtTimer()->value(), 65.0);
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(host.interval, 65000);
}

QTEST_MAIN(TestAlbumViewer)
#include "tst_albumviewer.moc"
