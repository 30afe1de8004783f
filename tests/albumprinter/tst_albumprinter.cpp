// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the Album Printer window as a user would.
#include "AlbumPrinterMenus.h"
#include "AlbumPrinterWindow.h"
#include "Doc.h"
#include "DocControl.h"
#include "DocFile.h"
#include "FavoriteFolders.h"
#include "FileListView.h"
#include "FolderList.h"
#include "ImagePrinterSystem.h"
#include "LayoutStore.h"
#include "ModalHelper.h"
#include "PicturePreview.h"
#include "PrintListBox.h"
#include "PrintListModel.h"
#include "SettingsStore.h"
#include "SplitRegion.h"
#include "Twips.h"
#include "Units.h"
#include "WindowCommands.h"
#include "WindowRegistry.h"
#include "frmAlbumPrinter.h"
#include "lvFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace kelvora;

namespace {

// Stands in for the image viewer: remembers what it was asked to show.
class RecordingViewer : public QWidget, public ImageViewerCommands
{
public:
    // Shared by every viewer instance, so the test can still read the paths after the registry has
    // created and owned the viewers. init() empties it before each test, and viewFile relies on
    // that to count only its own loads.
    static inline QStringList loaded;
    // Records the path and always reports success, so any caller that checks the result carries on
    // as if the picture had opened.
    bool LoadImage(const QString &path) override
    {
        loaded.append(path);
        return true;
    }
};

// Stands in for the slide show window.
class RecordingSlideShow : public QWidget, public SlideShowCommands
{
public:
    // The paths in the order they were added. ClearList empties it first, so after a show it holds
    // exactly what the last run handed over. slideShowTakesRows compares it with the print list
    // rows.
    QStringList list;
    void ClearList() override { list.clear(); }
    void AddToList(const QString &path) override { list.append(path); }
};

// The rows as the view shows them.
// Waits for the file list to hold the whole folder.
bool listed(const frmAlbumPrinter *w)
{
    // Polls for up to 10000 ms until the file list reports it is no longer listing. It returns
    // false on timeout, and every caller wraps it in QVERIFY so that a stuck listing fails the
    // test.
    return QTest::qWaitFor([w] { return !w->fileList()->isListing(); }, 10000);
}

// Reads the display text of column 0 for each model row. A blank row therefore comes back as
// whatever text the model shows for it; the tests expect PrintListModel::BlankRow.
QStringList Rows(const PrintListBox *list)
{
    QStringList rows;
    const QAbstractItemModel *model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->index(i, 0).data().toString());
    return rows;
}

// What the document holds, written as the rows would be.
// The toolbar's button for a menu command: it shows the menu's own action.
QToolButton *ToolbarButton(const frmAlbumPrinter *w, QAction *command)
{
    // widgetForAction gives the widget the toolbar made for that action, or null if the action is
    // not on the toolbar. qobject_cast also yields null if that widget is not a QToolButton, so
    // callers either verify the result or rely on it being present.
    return qobject_cast<QToolButton *>(w->menus().toolbar->widgetForAction(command));
}

// Maps each PhotoItem the way the view would: a Blank item becomes PrintListModel::BlankRow and
// any other item becomes its full file name. Comparing this with Rows() checks that the model and
// the document agree row by row.
QStringList DocRows(const Doc &doc)
{
    QStringList rows;
    for (const PhotoItem &item : doc)
        rows.append(item.Style() == PhotoItem::Blank ? PrintListModel::BlankRow
                                                     : item.FileNameFull());
    return rows;
}

// A single-colour RGB32 picture of the given size. If saving fails, QVERIFY records a failure and
// returns from this helper only.
void WritePicture(const QString &path, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// Types the full path into the dialog's file name box, as a user may.
void ChooseInDialog(QFileDialog *dialog, const QString &path)
{
    // The name box is found by object name among the dialog's children. If no child has that name,
    // QVERIFY fails and returns from this helper before any text is set.
    auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
    QVERIFY(edit);
    // Only the text is set here; the caller then accepts the dialog, which takes the typed full
    // path as the chosen file.
    edit->setText(path);
}

// Simulates a drop of local files without a real drag. Each path is turned into a file URL and
// both events are sent synchronously at (5, 5) straight to the target. Callers judge the outcome
// from the rows, not from acceptance.
void Drop(QWidget *target, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QMimeData data;
    data.setUrls(urls);
    // The enter event comes first, as in a real drag. The drop is sent afterwards whether or not
    // the enter was accepted.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// Each private slot is a test function. QtTest calls initTestCase once, and calls init and cleanup
// around every test function and every data row. The _data slots supply rows, and the matching
// test runs once per row.
class TestAlbumPrinter : public QObject
{
    Q_OBJECT

private slots:
    // Builds the shared photo folder once for the whole run.
    void initTestCase();
    // Gives each test a fresh registry with a recording viewer and an adopted server window.
    void init();
    // Deletes whatever windows the test left loaded, so the next test starts with none of them.
    void cleanup();

    void printListEditing();
    void layoutDialogReachesTheList();
    void severalFilesAdded_data();
    void severalFilesAdded();
    void dropsLandBetweenRows();
    void deleteInsertBlankUndoRedo();
    void templateLoadIsUndone();
    void editMenuScreenshot();
    void saveAndOpen();
    void cancelledOpenKeepsRows();
    void saveWritesTheCurrentFile();
    void fileShortcuts_data();
    void fileShortcuts();
    void previews();
    void previewsFollowTheLists();
    void modifiedListAsksBeforeDiscarding_data();
    void modifiedListAsksBeforeDiscarding();
    void unmodifiedListAsksNothing();
    void commandStatesBeforeAnyMenu();
    void toolbarSharesMenuCommands_data();
    void toolbarSharesMenuCommands();
    void viewFile();
    void fileTypeFilters();
    void splitterDrag_data();
    void splitterDrag();
    void storedGeometry_data();
    void storedGeometry();
    void snapsWhenTooSmall();
    void snapKeepsSplitters();
    void scaleIsStored();
    void closingKeepsProgramRunning();
    void itemSettingChangesFrame();
    void layoutTemplate_data();
    void layoutTemplate();
    void titleNamesTheDocument();
    void startsInTheLastFolder();
    void unreadableLayoutValuesAreNamed();
    void slideShowTakesRows();
    void printerSetup_data();
    void printerSetup();
    void printerSetupChoosesPrinterAndPaper();
    void printDisablesWindow();
    void favoriteFolders();
    void refreshFindsNewFiles();
    void bigFolderWaitsForItsListing_data();
    void bigFolderWaitsForItsListing();
    void helpWithoutReadme_data();
    void helpWithoutReadme();

private:
    // Shows the album printer through the registry. It returns null if the registry hands back
    // anything else.
    frmAlbumPrinter *openWindow();
    // Closes the window and waits until it has been destroyed.
    void closeWindow(frmAlbumPrinter *w);
    // Points the folder list at a path and waits until the file list has listed it completely.
    void chooseFolder(frmAlbumPrinter *w, const QString &path);

    // The temporary directory holding the photos and every document saved by the tests. It is
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_folder; // the photos, with a trailing "/"
    // The names p1.png to p5.png, in the order they were written. That is also the order the file
    // list shows them.
    QStringList m_pictures;
    // Recreated in each init and deleted in each cleanup, so no test sees another's windows.
    WindowRegistry *m_registry = nullptr;
    QWidget *m_server = nullptr;
};

// Writes five 40x30 PNGs of different colours and one text file into the photos folder. The folder
// therefore holds five pictures and one non-picture. Tests that count "Files on Disk : 5" depend
// on the text file being left out of the listing.
void TestAlbumPrinter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The trailing "/" lets the tests build paths as m_folder + name and compare m_folder directly
    // with fileList()->Path().
    m_folder = m_dir.path() + QStringLiteral("/photos/");
    QVERIFY(QDir().mkpath(m_folder));
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < colors.size(); ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i + 1);
        WritePicture(m_folder + name, QSize(40, 30), colors.at(i));
        m_pictures.append(name);
    }
    QFile text(m_folder + QStringLiteral("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
}

// Registers the album printer window against the current printer system. The image viewer is
// replaced by RecordingViewer, so viewing a file records a path instead of opening a real viewer.
void TestAlbumPrinter::init()
{
    m_registry = new WindowRegistry;
    RegisterAlbumPrinterWindow(*m_registry, CurrentPrinterSystem());
    m_registry->registerWindow(
        WindowName::ImageViewer, [] { return new RecordingViewer; }, false);
    // The hidden server window keeps the program loaded.
    m_server = new QWidget;
    // Once adopted, the server window is one of the registry's loaded windows.
    // closingKeepsProgramRunning expects it to be the only one left after the album window closes.
    m_registry->adopt(WindowName::DDEServer, m_server);
    // The recorded paths are static and would otherwise carry over from the previous test.
    RecordingViewer::loaded.clear();
}

void TestAlbumPrinter::cleanup()
{
    // Every window a test left open is deleted directly, without closing it. The registry is
    // deleted after its windows.
    for (QWidget *w : m_registry->loadedWindows())
        delete w;
    delete m_registry;
    m_registry = nullptr;
}

frmAlbumPrinter *TestAlbumPrinter::openWindow()
{
    // A window that is not exposed only logs a warning. The test carries on with it, and the null
    // check is left to the caller's QVERIFY.
    auto *w = qobject_cast<frmAlbumPrinter *>(m_registry->show(WindowName::AlbumPrinter));
    if (w)
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("the window was not exposed");
    return w;
}

void TestAlbumPrinter::closeWindow(frmAlbumPrinter *w)
{
    // A QPointer turns null when its object is destroyed. A true return from close() means the
    // close was accepted, and QTRY_VERIFY then waits, by default up to five seconds, for the
    // window to delete itself.
    QPointer<frmAlbumPrinter> watch(w);
    QVERIFY(w->close());
    QTRY_VERIFY(watch.isNull());
}

// Changing the folder list must also move the file list to the same path. The helper then waits
// for the listing so later row indexes refer to the complete folder.
void TestAlbumPrinter::chooseFolder(frmAlbumPrinter *w, const QString &path)
{
    QVERIFY(w->folderList()->setPath(path));
    QCOMPARE(w->fileList()->Path(), path);
    QVERIFY(listed(w));
}

// Three routes to the same command: the toolbar button named cmdAdd, the Enter key in the file
// view, and the pop-up menu's Add action.
void TestAlbumPrinter::severalFilesAdded_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Add button") << "cmdAdd";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("pop-up Add") << "mnuAdd";
}

// Selects three files out of order, adds them by the route in the data row, then checks Shift and
// Ctrl+A selection.
void TestAlbumPrinter::severalFilesAdded()
{
    QFETCH(QString, how);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    lvFile *files = w->fileList();
    FileListView *view = files->innerList();
    // Clicks the centre of a row's rectangle in the view's viewport with the given modifiers, as a
    // user would.
    auto click = [view](int row, Qt::KeyboardModifiers modifiers) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    // Picked out of order: Ctrl adds single files, Shift a run of them.
    click(3, Qt::NoModifier);
    // Row 3 is clicked plainly, then rows 0 and 4 with Ctrl. The selection is reported sorted, {0,
    // 3, 4}, not in click order.
    click(0, Qt::ControlModifier);
    click(4, Qt::ControlModifier);
    QCOMPARE(files->SelectedIndexes(), (QList<int>{0, 3, 4}));
    // The preview follows the file clicked last.
    QCOMPARE(files->ListIndex(), 4);

    // An unknown value falls through to the last branch, where findChild looks up the tool button
    // by the name given in the row.
    if (how == "Enter")
        QTest::keyClick(view, Qt::Key_Return);
    else if (how == "mnuAdd")
        w->menus().fileAdd->trigger();
    else
        QTest::mouseClick(w->findChild<QToolButton *>(how), Qt::LeftButton);
    // The expected rows follow the file list's order, rows 0, 3 and 4, not the order in which they
    // were clicked.
    const QStringList added{m_folder + files->List(0), m_folder + files->List(3),
                            m_folder + files->List(4)};
    QCOMPARE(Rows(w->printListBox()), added);
    QCOMPARE(DocRows(w->document()), added);
    // The count text uses "Selected Files: N" with no space before the colon once the list holds
    // rows.
    QCOMPARE(w->selectedFilesText(), QStringLiteral("Selected Files: 3"));

    // Shift selects the run between the last click and this one.
    click(1, Qt::NoModifier);
    // A plain click on row 1 sets the anchor, so Shift on row 3 selects 1, 2 and 3.
    click(3, Qt::ShiftModifier);
    QCOMPARE(files->SelectedIndexes(), (QList<int>{1, 2, 3}));
    // Ctrl+A selects every file.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A must select as many files as the list holds.
    QCOMPARE(files->SelectedIndexes().size(), files->ListCount());
    // Clears the modified mark. modifiedListAsksBeforeDiscarding shows that a modified list raises
    // a save question when the window is closed.
    w->printList()->setModified(false);
}

// Checks where drops on the print list land, what they keep and what ends up selected.
void TestAlbumPrinter::dropsLandBetweenRows()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    PrintListBox *list = w->printListBox();
    // An index of -1 appends, which the check below relies on: the rows start as p1, p2.
    w->printList()->insertFromFolder(-1, m_folder, {"p1.png", "p2.png"});
    // Just below the middle of the first row: the gap after it.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // One pixel below the centre of row 0. The test expects anything dropped here to go into the
    // gap after that row, at index 1.
    const QPoint afterFirst(first.center().x(), first.center().y() + 1);
    // Both events go to the viewport, where item views receive drops, and each must be accepted;
    // otherwise the helper fails and returns early.
    auto drop = [&](QMimeData *data) {
        QDragEnterEvent enter(afterFirst, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(afterFirst, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        QVERIFY(drop.isAccepted());
    };

    // Files dragged out of the file list, in its order.
    lvFile *files = w->fileList();
    // Rows 4 and 2 are picked in that order. The expected result puts file 2 before file 4, so the
    // drop follows the file list's order rather than the picking order.
    files->innerList()->selectionModel()->clearSelection();
    for (int row : {4, 2}) {
        files->innerList()->selectionModel()->select(files->innerList()->model()->index(row, 0),
                                                     QItemSelectionModel::Select |
                                                         QItemSelectionModel::Rows);
    }
    const QModelIndexList picked = files->innerList()->selectionModel()->selectedIndexes();
    // mimeData returns a new object that the caller owns. The unique_ptr frees it when the test
    // returns.
    std::unique_ptr<QMimeData> fromFiles(files->innerList()->model()->mimeData(picked));
    drop(fromFiles.get());
    // p1, then the two dropped files, then p2: the drop went between the first and second rows.
    const QStringList afterFileDrop{m_folder + "p1.png", m_folder + files->List(2),
                                    m_folder + files->List(4), m_folder + "p2.png"};
    QCOMPARE(Rows(list), afterFileDrop);
    QCOMPARE(DocRows(w->document()), afterFileDrop);
    // What landed is selected.
    QCOMPARE(list->selectedRows(), (QList<int>{1, 2}));

    // From the desktop: only the pictures are taken.
    QMimeData fromDesktop;
    // One text file and one picture. Only p5.png is expected to arrive, again at index 1, and the
    // text file is dropped without a message.
    fromDesktop.setUrls(
        {QUrl::fromLocalFile(m_folder + "notes.txt"), QUrl::fromLocalFile(m_folder + "p5.png")});
    drop(&fromDesktop);
    QCOMPARE(Rows(list).at(1), m_folder + "p5.png");
    // Four rows plus the one picture make five; the text file added nothing.
    QCOMPARE(w->selectedFilesText(), QStringLiteral("Selected Files: 5"));
    w->printList()->setModified(false);
}

// Covers Delete, both Insert Blank commands and the undo stack, which opening a document clears.
void TestAlbumPrinter::deleteInsertBlankUndoRedo()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    PrintListBox *list = w->printListBox();
    const QStringList start{m_folder + "p1.png", m_folder + "p2.png", m_folder + "p3.png",
                            m_folder + "p4.png", m_folder + "p5.png"};
    // Appends all five pictures, so the start list is p1 to p5.
    w->printList()->insertFromFolder(-1, m_folder, m_pictures);
    const AlbumPrinterMenus &m = w->menus();

    // The Edit menu stands right after File.
    const QList<QAction *> bar = w->menuBar()->actions();
    // The menu bar's first two entries must be the File and Edit menus, in that order.
    QCOMPARE(bar.at(0)->menu()->objectName(), QStringLiteral("mnuFile"));
    QCOMPARE(bar.at(1)->menu()->objectName(), QStringLiteral("mnuEdit"));
    QCOMPARE(bar.at(1)->text(), QStringLiteral("&Edit"));
    QCOMPARE(m.undo->text(), QStringLiteral("&Undo"));
    QCOMPARE(m.redo->text(), QStringLiteral("&Redo"));

    // Delete with rows 1 and 3 selected.
    list->setCurrentRow(1);
    list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    const QStringList deleted{start.at(0), start.at(2), start.at(4)};
    QCOMPARE(Rows(list), deleted);
    QCOMPARE(DocRows(w->document()), deleted);
    // The row that took the first removed row's place.
    QCOMPARE(list->selectedRows(), QList<int>{1});

    // Delete in the file list leaves the print list alone.
    w->fileList()->innerList()->setFocus();
    QTest::keyClick(w->fileList()->innerList(), Qt::Key_Delete);
    QCOMPARE(Rows(list), deleted);

    // Insert Blank goes after the selected row, from the pop-up and the menu.
    m.listInsertBlank->trigger();
    QStringList blanked = deleted;
    blanked.insert(2, PrintListModel::BlankRow);
    QCOMPARE(Rows(list), blanked);
    QCOMPARE(list->selectedRows(), QList<int>{2});
    QCOMPARE(w->document().Item(3)->Style(), PhotoItem::Blank);
    // With no current row, the menu's Insert Blank appends at the end instead.
    list->setCurrentRow(-1);
    m.insertBlank->trigger();
    QCOMPARE(Rows(list).last(), PrintListModel::BlankRow);

    // Ctrl+Z three times undoes blank, blank, delete; Ctrl+Shift+Z redoes.
    for (int i = 0; i < 3; ++i)
        QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(Rows(list), start);
    QCOMPARE(DocRows(w->document()), start);
    QCOMPARE(w->selectedFilesText(), QStringLiteral("Selected Files: 5"));
    QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(Rows(list), deleted);
    // After one redo both directions still have steps: the delete can be undone and the two blanks
    // can be redone.
    QVERIFY(m.undo->isEnabled());
    QVERIFY(m.redo->isEnabled());

    // Opening a document forgets every step.
    const QString file = m_dir.filePath("edits.kvd");
    // The list is saved and marked unchanged so that OpenFile asks no save question. After the
    // open, neither undo nor redo is available.
    QVERIFY(DocFile::SaveDOCFile(w->document(), file));
    w->printList()->setModified(false);
    QVERIFY(w->OpenFile(file));
    QVERIFY(!m.undo->isEnabled());
    QVERIFY(!m.redo->isEnabled());
}

// Applying a template and undoing it must leave the document byte-for-byte as it was saved
// beforehand. The stored default layout must also go back.
void TestAlbumPrinter::templateLoadIsUndone()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    w->printList()->insertFromFolder(-1, m_folder, m_pictures);
    Doc &doc = w->document();
    const QString file = m_dir.filePath("before-template.kvd");
    QVERIFY(DocFile::SaveDOCFile(doc, file));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file's bytes are the reference that the file written after the undo must match.
    const QByteArray before = saved.readAll();

    // A template with its own spacing and rotation, applied from the toolbar menu.
    const auto removeTemplate =
        qScopeGuard([] { LayoutStore::DeleteTemplate(QStringLiteral("Rotated")); });
    {
        // The template starts from the stored default layout and changes only horizontal spacing
        // and the default rotation.
        Doc layout;
        LayoutStore::GetSetting(layout);
        layout.DocSetting().setSpacingX(0.75f);
        layout.DefaultPhoto().setRotate(ItemRotation::FromStored(90));
        LayoutStore::SaveTemplate(layout, QStringLiteral("Rotated"));
    }
    QMenu *templates = w->menus().templatesMenu;
    // Emitting aboutToShow fills the menu as opening it would, so the template's entry exists only
    // after this.
    emit templates->aboutToShow();
    QAction *entry = nullptr;
    for (QAction *a : templates->actions())
        if (a->text() == QStringLiteral("Rotated"))
            entry = a;
    // QFAIL ends the test here, so entry is never null below.
    if (!entry)
        QFAIL("no \"Rotated\" entry among the templates");
    entry->trigger();
    QCOMPARE(doc.DefaultPhoto().Rotate().ToStored(), 90);

    // Undo must also restore the stored default layout. A fresh Doc read from the store has the
    // document's rotation again, which is not 90.
    w->menus().undo->trigger();
    const QString again = m_dir.filePath("after-undo.kvd");
    QVERIFY(DocFile::SaveDOCFile(doc, again));
    QFile undone(again);
    QVERIFY(undone.open(QIODevice::ReadOnly));
    QCOMPARE(undone.readAll(), before);
    // The stored default layout went back with it.
    Doc fresh;
    LayoutStore::GetSetting(fresh);
    QCOMPARE(fresh.DefaultPhoto().Rotate(), doc.DefaultPhoto().Rotate());
    QVERIFY(fresh.DefaultPhoto().Rotate().ToStored() != 90);
    w->printList()->setModified(false);
}

// Under a real display (KELVORA_SCREENSHOT_DIR set) the screen is saved with
// the Edit menu open over several selected files, to be looked at.
void TestAlbumPrinter::editMenuScreenshot()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    w->printList()->insertFromFolder(-1, m_folder, {"p1.png", "p2.png"});
    w->printList()->insertBlank(1);
    lvFile *files = w->fileList();
    QItemSelectionModel *picked = files->innerList()->selectionModel();
    for (int row : {0, 2, 3})
        picked->select(files->innerList()->model()->index(row, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(files->SelectedIndexes(), (QList<int>{0, 2, 3}));
    QMenu *edit = w->menus().editMenu;
    // Making the menu's action active on the bar opens the menu, and QTRY_VERIFY waits until it is
    // shown.
    w->menuBar()->setActiveAction(edit->menuAction());
    QTRY_VERIFY(edit->isVisible());
    const QString out = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        // The display draws what the window painted, not what it was told.
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        w->repaint();
        edit->repaint();
        QCoreApplication::processEvents();
        const QPixmap screen = w->screen()->grabWindow(0);
        QVERIFY(screen.save(out + QStringLiteral("/albumprinter-edit.png")));
    }
    // Closes the menu so it does not stay open over the next test's windows.
    edit->close();
    w->printList()->setModified(false);
}

// One picture is added through the document. The layout commands and the wizard's toolbar button
// must then be enabled, and the layout dialog must reach that item.
void TestAlbumPrinter::layoutDialogReachesTheList()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    Doc &doc = w->DC().aDoc();
    doc.Add(m_pictures.first(), m_folder);
    const AlbumPrinterMenus &m = w->menus();
    for (QAction *command : {m.layout, m.loadSaveLayout, m.layoutWizard})
        QVERIFY(command->isEnabled());
    QVERIFY(ToolbarButton(w, m.layoutWizard)->isEnabled());

    // The handler is set up before the command, since the test expects the dialog to be finished
    // with by the time trigger() returns. It sets the picture width to 1.5 and presses OK.
    WhenModalOf<QDialog>([](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("frmLayout"));
        auto *width = dialog->findChild<QLineEdit *>(QStringLiteral("txtPictureSizeX"));
        width->setText(QStringLiteral("1.5"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    m.layout->trigger();
    // The new width reaches both the default photo and the existing first item (items count from
    // 1).
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), 1.5f);
    QCOMPARE(doc.Item(1)->PrintWidth(), 1.5f);

    // A template saved meanwhile is offered by the drop-down at once.
    LayoutStore::SaveTemplate(doc, QStringLiteral("Small"));
    emit m.templatesMenu->aboutToShow();
    QCOMPARE(m.templatesMenu->actions().size(), 1);
    QCOMPARE(m.templatesMenu->actions().first()->text(), QStringLiteral("Small"));
    LayoutStore::DeleteTemplate(QStringLiteral("Small"));

    // The document file holds the layout, so the list counts as changed.
    QVERIFY(w->printList()->isModified());
    // Answering No discards the change, so the window closes and closeWindow sees it destroyed.
    WhenModalOf<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    closeWindow(w);
}

// Works through the toolbar's add, remove and move buttons and checks the view, the document and
// the count text after each step.
void TestAlbumPrinter::printListEditing()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    // Before any rows exist the text has a space before the colon and no count.
    QCOMPARE(w->selectedFilesText(), QStringLiteral("Selected Files :"));
    chooseFolder(w, m_folder);
    // Five pictures on disk; notes.txt is not counted.
    QCOMPARE(w->filesOnDiskText(), QStringLiteral("Files on Disk : 5"));
    // A new folder selects its first file.
    QCOMPARE(w->fileList()->ListIndex(), 0);
    const QString first = w->fileList()->List(0);

    PrintListBox *list = w->printListBox();
    Doc &doc = w->document();
    // Each check compares the view's rows, the document's rows and the count text together.
    auto check = [&](const QStringList &rows) {
        QCOMPARE(Rows(list), rows);
        QCOMPARE(DocRows(doc), rows);
        QCOMPARE(w->selectedFilesText(), QStringLiteral("Selected Files: %1").arg(rows.size()));
    };

    // Add takes the current file, which is index 0 after choosing the folder. The new item keeps
    // the folder as its FilePath.
    QTest::mouseClick(w->findChild<QToolButton *>("cmdAdd"), Qt::LeftButton);
    check({m_folder + first});
    QCOMPARE(doc.Item(1)->FilePath(), m_folder);

    // Add All appends the whole folder after the first row, so that file appears twice: duplicates
    // are kept.
    QTest::mouseClick(w->findChild<QToolButton *>("cmdAddAll"), Qt::LeftButton);
    QStringList all;
    for (int i = 0; i < w->fileList()->ListCount(); ++i)
        all.append(m_folder + w->fileList()->List(i));
    check(QStringList{m_folder + first} + all);

    QTest::mouseClick(w->findChild<QToolButton *>("cmdAddBlank"), Qt::LeftButton);
    check(QStringList{m_folder + first} + all + QStringList{PrintListModel::BlankRow});
    // Item(Count()) is the last item because items count from 1.
    QCOMPARE(doc.Item(doc.Count())->Style(), PhotoItem::Blank);

    QTest::mouseClick(w->findChild<QToolButton *>("cmdRemoveAll"), Qt::LeftButton);
    check({});

    // Five rows: Up on the fourth, Down on the last.
    w->AddAll();
    check(all);
    list->setCurrentRow(3);
    QTest::mouseClick(w->findChild<QToolButton *>("cmdUp"), Qt::LeftButton);
    QStringList moved = all;
    moved.swapItemsAt(2, 3);
    check(moved);
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(list->selectedRow(), 2);

    // Down on the last row, 4, leaves the rows and the current row as they were.
    list->setCurrentRow(4);
    QTest::mouseClick(w->findChild<QToolButton *>("cmdDown"), Qt::LeftButton);
    check(moved);
    QCOMPARE(list->currentRow(), 4);

    // Up on the first row likewise changes nothing.
    list->setCurrentRow(0);
    QTest::mouseClick(w->findChild<QToolButton *>("cmdUp"), Qt::LeftButton);
    check(moved);

    // Remove without a selection changes nothing but the count text.
    list->clearSelection();
    list->setCurrentRow(-1);
    QTest::mouseClick(w->findChild<QToolButton *>("cmdRemove"), Qt::LeftButton);
    check(moved);

    // Removing row 1 moves the next row into index 1. It becomes selected and the list's tooltip
    // shows its full path.
    list->setCurrentRow(1);
    QTest::mouseClick(w->findChild<QToolButton *>("cmdRemove"), Qt::LeftButton);
    moved.removeAt(1);
    check(moved);
    // The row that took its place is selected.
    QCOMPARE(list->selectedRow(), 1);
    QCOMPARE(list->toolTip(), moved.at(1));

    w->RemoveAll();
    check({});
    // Item Setting on an empty list does nothing.
    w->ItemSetting();

    // Two pictures and a text file dropped: the pictures, in their order.
    Drop(list, {m_folder + "p3.png", m_folder + "notes.txt", m_folder + "p1.png"});
    check({m_folder + "p3.png", m_folder + "p1.png"});
    // FileName gives the name without its extension, here "p1", while FilePath keeps the folder.
    QCOMPARE(doc.Item(2)->FileName(), QStringLiteral("p1"));
    QCOMPARE(doc.Item(2)->FilePath(), m_folder);

    // A drop of only a folder is refused at drag-over time.
    QMimeData folderOnly;
    folderOnly.setUrls({QUrl::fromLocalFile(m_dir.path())});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &folderOnly, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    QVERIFY(!enter.isAccepted());

    // Pictures appended by other windows.
    auto *commands = dynamic_cast<AlbumPrinterCommands *>(w);
    QVERIFY(commands);
    commands->AppendPicture(m_folder, "p5.png");
    check({m_folder + "p3.png", m_folder + "p1.png", m_folder + "p5.png"});
}

// Saves a six-row list through Save As, empties it, and reopens the file through Open.
void TestAlbumPrinter::saveAndOpen()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    w->AddAll();
    w->AddBlank();
    w->printListBox()->setCurrentRow(0);
    // Down on row 0 swaps the first two rows, so the saved order differs from the folder's order.
    w->Down();
    const QStringList rows = Rows(w->printListBox());
    QCOMPARE(rows.size(), 6);

    // The path is given without an extension; the check below expects ".kvd" to have been added.
    const QString file = m_dir.path() + QStringLiteral("/album");
    WhenModal([file](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Document File"));
        ChooseInDialog(dialog, file);
        static_cast<QDialog *>(dialog)->accept();
    });
    w->menus().saveAs->trigger();
    // The default extension was added.
    QVERIFY(QFileInfo::exists(file + ".kvd"));

    // Emptying the list leaves it modified, so Open first asks whether to save.
    w->RemoveAll();
    QVERIFY(Rows(w->printListBox()).isEmpty());

    // The emptied list is not kept.
    WhenModalOf<QMessageBox>([file](QMessageBox *box) {
        WhenModal([file](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Load Document File"));
            ChooseInDialog(dialog, file + ".kvd");
            static_cast<QDialog *>(dialog)->accept();
        });
        box->button(QMessageBox::No)->click();
    });
    w->menus().open->trigger();
    // The reopened rows keep the swapped order, and the blank row is the sixth item.
    QCOMPARE(Rows(w->printListBox()), rows);
    QCOMPARE(DocRows(w->document()), rows);
    QCOMPARE(w->selectedFilesText(), QStringLiteral("Selected Files: 6"));
    QCOMPARE(w->document().Item(6)->Style(), PhotoItem::Blank);

    // A file that is not a document is refused and the rows stay.
    QString message;
    WhenModal([&message](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        message = box->text();
        box->accept();
    });
    QVERIFY(!w->OpenFile(m_folder + "notes.txt"));
    QCOMPARE(message, QStringLiteral("File type error!"));
    QCOMPARE(Rows(w->printListBox()), rows);
}

// Whichever modal Open raises first is rejected. The rows and the document must stay as they were.
void TestAlbumPrinter::cancelledOpenKeepsRows()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    w->AddAll();
    const QStringList rows = Rows(w->printListBox());
    WhenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    w->Open();
    QCOMPARE(Rows(w->printListBox()), rows);
    QCOMPARE(DocRows(w->document()), rows);
}

// Save with no file asks like Save As. Once the document has a file, Save writes to it without
// asking, and a failed open must not change which file that is.
void TestAlbumPrinter::saveWritesTheCurrentFile()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    // Keyboard shortcuts are sent to this window, so it has to be the active one first.
    QVERIFY(QTest::qWaitForWindowActive(w));
    chooseFolder(w, m_folder);
    w->AddAll();

    // Without a file, Save asks for one like Save As.
    const QString file = m_dir.path() + QStringLiteral("/current.kvd");
    bool asked = false;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Document File"));
        asked = true;
        ChooseInDialog(dialog, file);
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY(asked);
    QVERIFY(QFileInfo::exists(file));

    // Saving to a known file asks nothing: a dialog is caught and closed.
    QStringList unexpected;
    // A zero-delay timer is queued before save runs. If save opens a modal dialog, the timer fires
    // inside that dialog's event loop, records the dialog's title and rejects it; otherwise it
    // fires after save returns. The QTRY_VERIFY waits until the timer has looked.
    auto saveWithoutAsking = [&](const std::function<void()> &save) {
        bool looked = false;
        QTimer::singleShot(0, [&] {
            looked = true;
            if (QWidget *modal = QApplication::activeModalWidget()) {
                unexpected.append(modal->windowTitle());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
        });
        save();
        QTRY_VERIFY(looked);
    };
    // The rows a document file holds, read back through the window.
    auto reopen = [&](const QString &path) {
        w->RemoveAll();
        w->printList()->setModified(false); // discarded on purpose: no save question
        if (!w->OpenFile(path))
            return QStringList{QStringLiteral("cannot open ") + path};
        return Rows(w->printListBox());
    };

    // Later saves go to that file without asking.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->AddBlank();
    const QStringList saved = Rows(w->printListBox());
    saveWithoutAsking([w] { QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_S)); });
    QCOMPARE(reopen(file), saved);

    // A document opened from elsewhere is saved back there.
    const QString other = m_dir.path() + QStringLiteral("/other.kvd");
    // A copy of the current file is opened and shortened. Save must write to the copy and leave
    // the first file holding the earlier six rows.
    QVERIFY(QFile::copy(file, other));
    reopen(other);
    w->printListBox()->setCurrentRow(0);
    w->Remove();
    const QStringList shorter = Rows(w->printListBox());
    saveWithoutAsking([w] { w->menus().save->trigger(); });
    QCOMPARE(reopen(other), shorter);
    QCOMPARE(reopen(file), saved);

    // A failed open keeps the file the document came from (the last one
    // reopened above).
    QMessageBox *refusal = nullptr;
    // The refused open's message box is recorded and accepted. Since the last successful reopen
    // above was of `file`, the following Save must write there and leave `other` with its shorter
    // rows.
    WhenModalOf<QMessageBox>([&refusal](QMessageBox *box) {
        refusal = box;
        box->accept();
    });
    QVERIFY(!w->OpenFile(m_folder + "notes.txt"));
    QVERIFY(refusal);
    w->AddBlank();
    const QStringList longer = Rows(w->printListBox());
    saveWithoutAsking([w] { w->Save(); });
    QCOMPARE(reopen(other), shorter);
    QCOMPARE(reopen(file), longer);
    // No save in this test may have shown a dialog of any kind.
    QCOMPARE(unexpected, QStringList());
}

// Each row gives a shortcut, the object name of the action it must trigger, and whether a dialog
// is expected.
void TestAlbumPrinter::fileShortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("asks");
    QTest::newRow("open") << QKeySequence(Qt::CTRL | Qt::Key_O) << "mnuOpen" << true;
    QTest::newRow("print") << QKeySequence(Qt::CTRL | Qt::Key_P) << "mnuPrint" << false;
    QTest::newRow("preview") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P) << "mnuPreview"
                             << false;
}

// The spy counts triggers of the action found by its object name. Exactly one trigger proves the
// shortcut reached that action.
void TestAlbumPrinter::fileShortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, action);
    QFETCH(bool, asks);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *command = w->findChild<QAction *>(action);
    QVERIFY(command);
    QSignalSpy triggered(command, &QAction::triggered);
    QString dialog;
    if (asks)
        WhenModal([&dialog](QWidget *modal) { dialog = modal->windowTitle(); });
    // The empty print list makes Print and Preview return at once.
    QTest::keySequence(w, keys);
    QCOMPARE(triggered.count(), 1);
    if (asks)
        QCOMPARE(dialog, QStringLiteral("Load Document File"));
}

// Covers an unreadable file and a very wide picture in the file preview, then the print list
// preview on an error row and on a blank row.
void TestAlbumPrinter::previews()
{
    // A damaged picture and a very wide one.
    QFile damaged(m_folder + "damaged.jpg");
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The file's bytes do not form a readable picture, which showsError confirms below.
    damaged.write("\xff\xd8\xff\xe0 not really a jpeg");
    damaged.close();
    WritePicture(m_folder + "wide.png", QSize(4000, 10), Qt::black);

    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    PicturePreview *files = w->filePreview();
    // The preview of the folder's first file must have finished loading before the selection
    // changes.
    QTRY_VERIFY(!files->isLoading());

    lvFile *lv = w->fileList();
    // Selects a file by name. If the name is not listed, QFAIL records it and returns from the
    // lambda only.
    auto select = [&](const QString &name) {
        for (int i = 0; i < lv->ListCount(); ++i) {
            if (lv->List(i) == name) {
                lv->setListIndex(i);
                return;
            }
        }
        QFAIL(qPrintable(name));
    };
    select("damaged.jpg");
    QTRY_VERIFY(!files->isLoading());
    QVERIFY(files->showsError());
    // A damaged file shows an error with the ratio 73/80 that the test expects, and its name as
    // the tooltip.
    QCOMPARE(files->ratio(), 73.0 / 80.0);
    QCOMPARE(files->toolTip(), QStringLiteral("damaged.jpg"));

    select("wide.png");
    QTRY_VERIFY(!files->isLoading());
    QVERIFY(!files->showsError());
    // 4000 pixels wide by 10 high gives a ratio of 4000 / 10 = 400.
    QCOMPARE(files->ratio(), 400.0);
    // A band across the whole width, at least one pixel high, centred.
    const QImage shown = files->backing();
    const int middle = shown.height() / 2;
    QCOMPARE(QColor(shown.pixel(1, middle)), QColor(Qt::black));
    QCOMPARE(QColor(shown.pixel(shown.width() - 2, middle)), QColor(Qt::black));
    QVERIFY(QColor(shown.pixel(shown.width() / 2, 2)) != QColor(Qt::black));

    // The damaged file can still be added; a blank row clears the preview.
    w->Add();
    select("damaged.jpg");
    w->Add();
    w->AddBlank();
    PrintListBox *list = w->printListBox();
    PicturePreview *rowPreview = w->listPreview();
    list->setCurrentRow(1);
    QTRY_VERIFY(!rowPreview->isLoading());
    QVERIFY(rowPreview->showsError());
    QCOMPARE(list->toolTip(), m_folder + "damaged.jpg");
    list->setCurrentRow(2);
    // A blank row has no picture: the ratio drops to 0 and the tooltip is the blank row's text.
    QCOMPARE(rowPreview->ratio(), 0.0);
    QCOMPARE(list->toolTip(), PrintListModel::BlankRow);

    // Removing both files keeps the folder at five pictures for later tests.
    QFile::remove(m_folder + "damaged.jpg");
    QFile::remove(m_folder + "wide.png");
}

// The print list preview follows the selection as rows are removed, and the file preview empties
// for a folder without pictures.
void TestAlbumPrinter::previewsFollowTheLists()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    w->AddAll();
    PrintListBox *list = w->printListBox();
    PicturePreview *rowPreview = w->listPreview();
    const QStringList rows = Rows(list);
    list->setCurrentRow(1);
    QTRY_VERIFY(!rowPreview->isLoading());
    QCOMPARE(rowPreview->toolTip(), rows.at(1));

    // The next row moves up into the selection and the preview.
    w->Remove();
    QCOMPARE(list->selectedRow(), 1);
    QCOMPARE(rowPreview->toolTip(), rows.at(2));
    QTRY_VERIFY(!rowPreview->isLoading());
    QVERIFY(rowPreview->ratio() > 0);

    // Without a row below, the row above.
    list->setCurrentRow(3);
    w->Remove();
    QCOMPARE(list->selectedRow(), 2);
    QCOMPARE(rowPreview->toolTip(), rows.at(3));

    // An empty list leaves the preview with ratio 0, not loading, and both tooltips empty.
    w->RemoveAll();
    QCOMPARE(rowPreview->ratio(), 0.0);
    QVERIFY(!rowPreview->isLoading());
    QVERIFY(rowPreview->toolTip().isEmpty());
    QVERIFY(list->toolTip().isEmpty());

    // A folder without pictures leaves no picture in the file preview.
    PicturePreview *files = w->filePreview();
    QTRY_VERIFY(!files->isLoading());
    QVERIFY(files->ratio() > 0);
    // An empty folder lists nothing. The file preview then drops its earlier picture instead of
    // keeping it.
    const QString empty = m_dir.path() + QStringLiteral("/empty/");
    QVERIFY(QDir().mkpath(empty));
    chooseFolder(w, empty);
    QCOMPARE(w->fileList()->ListCount(), 0);
    QCOMPARE(files->ratio(), 0.0);
    QVERIFY(!files->isLoading());
    QVERIFY(files->toolTip().isEmpty());
}

// The saved file holds five rows and the list has a sixth when asked. Yes saves six; No and Cancel
// leave five. Cancel also stops the command.
void TestAlbumPrinter::modifiedListAsksBeforeDiscarding_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<int>("savedRows");

    const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
    // The saved file holds 5 rows; the list has one more when asked.
    QTest::newRow("open, yes") << "open" << yes << true << 6;
    QTest::newRow("open, no") << "open" << no << true << 5;
    QTest::newRow("open, cancel") << "open" << cancel << false << 5;
    QTest::newRow("close, yes") << "close" << yes << true << 6;
    QTest::newRow("close, cancel") << "close" << cancel << false << 5;
    QTest::newRow("exit, no") << "exit" << no << true << 5;
    QTest::newRow("exit, cancel") << "exit" << cancel << false << 5;
}

// Each row changes a saved list, then opens, closes or exits and answers the save question. The
// test checks whether the command went on and what the file holds afterwards.
void TestAlbumPrinter::modifiedListAsksBeforeDiscarding()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(int, savedRows);

    // A one-row document for the open command to load instead.
    const QString other = m_dir.path() + QStringLiteral("/other.kvd");
    {
        Doc doc;
        doc.Add("p1.png", m_folder);
        QVERIFY(DocFile::SaveDOCFile(doc, other));
    }
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    QPointer<frmAlbumPrinter> watch(w);
    chooseFolder(w, m_folder);
    w->AddAll();
    const QString file = m_dir.path() + QStringLiteral("/asked.kvd");
    // Removing any earlier file makes the existence check below prove that this Save As wrote it.
    QFile::remove(file);
    WhenModal([file](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        ChooseInDialog(dialog, file);
        static_cast<QDialog *>(dialog)->accept();
    });
    // Save As writes the five rows. The blank added next makes the list modified, with six rows.
    w->SaveAs();
    QVERIFY(QFileInfo::exists(file));
    w->AddBlank();
    const QStringList rows = Rows(w->printListBox());

    bool asked = false;
    // Checks the question's text, title, icon and three buttons, then clicks the button for the
    // row's answer. The int is cast back to a standard button.
    WhenModalOf<QMessageBox>([&](QMessageBox *box) {
        asked = true;
        QCOMPARE(box->text(), QStringLiteral("Save changes to the print list?"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Kelvora"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    bool done = false;
    // Exit returns nothing, so for that command `done` stays false and only whether the window was
    // destroyed is checked.
    if (command == QLatin1String("open"))
        done = w->OpenFile(other); // as a forwarded /OpenAlbumPrinterList does
    else if (command == QLatin1String("close"))
        done = w->close();
    else
        w->Exit();
    QVERIFY(asked);

    // An open that goes on replaces the rows with the other file's single row; a cancelled one
    // keeps the six rows.
    if (command == QLatin1String("open")) {
        QCOMPARE(done, goesOn);
        QCOMPARE(Rows(w->printListBox()), goesOn ? QStringList{m_folder + "p1.png"} : rows);
    } else if (goesOn) {
        QTRY_VERIFY(watch.isNull());
    } else {
        QVERIFY(!done);
        QVERIFY(!watch.isNull());
        QVERIFY(w->isVisible());
        QCOMPARE(Rows(w->printListBox()), rows);
    }
    // The file on disk shows whether Yes saved the sixth row.
    Doc saved;
    QVERIFY(DocFile::LoadDOCFile(saved, file));
    QCOMPARE(saved.Count(), savedRows);
}

// Opening over a fresh list, reopening an unchanged list and closing it must raise no save
// question.
void TestAlbumPrinter::unmodifiedListAsksNothing()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    const QString file = m_dir.path() + QStringLiteral("/kept.kvd");
    {
        Doc doc;
        doc.Add("p2.png", m_folder);
        QVERIFY(DocFile::SaveDOCFile(doc, file));
    }
    // A new list and a list just opened are unchanged.
    QVERIFY(w->OpenFile(file));
    // A question would be up at the watch's first look; without one the
    // watch ends there.
    auto asked = std::make_shared<bool>(false);
    // The flag is shared, so the handler still holds valid storage whenever it runs. The handler
    // rejects any question it sees.
    WhenModalOf<QMessageBox>(
        [asked](QMessageBox *box) {
            *asked = true;
            box->reject();
        },
        0);
    QVERIFY(w->OpenFile(file));
    QPointer<frmAlbumPrinter> watch(w);
    QVERIFY(w->close());
    QTRY_VERIFY(watch.isNull());
    QVERIFY(!*asked);
}

// The slide show command and its toolbar button must be off as soon as the window opens, without
// any menu having been shown.
void TestAlbumPrinter::commandStatesBeforeAnyMenu()
{
    // No slide show is registered here: its commands are off from the start.
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    QWidget *button = ToolbarButton(w, w->menus().slideShowShow);
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    QVERIFY(!w->menus().slideShowShow->isEnabled());
}

// Each row gives an action's object name and the tooltip its toolbar button must carry.
void TestAlbumPrinter::toolbarSharesMenuCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tip");
    QTest::newRow("open") << "mnuOpen"
                          << "Open File";
    QTest::newRow("save as") << "mnuSaveAs"
                             << "Save File As";
    QTest::newRow("preview") << "mnuPreview"
                             << "Preview";
    QTest::newRow("print") << "mnuPrint"
                           << "Print";
    QTest::newRow("album viewer") << "mnuAlbumViewer"
                                  << "Album Viewer";
    QTest::newRow("slide show") << "mnuSlideShowShow"
                                << "Slide Show";
    QTest::newRow("load/save layout") << "mnuLoadSaveLayout"
                                      << "Load / Save Layout";
    QTest::newRow("layout wizard") << "mnuLayoutWizard"
                                   << "Layout Wizard";
    QTest::newRow("help") << "mnuContent"
                          << "Help";
}

// The button must carry the expected tooltip, the action must show no icon in the menu, and
// turning the action off and on must do the same to the button.
void TestAlbumPrinter::toolbarSharesMenuCommands()
{
    // A button and its menu entry are one command: whatever turns the
    // entry off turns the button off too.
    QFETCH(QString, command);
    QFETCH(QString, tip);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    auto *action = w->findChild<QAction *>(command);
    QVERIFY(action);
    QToolButton *button = ToolbarButton(w, action);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), tip);
    QVERIFY(!action->isIconVisibleInMenu());
    for (bool enabled : {false, true}) {
        action->setEnabled(enabled);
        QCOMPARE(button->isEnabled(), enabled);
    }
}

// Which file View opens depends on which list has focus. Each view creates its own recording
// viewer.
void TestAlbumPrinter::viewFile()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    // AddBlank then Add gives a blank row 0 and the folder's first file as row 1.
    w->AddBlank();
    w->Add();
    PrintListBox *list = w->printListBox();

    // On a blank row nothing opens.
    list->setCurrentRow(0);
    w->ViewListFile();
    QVERIFY(RecordingViewer::loaded.isEmpty());

    list->setCurrentRow(1);
    list->setFocus();
    // With the print list focused, the viewer gets row 1's full path.
    w->menus().tbImageViewer->trigger();
    QCOMPARE(RecordingViewer::loaded, QStringList{m_folder + w->fileList()->List(0)});

    // With the file list focused, the viewer gets the file list's current file, index 2, instead.
    w->fileList()->innerList()->setFocus();
    w->fileList()->setListIndex(2);
    w->menus().tbImageViewer->trigger();
    QCOMPARE(RecordingViewer::loaded.size(), 2);
    QCOMPARE(RecordingViewer::loaded.last(), m_folder + w->fileList()->List(2));
    // Every use opened a viewer of its own.
    int viewers = 0;
    for (QWidget *loaded : m_registry->loadedWindows())
        viewers += dynamic_cast<RecordingViewer *>(loaded) ? 1 : 0;
    QCOMPARE(viewers, 2);
}

// Menu and toolbar type filters change the file list's pattern and count, and unchecking every
// type disables the list.
void TestAlbumPrinter::fileTypeFilters()
{
    WritePicture(m_folder + "b.bmp", QSize(8, 8), Qt::red);
    WritePicture(m_folder + "j.jpg", QSize(8, 8), Qt::red);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    const AlbumPrinterMenus &m = w->menus();
    lvFile *lv = w->fileList();
    // Five PNGs plus the new bmp and jpg make seven; notes.txt still does not count.
    QCOMPARE(lv->ListCount(), 7);

    // Unchecking every type disables the list; one type enables it again.
    for (QAction *type : m.fileTypes) {
        if (type->isChecked())
            type->trigger();
    }
    QVERIFY(!lv->isEnabled());
    // With only the first type on, the pattern holds three extensions and matches b.bmp alone.
    m.fileTypes.at(0)->trigger(); // Windows Bitmap
    QVERIFY(lv->isEnabled());
    QCOMPARE(lv->Pattern(), QStringLiteral("*.bmp;*.dib;*.rle"));
    QVERIFY(listed(w));
    QCOMPARE(lv->ListCount(), 1);
    QCOMPARE(w->filesOnDiskText(), QStringLiteral("Files on Disk : 1"));

    // The toolbar's toggles build their own pattern.
    m.tbBitmap->trigger();
    m.tbGif->trigger();
    QCOMPARE(lv->Pattern(), QStringLiteral("*.jpg;*.jpeg;*.ico;*.cur"));
    QVERIFY(listed(w));
    QCOMPARE(lv->ListCount(), 1);
    m.tbJpeg->trigger();
    m.tbIcon->trigger();
    // Turning off the two remaining toolbar types leaves none, which disables the list.
    QVERIFY(!lv->isEnabled());

    // All File Types brings every picture back, seven in all.
    m.allFileTypes->trigger();
    QVERIFY(lv->isEnabled());
    QVERIFY(listed(w));
    QCOMPARE(lv->ListCount(), 7);

    QFile::remove(m_folder + "b.bmp");
    QFile::remove(m_folder + "j.jpg");
}

// Targets are twips from the pane's start. 500 ends at 2000, 3000 stays at 3000, and -1 drags to
// the pane's full extent and expects the far limit.
void TestAlbumPrinter::splitterDrag_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("target");   // twips from the pane's start; -1: far end
    QTest::addColumn<int>("expected"); // -1: the far limit
    QTest::newRow("left/right to 500") << true << 500 << 2000;
    QTest::newRow("left/right to 3000") << true << 3000 << 3000;
    QTest::newRow("left/right far right") << true << -1 << -1;
    QTest::newRow("up/down to 500") << false << 500 << 2000;
    QTest::newRow("up/down far down") << false << -1 << -1;
}

void TestAlbumPrinter::splitterDrag()
{
    QFETCH(bool, horizontal);
    QFETCH(int, target);
    QFETCH(int, expected);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    SplitRegion *region = horizontal ? w->leftRightSplitter() : w->upDownSplitter();
    // Converts between twips and pixels for this window's screen.
    const TwipScale twips = TwipScale::of(w);
    const int extent =
        horizontal ? twips.toTwipsX(region->width()) : twips.toTwipsY(region->height());
    // The far limit is the extent less fixed amounts. For a horizontal extent of 12000 twips it is
    // 12000 - 4500 - 60 = 7440.
    const int limit = horizontal ? extent - 4500 - 60 : extent - 2600 - 84;
    if (target < 0)
        target = extent;
    if (expected < 0)
        expected = limit;

    QWidget *handle = region->handle();
    const int start = region->position();
    // The drag distance is the target minus the current position, converted to pixels along the
    // splitter's axis.
    const int delta =
        horizontal ? twips.toPixelsX(target - start) : twips.toPixelsY(target - start);
    // Pressing the handle shows the drag bar. The move is sent directly with the left button held,
    // as during a drag, and the release hides the bar again.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(region->bar()->isVisible());
    QMouseEvent move(QEvent::MouseMove, horizontal ? QPointF(delta, 1) : QPointF(1, delta),
                     handle->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(!region->bar()->isVisible());
    // Pixel rounding in the conversions allows the final position to be off by up to 15 twips.
    QVERIFY(qAbs(region->position() - expected) <= 15);
    const QString key = horizontal ? "SplitterLeft" : "SplitterTop";
    // The position is stored under SplitterLeft or SplitterTop as soon as the drag ends.
    QCOMPARE(ReadIntSetting("AlbumPrinter", key, 0), region->position());

    // The next start puts the splitter back there.
    const int stored = region->position();
    closeWindow(w);
    frmAlbumPrinter *again = openWindow();
    QVERIFY(again);
    SplitRegion *same = horizontal ? again->leftRightSplitter() : again->upDownSplitter();
    QCOMPARE(same->position(), stored);
}

// Stored values are in twips. A width below 7100 becomes 7100 and a height below 5900 becomes
// 5900. A left edge before or beyond the screen becomes 0. With nothing stored, the window fills
// the screen from its top-left corner.
void TestAlbumPrinter::storedGeometry_data()
{
    QTest::addColumn<QVariantList>("stored"); // Left, Top, Width, Height; empty: none
    QTest::addColumn<QRect>("expected");      // in twips; -1 width/height: the screen's
    QTest::newRow("fresh start") << QVariantList{} << QRect(0, 0, -1, -1);
    QTest::newRow("narrow width") << QVariantList{300, 450, 6000, 7000}
                                  << QRect(300, 450, 7100, 7000);
    QTest::newRow("low height") << QVariantList{0, 0, 8000, 3000} << QRect(0, 0, 8000, 5900);
    QTest::newRow("left edge before screen")
        << QVariantList{-50, 150, 8000, 7000} << QRect(0, 150, 8000, 7000);
    QTest::newRow("left edge beyond screen")
        << QVariantList{999999, 150, 8000, 7000} << QRect(0, 150, 8000, 7000);
}

void TestAlbumPrinter::storedGeometry()
{
    QFETCH(QVariantList, stored);
    QFETCH(QRect, expected);
    // All six keys are removed so the splitters fall back to 2000. Only the first stored.size()
    // keys are written, in the order Left, Top, Width, Height.
    const QStringList keys{"Left", "Top", "Width", "Height", "SplitterLeft", "SplitterTop"};
    for (const QString &key : keys)
        RemoveSetting(AppName, "AlbumPrinter", key);
    for (int i = 0; i < stored.size(); ++i)
        WriteIntSetting("AlbumPrinter", keys.at(i), stored.at(i).toInt());

    // Loaded, not shown, through the registry. Its position is compared relative to its screen's
    // top-left corner.
    auto *w = qobject_cast<frmAlbumPrinter *>(m_registry->load(WindowName::AlbumPrinter));
    QVERIFY(w);
    const TwipScale twips = TwipScale::of(w);
    const QRect screen = w->screen()->geometry();
    // A -1 width in the row stands for the screen, so the expected size becomes the screen's size
    // in twips.
    if (expected.width() < 0)
        expected.setSize(QSize(twips.toTwipsX(screen.width()), twips.toTwipsY(screen.height())));
    QCOMPARE(w->pos() - screen.topLeft(),
             QPoint(twips.toPixelsX(expected.x()), twips.toPixelsY(expected.y())));
    QCOMPARE(w->size(),
             QSize(twips.toPixelsX(expected.width()), twips.toPixelsY(expected.height())));
    QCOMPARE(w->leftRightSplitter()->position(), 2000);
    QCOMPARE(w->upDownSplitter()->position(), 2000);
}

// Resizing below 6000 twips wide or 5000 high snaps back to 7100 by 5900, and the stored height
// follows the snapped size.
void TestAlbumPrinter::snapsWhenTooSmall()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    const TwipScale twips = TwipScale::of(w);
    w->resize(twips.toPixelsX(6000), twips.toPixelsY(8000));
    QTRY_COMPARE(w->width(), twips.toPixelsX(7100));
    w->resize(twips.toPixelsX(8000), twips.toPixelsY(5000));
    QTRY_COMPARE(w->height(), twips.toPixelsY(5900));
    QTRY_COMPARE(ReadIntSetting("AlbumPrinter", "Height", 0), twips.toTwipsY(w->height()));
}

// Starting wide with the splitters far out, shrinking to the smallest size pulls them in. A resize
// far below that then snaps back without moving them again.
void TestAlbumPrinter::snapKeepsSplitters()
{
    WriteIntSetting("AlbumPrinter", "Width", 14000);
    WriteIntSetting("AlbumPrinter", "Height", 10000);
    WriteIntSetting("AlbumPrinter", "SplitterLeft", 7440);
    WriteIntSetting("AlbumPrinter", "SplitterTop", 5000);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    const TwipScale twips = TwipScale::of(w);
    // The splitters as they fit the smallest window.
    w->resize(twips.toPixelsX(7100), twips.toPixelsY(5900));
    QTRY_COMPARE(ReadIntSetting("AlbumPrinter", "Width", 0), twips.toTwipsX(w->width()));
    const int left = w->leftRightSplitter()->position();
    const int top = w->upDownSplitter()->position();
    QVERIFY(left > 2000);

    // Far too small: the window snaps back, and the splitters with it.
    w->resize(twips.toPixelsX(300), twips.toPixelsY(300));
    QTRY_COMPARE(w->height(), twips.toPixelsY(5900));
    QCOMPARE(w->width(), twips.toPixelsX(7100));
    QCOMPARE(w->leftRightSplitter()->position(), left);
    QCOMPARE(w->upDownSplitter()->position(), top);
    QCOMPARE(ReadIntSetting("AlbumPrinter", "SplitterLeft", 0), left);
    QCOMPARE(ReadIntSetting("AlbumPrinter", "SplitterTop", 0), top);
}

void TestAlbumPrinter::scaleIsStored()
{
    // Triggering the two unit actions switches the document's print scale and their check marks.
    // Re-triggering the checked one keeps it checked, and a reopened window comes back with the
    // last unit.
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    w->menus().cm->trigger();
    QVERIFY(w->menus().cm->isChecked());
    QVERIFY(!w->menus().inch->isChecked());
    QCOMPARE(w->document().PrintScale(), Unit::Centimetre);
    w->menus().inch->trigger();
    QCOMPARE(w->document().PrintScale(), Unit::Inch);
    // Choosing the checked unit again keeps its check mark.
    w->menus().inch->trigger();
    QVERIFY(w->menus().inch->isChecked());
    QVERIFY(!w->menus().cm->isChecked());
    closeWindow(w);
    frmAlbumPrinter *again = openWindow();
    QVERIFY(again->menus().inch->isChecked());
    QCOMPARE(again->document().PrintScale(), Unit::Inch);
}

// Closing the window records "AlbumPrinter" as the Start setting and leaves only the adopted
// server window loaded.
void TestAlbumPrinter::closingKeepsProgramRunning()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    QPointer<frmAlbumPrinter> watch(w);
    WriteSetting(AppName, AppName, "Start", QString());
    QVERIFY(w->close());
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(ReadSetting(AppName, AppName, "Start"), QStringLiteral("AlbumPrinter"));
    // The server window is still loaded.
    QCOMPARE(m_registry->loadedCount(), 1);
}

// Double-clicking a row opens the item dialog. Toggling no-frame with "set as default" off changes
// only that item's frame; Set All as Default then restores it.
void TestAlbumPrinter::itemSettingChangesFrame()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    w->Add();
    PrintListBox *list = w->printListBox();
    // The first item's frame before the change; the test expects exactly its opposite afterwards.
    const bool framed = w->document().Item(1)->Frame();
    list->setCurrentRow(0);
    bool opened = false;
    WhenModal([&opened](QWidget *modal) {
        opened = true;
        auto *dialog = qobject_cast<QDialog *>(modal);
        QVERIFY(dialog);
        auto *asDefault = modal->findChild<QCheckBox *>("chkPhotoSetAsDefault");
        auto *none = modal->findChild<QCheckBox *>("chkNonFrame");
        QVERIFY(asDefault && none);
        // The item gets a look of its own.
        if (asDefault->isChecked())
            asDefault->click();
        none->click();
        dialog->accept();
    });
    // A click selects the row before the double-click opens its dialog.
    const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QVERIFY(opened);
    QCOMPARE(w->document().Item(1)->Frame(), !framed);
    // Changing an item's setting leaves the row text unchanged.
    QCOMPARE(Rows(list), QStringList{m_folder + w->fileList()->List(0)});

    // "Set All as Default" puts the default frame back.
    w->menus().setAllAsDefault->trigger();
    QCOMPARE(w->document().Item(1)->Frame(), framed);
}

// A plain name and one with "&", which a menu would otherwise take as an access-key marker.
void TestAlbumPrinter::layoutTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Small";
    // Shown as written, not with "&" taken for an access key.
    QTest::newRow("ampersand") << "Kids & Pets";
}

// A saved template with a print width of 1.25 is applied to the whole list and becomes the stored
// default. The template is deleted again at the end.
void TestAlbumPrinter::layoutTemplate()
{
    QFETCH(QString, name);
    {
        Doc layout;
        LayoutStore::GetSetting(layout);
        layout.DefaultPhoto().setPrintWidth(1.25f);
        LayoutStore::SaveTemplate(layout, name);
    }
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    w->AddAll();
    QMenu *templates = w->menus().templatesMenu;
    emit templates->aboutToShow();
    QCOMPARE(templates->actions().size(), 1);
    QAction *entry = templates->actions().constFirst();
    // A menu shows "&&" as one "&".
    QCOMPARE(entry->text(), QString(name).replace("&", "&&"));
    entry->trigger();
    for (const PhotoItem &item : w->document())
        QCOMPARE(item.PrintWidth(), 1.25f);
    // It is now the stored default layout.
    Doc fresh;
    LayoutStore::GetSetting(fresh);
    QCOMPARE(fresh.DefaultPhoto().PrintWidth(), 1.25f);
    LayoutStore::DeleteTemplate(name);
}

// The title shows the file name, or "Untitled", followed by an em dash and "Album Printer". A "*"
// follows the name while the list differs from its saved state.
void TestAlbumPrinter::titleNamesTheDocument()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    // What the title bar shows: "*" while the list differs from its file.
    const auto shown = [w] {
        return w->windowHandle()->title();
    };
    const QString dash = QStringLiteral(" \u2014 Album Printer");
    QCOMPARE(shown(), "Untitled" + dash);

    w->AddAll();
    QVERIFY(w->isWindowModified());
    QCOMPARE(shown(), "Untitled*" + dash);

    const QString first = m_dir.path() + QStringLiteral("/sommerfest.kvd");
    WhenModal([first](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        ChooseInDialog(dialog, first);
        static_cast<QDialog *>(dialog)->accept();
    });
    // After Save As the title shows only the file's name, without its folder.
    w->SaveAs();
    QCOMPARE(shown(), "sommerfest.kvd" + dash);

    // Emptied and rebuilt, the list still belongs to the same document.
    w->RemoveAll();
    QCOMPARE(shown(), "sommerfest.kvd*" + dash);
    w->AddBlank();
    w->Save();
    QCOMPARE(shown(), "sommerfest.kvd" + dash);
    Doc saved;
    QVERIFY(DocFile::LoadDOCFile(saved, first));
    QCOMPARE(saved.Count(), 1);

    // Undoing back to the saved list takes the mark away again.
    w->AddBlank();
    QCOMPARE(shown(), "sommerfest.kvd*" + dash);
    w->menus().undo->trigger();
    QCOMPARE(shown(), "sommerfest.kvd" + dash);

    // A file name containing "&" is shown exactly as written.
    const QString second = m_dir.path() + QStringLiteral("/kids & pets.kvd");
    w->AddAll();
    WhenModal([second](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        ChooseInDialog(dialog, second);
        static_cast<QDialog *>(dialog)->accept();
    });
    w->SaveAs();
    QCOMPARE(shown(), "kids & pets.kvd" + dash);

    // Opening the first file again restores its name and leaves the window unmodified.
    QVERIFY(w->OpenFile(first));
    QCOMPARE(shown(), "sommerfest.kvd" + dash);
    QVERIFY(!w->isWindowModified());
}

// Choosing a folder stores it as LastFolder. A new window opens on it, and the file list is filled
// there.
void TestAlbumPrinter::startsInTheLastFolder()
{
    RemoveSetting(AppName, AppName, QStringLiteral("LastFolder"));
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    QCOMPARE(ReadSetting(AppName, AppName, QStringLiteral("LastFolder"), QString()), m_folder);
    closeWindow(w);

    frmAlbumPrinter *again = openWindow();
    QVERIFY(again);
    QCOMPARE(again->folderList()->path(), m_folder);
    QCOMPARE(again->fileList()->Path(), m_folder);
    QVERIFY(listed(again));
    QCOMPARE(again->fileList()->ListCount(), m_pictures.size());
}

// Setting values that cannot be read are named in one information message parented to the window,
// which then goes on with defaults. A template's bad value is named the same way when it is
// applied.
void TestAlbumPrinter::unreadableLayoutValuesAreNamed()
{
    // The store outlives this test: later windows must not meet these values.
    const auto restore = qScopeGuard([] {
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter\\Doc"), QStringLiteral("SpacingX"));
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter\\DefaultPhoto"),
                      QStringLiteral("PrintWidth"));
        LayoutStore::DeleteTemplate(QStringLiteral("Odd"));
    });
    WriteSetting(AppName, QStringLiteral("AlbumPrinter\\Doc"), QStringLiteral("SpacingX"),
                 QStringLiteral("wide"));
    WriteSetting(AppName, QStringLiteral("AlbumPrinter\\DefaultPhoto"),
                 QStringLiteral("PrintWidth"), QStringLiteral("3,5,7"));
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QStringList titles;
    QList<QWidget *> parents;
    // Records each box's text, icon, title and the parent of its window, then accepts it.
    auto record = [&](QMessageBox *box) {
        texts << box->text();
        icons << box->icon();
        titles << box->windowTitle();
        parents << box->window()->parentWidget();
        box->accept();
    };
    // The watch is set before openWindow, so the message raised while the window comes up is
    // caught. The 10000 argument allows that long for it.
    WhenModalOf<QMessageBox>(record, 10000);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    // One message must name both keys by their full setting paths.
    QTRY_COMPARE(texts.size(), 1);
    QVERIFY2(texts[0].contains(QStringLiteral("AlbumPrinter\\Doc\\SpacingX")),
             qPrintable(texts[0]));
    QVERIFY(texts[0].contains(QStringLiteral("AlbumPrinter\\DefaultPhoto\\PrintWidth")));
    QCOMPARE(icons[0], QMessageBox::Information);
    QCOMPARE(titles[0], QStringLiteral("Kelvora"));
    QCOMPARE(parents[0], w);
    // The window goes on with the defaults.
    QCOMPARE(w->document().DocSetting().SpacingX(), 0.1f);
    QCOMPARE(w->document().DefaultPhoto().PrintWidth(), 3.0f);

    // A template with a bad value is applied and its key named too.
    WriteSetting(AppName, LayoutStore::TemplateIndex, QStringLiteral("Odd"), QString());
    WriteSetting(AppName, LayoutStore::TemplatePrefix(QStringLiteral("Odd")) + "\\Header",
                 QStringLiteral("FontBold"), QStringLiteral("perhaps"));
    WhenModalOf<QMessageBox>(record, 10000);
    QMenu *templates = w->menus().templatesMenu;
    emit templates->aboutToShow();
    templates->actions().constFirst()->trigger();
    // The message is handled while the trigger runs, so the count is checked at once.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[1].contains(QStringLiteral("Odd\\Header\\FontBold")), qPrintable(texts[1]));
    // Only the template's own bad key is named, not the SpacingX value still stored for the
    // window.
    QVERIFY(!texts[1].contains(QStringLiteral("SpacingX")));
}

void TestAlbumPrinter::slideShowTakesRows()
{
    RecordingSlideShow *show = nullptr;
    // The factory keeps a pointer to the window it creates, so the test can tell whether a show
    // happened.
    m_registry->registerWindow(WindowName::SlideShow, [&show] {
        show = new RecordingSlideShow;
        return show;
    });
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    // An empty print list shows nothing.
    w->menus().slideShowShow->trigger();
    QVERIFY(!show);
    chooseFolder(w, m_folder);
    w->Add();
    w->AddBlank();
    ToolbarButton(w, w->menus().slideShowShow)->click();
    QVERIFY(show);
    // The slide show gets every row, the blank one included, in list order and as the rows show
    // them.
    QCOMPARE(show->list, Rows(w->printListBox()));
    QVERIFY(show->isVisible());
}

// Each row gives the radio button to choose (empty cancels), whether to tick cutting marks, the
// expected orientation code and the expected cutting marks setting.
void TestAlbumPrinter::printerSetup_data()
{
    QTest::addColumn<QString>("choice"); // empty: cancel
    QTest::addColumn<bool>("marks");     // tick "Cutting marks"
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("expectedMarks");
    QTest::newRow("cancel") << QString() << true << 0 << false;
    QTest::newRow("landscape") << "optLandscape" << false << 1 << false;
    QTest::newRow("cutting marks") << "optPortrait" << true << 0 << true;
}

void TestAlbumPrinter::printerSetup()
{
    QFETCH(QString, choice);
    QFETCH(bool, marks);
    QFETCH(int, expected);
    QFETCH(bool, expectedMarks);
    // Removes the stored cutting marks setting even when a check fails early.
    const auto forget = qScopeGuard([] {
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("CuttingMarks"));
    });
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    // Starting from portrait lets the dialog's initial state be checked.
    w->DC().setOrientation(PageOrientation::Portrait);
    // The dialog must open on portrait with cutting marks off. Cancel discards even a ticked box,
    // so the "cancel" row expects no marks.
    WhenModal([choice, marks](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        QVERIFY(dialog);
        QVERIFY(modal->findChild<QRadioButton *>("optPortrait")->isChecked());
        auto *cuttingMarks = modal->findChild<QCheckBox *>("chkCuttingMarks");
        QVERIFY(cuttingMarks && !cuttingMarks->isChecked());
        QCOMPARE(cuttingMarks->text(), QStringLiteral("&Cutting marks"));
        if (marks)
            cuttingMarks->click();
        if (choice.isEmpty()) {
            dialog->reject();
            return;
        }
        modal->findChild<QRadioButton *>(choice)->click();
        dialog->accept();
    });
    w->menus().printerSetup->trigger();
    // The chosen orientation must reach both the window and the stored layout. In these rows
    // portrait gives 0 and landscape gives 1.
    QCOMPARE(ToCode(w->DC().Orientation()), expected);
    Doc stored;
    LayoutStore::GetSetting(stored);
    QCOMPARE(ToCode(stored.DocSetting().Orientation()), expected);
    QCOMPARE(w->DC().CuttingMarks(), expectedMarks);
    QCOMPARE(ReadBoolSetting(QStringLiteral("AlbumPrinter"), QStringLiteral("CuttingMarks"), false),
             expectedMarks);
}

// A printer system with a second printer offering two paper sizes. Choosing that printer and its
// second size must reach the window and the settings.
void TestAlbumPrinter::printerSetupChoosesPrinterAndPaper()
{
    ImagePrinterSystem printers(8.5, 11, 0.25, 50);
    const QPageSize photo(QSizeF(5, 7), QPageSize::Inch, QStringLiteral("5 x 7 in"));
    printers.addPrinter(
        QStringLiteral("Photo printer"),
        {QPageSize(QSizeF(4, 6), QPageSize::Inch, QStringLiteral("4 x 6 in")), photo});
    // The window is registered again against this system, and the guard resets the current system
    // and removes the stored printer and paper.
    SetCurrentPrinterSystem(&printers);
    // The window prints on the printers it is handed.
    RegisterAlbumPrinterWindow(*m_registry, printers);
    const auto restore = qScopeGuard([] {
        SetCurrentPrinterSystem(nullptr);
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("Printer"));
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("PaperSize"));
    });
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    QStringList offered;
    WhenModal([&offered](QWidget *modal) {
        auto *printer = modal->findChild<QComboBox *>("cboPrinter");
        auto *paper = modal->findChild<QComboBox *>("cboPaperSize");
        QVERIFY(printer && paper);
        // The dialog must start on the system's own printer. Switching to the photo printer must
        // list exactly its two paper sizes, and index 1 picks the 5 x 7 size.
        QCOMPARE(printer->currentText(), QStringLiteral("Picture printer"));
        printer->setCurrentText(QStringLiteral("Photo printer"));
        for (int i = 0; i < paper->count(); ++i)
            offered << paper->itemText(i);
        paper->setCurrentIndex(1);
        modal->findChild<QRadioButton *>("optPortrait")->click();
        // An environment variable, when set, names a folder where the dialog's picture is saved.
        if (const QString shots = qEnvironmentVariable("KELVORA_SHOTS"); !shots.isEmpty())
            modal->grab().save(shots + QStringLiteral("/printer-setup.png"));
        qobject_cast<QDialog *>(modal)->accept();
    });
    w->menus().printerSetup->trigger();
    QCOMPARE(offered, QStringList({"4 x 6 in", "5 x 7 in"}));
    QCOMPARE(printers.currentPrinterName(), QStringLiteral("Photo printer"));
    // The chosen 5 x 7 paper is reported in inches, and the stored PaperSize is that page size's
    // key.
    QCOMPARE(w->DC().DP().PaperWidth(Unit::Inch), 5.0f);
    QCOMPARE(w->DC().DP().PaperHeight(Unit::Inch), 7.0f);
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("PaperSize")),
             photo.key());
}

// With no printer, printing shows a failure message while the window is disabled. The message
// itself stays enabled, and the window is enabled again afterwards.
void TestAlbumPrinter::printDisablesWindow()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    w->AddAll();
    // Without a printer the job is refused with a message, shown while the
    // window is disabled.
    bool enabledDuring = true;
    bool messageEnabled = false;
    // The progress window is modal too and may come up first: wait for the message.
    const std::function<void(QMessageBox *)> failure = [w, &enabledDuring,
                                                        &messageEnabled](QMessageBox *modal) {
        enabledDuring = w->isEnabled();
        messageEnabled = modal->isEnabled();
        modal->reject();
    };
    // The small pictures are named first: print them anyway, then meet the failure.
    bool warned = false;
    // The first box may be the small-picture warning, identified by its object name. The watch for
    // the failure is set before the warning is accepted. Any other box is taken as the failure
    // itself.
    WhenModalOf<QMessageBox>([&warned, &failure](QMessageBox *modal) {
        if (modal->objectName() != QStringLiteral("msgPictureWarnings")) {
            failure(modal);
            return;
        }
        warned = true;
        WhenModalOf<QMessageBox>(failure);
        for (QAbstractButton *button : modal->buttons())
            if (modal->buttonRole(button) == QMessageBox::AcceptRole)
                button->click();
    });
    ToolbarButton(w, w->menus().print)->click();
    QVERIFY(warned);
    QVERIFY(!enabledDuring);
    QVERIFY(messageEnabled);
    QVERIFY(w->isEnabled());
}

void TestAlbumPrinter::favoriteFolders()
{
    // Clearing the favourites section makes the counts below depend only on this test.
    RemoveSection(AppName, FavoriteFolders::Section);
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    const AlbumPrinterMenus &m = w->menus();
    chooseFolder(w, m_folder);
    // Adding the same folder twice must leave one entry.
    m.tbAddFavoriteFolders->trigger();
    m.tbAddFavoriteFolders->trigger();
    emit m.addFavoriteMenu->aboutToShow();
    QCOMPARE(m.addFavoriteMenu->actions().size(), 1);

    // Choosing the favourite elsewhere brings the folder back.
    chooseFolder(w, m_dir.path() + "/");
    m.addFavoriteMenu->actions().constFirst()->trigger();
    QCOMPARE(w->folderList()->path(), m_folder);
    QCOMPARE(w->fileList()->Path(), m_folder);

    // Removing the only favourite leaves the remove menu empty the next time it is about to show.
    emit m.removeFavoriteMenu->aboutToShow();
    m.removeFavoriteMenu->actions().constFirst()->trigger();
    emit m.removeFavoriteMenu->aboutToShow();
    QVERIFY(m.removeFavoriteMenu->actions().isEmpty());
}

void TestAlbumPrinter::refreshFindsNewFiles()
{
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    chooseFolder(w, m_folder);
    QCOMPARE(w->fileList()->ListCount(), 5);
    // A picture written after the listing shows up only once F5 makes the list read the folder
    // again.
    WritePicture(m_folder + "late.png", QSize(8, 8), Qt::red);
    QTest::keyClick(w, Qt::Key_F5);
    QVERIFY(listed(w));
    QCOMPARE(w->fileList()->ListCount(), 6);
    QCOMPARE(w->filesOnDiskText(), QStringLiteral("Files on Disk : 6"));
    // Removing it keeps the folder at five pictures.
    QFile::remove(m_folder + "late.png");
}

void TestAlbumPrinter::bigFolderWaitsForItsListing_data()
{
    QTest::addColumn<bool>("chooseWhileListing");
    QTest::newRow("nothing chosen") << false;
    QTest::newRow("a file chosen while listing") << true;
}

// A folder still being listed: Add All takes the whole folder, and once the
// list is complete the first file in its final order is chosen, unless the
// user chose one meanwhile.
void TestAlbumPrinter::bigFolderWaitsForItsListing()
{
    // Each row either leaves the choice to the window or picks a file while the folder is still
    // being listed.
    QFETCH(bool, chooseWhileListing);
    QTemporaryDir big;
    QStringList names;
    // Counting down while prepending leaves the names in ascending order, b000 to b599; arg pads 5
    // to "005". The files are empty.
    for (int i = 599; i >= 0; --i) {
        names.prepend(QStringLiteral("b%1.png").arg(i, 3, 10, QLatin1Char('0')));
        QFile file(big.filePath(names.first()));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    // Waits for the window's first listing, so that isListing below refers to the big folder.
    QVERIFY(listed(w));
    lvFile *files = w->fileList();
    // Ten rows per batch makes the 600 files take many steps, leaving time to act mid-listing.
    files->setListingBatchSize(10);
    const QString folder = big.path() + QLatin1Char('/');
    QSignalSpy rows(files->innerList()->model(), &QAbstractItemModel::rowsInserted);
    QVERIFY(w->folderList()->setPath(folder));
    QVERIFY(files->isListing());
    // Add All while listing must still add all 600 files.
    w->AddAll();
    QString chosen = names.first();
    if (chooseWhileListing) {
        // Waits for a first batch, then picks the last file listed so far, which is not the first
        // name.
        QVERIFY(rows.wait(10000));
        QVERIFY(files->isListing());
        files->setListIndex(files->ListCount() - 1);
        chosen = files->FileName();
        QVERIFY(chosen != names.first());
    }
    QVERIFY(listed(w));
    // After the listing the chosen file is kept, or is the first name if none was chosen. Its
    // index equals its place in the sorted names, and the preview shows it.
    QCOMPARE(files->FileName(), chosen);
    QCOMPARE(files->ListIndex(), int(names.indexOf(chosen)));
    QCOMPARE(w->filePreview()->toolTip(), chosen);
    QStringList all;
    for (const QString &name : std::as_const(names))
        all.append(folder + name);
    // All 600 rows in name order, and the count text shows 600.
    QCOMPARE(Rows(w->printListBox()), all);
    QCOMPARE(w->filesOnDiskText(), QStringLiteral("Files on Disk : 600"));
    w->printList()->setModified(false);
}

void TestAlbumPrinter::helpWithoutReadme_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("menu") << "menu";
    QTest::newRow("toolbar") << "toolbar";
}

// Both the menu entry and its toolbar button stay enabled and show a critical "can't find" message
// when no help file lies beside the program.
void TestAlbumPrinter::helpWithoutReadme()
{
    QFETCH(QString, command);
    // Skips if a help file exists in the program's folder or its readme subfolder, since the
    // message would not appear then.
    const QString folder = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(folder + "/readme.htm") ||
        QFileInfo::exists(folder + "/readme/readme.htm"))
        QSKIP("a help file lies beside the test");
    frmAlbumPrinter *w = openWindow();
    QVERIFY(w);
    auto *action = w->findChild<QAction *>("mnuContent");
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QToolButton *button = ToolbarButton(w, action);
    QVERIFY(button && button->isEnabled());
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        message = box->text();
        icon = box->icon();
        box->accept();
    });
    if (command == "toolbar")
        button->click();
    else
        action->trigger();
    QCOMPARE(message, QStringLiteral("Can't find file 'readme.htm'"));
    QCOMPARE(icon, QMessageBox::Critical);
}

// Generates main(), which creates the application object and runs every test slot of this class.
QTEST_MAIN(TestAlbumPrinter)
#include "tst_albumprinter.moc"
