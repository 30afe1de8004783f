// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingWindows.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "frmToolbar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Settings section the toolbar reads and writes. init clears it so no test sees a place or an
// on-top choice left behind by another test.
const QString kSection = QStringLiteral("AlbumToolbar");

// Collects each action's data rather than its text, because the visible text has every ampersand
// doubled while the data holds the plain path.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->data().toString();
    return texts;
}

} // namespace

class TestToolbar : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from empty AlbumToolbar and ImageViewer sections, an empty journal and a
    // fresh registry. The recording windows and the real toolbar are registered in that registry.
    void init()
    {
        RemoveSection(AppName, kSection);
        RemoveSection(AppName, QStringLiteral("ImageViewer"));
        m_journal = {};
        m_registry = std::make_unique<WindowRegistry>();
        registerRecordingWindows(*m_registry, m_journal);
        RegisterToolbarWindow(*m_registry);
    }
    // Every window still loaded is deleted before the registry itself goes, so none outlives the
    // registry that built it.
    void cleanup()
    {
        for (QWidget *w : m_registry->loadedWindows())
            delete w;
        m_registry.reset();
    }

    void looksAsALauncher()
    {
        auto *toolbar = qobject_cast<frmToolbar *>(m_registry->show(WindowName::Toolbar));
        QVERIFY(toolbar);
        QCOMPARE(toolbar->windowTitle(), QStringLiteral("Kelvora"));
        const Qt::WindowFlags flags = toolbar->windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool)); // no task-bar entry
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QStringList tips;
        // Every action must carry an icon. The object name in the failure message tells which one
        // lacks it.
        for (QAction *a : toolbar->toolbar()->actions()) {
            tips << a->toolTip();
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
        }
        // The tooltips come in the order of the actions on the strip, so this also checks the
        // button order.
        QCOMPARE(tips, (QStringList{"Album Viewer", "Album Printer", "Image Viewer", "Help",
                                    "Tip of the Day", "Exit"}));
        // The window is exactly as high as its toolbar, however it is asked to grow.
        toolbar->resize(toolbar->width(), toolbar->height() + 80);
        QCOMPARE(toolbar->height(), toolbar->toolbar()->height());
        // Enabled because init registered an Album Printer window in this registry.
        QCOMPARE(toolbar->button("AlbumPrinter")->isEnabled(), true);
    }

    void windowsNotBuiltAreDisabled()
    {
        // This registry holds only the toolbar. Buttons whose window cannot be built are disabled,
        // while Help and Exit, which need no registered window, stay usable.
        WindowRegistry bare;
        RegisterToolbarWindow(bare);
        auto *toolbar = qobject_cast<frmToolbar *>(bare.show(WindowName::Toolbar));
        QVERIFY(toolbar);
        for (const char *key : {"AlbumViewer", "AlbumPrinter", "ImageViewer", "TipofTheDay"})
            QVERIFY2(!toolbar->button(QLatin1String(key))->isEnabled(), key);
        for (const char *key : {"Help", "Exit"})
            QVERIFY2(toolbar->button(QLatin1String(key))->isEnabled(), key);
        // cleanup never sees this local registry, so the toolbar is deleted here, before the
        // registry goes out of scope.
        delete toolbar;
    }

    void buttonsOpenTheirWindows()
    {
        auto *toolbar = qobject_cast<frmToolbar *>(m_registry->show(WindowName::Toolbar));
        toolbar->button("AlbumPrinter")->trigger();
        toolbar->button("AlbumViewer")->trigger();
        // The journal keeps the order of the triggers: printer first, then viewer.
        QCOMPARE(m_journal.entries,
                 (QStringList{"create frmAlbumPrinter", "create frmAlbumViewer"}));
        // A minimised window comes back to its normal state.
        QWidget *printer = m_registry->load(WindowName::AlbumPrinter);
        printer->showMinimized();
        toolbar->button("AlbumPrinter")->trigger();
        QVERIFY(!printer->isMinimized());
    }

    void placement_data()
    {
        // Each row gives a place in pixels. The test turns it into twips before storing it, which
        // is how the toolbar keeps it.
        QTest::addColumn<QPoint>("stored"); // pixels, stored as twips
        QTest::addColumn<QPoint>("placed");
        // Rows are built from the virtual desktop's edges, so they fall outside it whatever the
        // screen size.
        const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
        const int right = screen.right(), bottom = screen.bottom();
        QTest::newRow("inside") << QPoint(100, 60) << QPoint(100, 60);
        // A place off one edge is not clamped. That coordinate goes back to 0 while the other is
        // kept.
        QTest::newRow("off the right") << QPoint(right + 200, 60) << QPoint(0, 60);
        QTest::newRow("off the left") << QPoint(-300, 60) << QPoint(0, 60);
        QTest::newRow("below") << QPoint(100, bottom + 50) << QPoint(100, 0);
        QTest::newRow("above") << QPoint(100, -40) << QPoint(100, 0);
        // Both coordinates are out, so both go back to 0.
        QTest::newRow("off both") << QPoint(right + 1, bottom + 1) << QPoint(0, 0);
        // Kept on the screen, but moved in so the whole window shows.
        QTest::newRow("on the last pixel") << QPoint(right, bottom) << QPoint(-1, -1);
    }

    void placement()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, placed);
        {
            // The probe only supplies a scale for the conversion. It is destroyed in this block,
            // before the toolbar is shown.
            QWidget probe;
            const TwipScale scale = TwipScale::of(&probe);
            WriteIntSetting(kSection, QStringLiteral("Left"), scale.toTwipsX(stored.x()));
            WriteIntSetting(kSection, QStringLiteral("Top"), scale.toTwipsY(stored.y()));
        }
        auto *toolbar = m_registry->show(WindowName::Toolbar);
        const QRect area = toolbar->screen()->availableGeometry();
        // The (-1, -1) row expects the window pushed in until its bottom-right pixel meets the
        // area's. QRect::bottomRight is one pixel inside the rectangle, hence the added (1, 1).
        // For an area of 1280 by 992 at the origin and a 220 by 60 window: (1279, 991) − (220, 60)
        // + (1, 1) = (1060, 932).
        if (placed == QPoint(-1, -1))
            placed =
                area.bottomRight() - QPoint(toolbar->width(), toolbar->height()) + QPoint(1, 1);
        QCOMPARE(toolbar->pos(), placed);
        // Without a window manager the window is its own frame.
        QVERIFY(area.contains(QRect(toolbar->pos(), toolbar->size())));
    }

    void firstPlaceIsTheTopRightCorner()
    {
        // Nothing stored: away from the menus, which start at the left.
        m_registry->show(WindowName::AlbumPrinter);
        auto *toolbar = m_registry->show(WindowName::Toolbar);
        const QRect area = toolbar->screen()->availableGeometry();
        // Without a window manager the window is its own frame.
        QCOMPARE(QRect(toolbar->pos(), toolbar->size()).topRight(), area.topRight());
        // Once moved by the user, the stored place wins.
        toolbar->move(30, 40);
        // close must succeed. The deferred delete is flushed so the next show builds a new toolbar
        // that reads the stored place.
        QVERIFY(toolbar->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing stored (30, 40), so the new toolbar goes there rather than to the corner.
        QCOMPARE(m_registry->show(WindowName::Toolbar)->pos(), QPoint(30, 40));
    }

    void tipsShowWhileAnotherWindowIsActive()
    {
        auto *toolbar = qobject_cast<frmToolbar *>(m_registry->show(WindowName::Toolbar));
        QVERIFY(QTest::qWaitForWindowExposed(toolbar));
        // The Album Printer takes the focus, so the toolbar is inactive. Qt normally shows
        // tooltips only in the active window, so this checks that the toolbar shows its tooltips
        // anyway.
        QWidget *printer = m_registry->show(WindowName::AlbumPrinter);
        printer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(printer));
        QVERIFY(!toolbar->isActiveWindow());
        QWidget *button = toolbar->toolbar()->widgetForAction(toolbar->button("AlbumViewer"));
        QVERIFY(button);
        QTest::mouseMove(button, button->rect().center());
        // QTRY_VERIFY polls, since the tooltip appears only after a delay following the hover.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Album Viewer"));
        // Hidden again so the tooltip does not linger into the next test.
        QToolTip::hideText();
    }

    void positionIsStoredOnClose()
    {
        // A second window stays open, so closing the toolbar is not closing the last window.
        QWidget *other = m_registry->show(WindowName::AlbumPrinter);
        QPointer<QWidget> toolbar = m_registry->show(WindowName::Toolbar);
        toolbar->move(150, 90);
        QVERIFY(toolbar->close());
        // The closed toolbar is deleted only when posted deferred deletes run. After that the
        // QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!toolbar);
        // Closing the toolbar leaves the Album Printer open.
        QVERIFY(m_registry->isLoaded(WindowName::AlbumPrinter));
        QVERIFY(other->isVisible());
        // The next show loads it again at its stored place.
        auto *again = m_registry->show(WindowName::Toolbar);
        QCOMPARE(again->pos(), QPoint(150, 90));
        // The stored Left is in twips, so only its sign is checked: 150 pixels gives a positive
        // value.
        QVERIFY(ReadIntSetting(kSection, QStringLiteral("Left"), 0) > 0);
    }

    void exitButtonClosesWithTheClosingRule()
    {
        // With the printer loaded, Exit closes only the toolbar. After the deferred delete, one
        // window, the printer, is left in the registry.
        m_registry->show(WindowName::AlbumPrinter);
        QPointer<frmToolbar> toolbar =
            qobject_cast<frmToolbar *>(m_registry->show(WindowName::Toolbar));
        toolbar->move(40, 30);
        toolbar->button("Exit")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!toolbar);
        QCOMPARE(m_registry->loadedCount(), 1);
    }

    void closingTheOnlyWindowEndsTheProgram()
    {
        // Unlike the tests above, the toolbar is the only loaded window here.
        QPointer<QWidget> toolbar = m_registry->show(WindowName::Toolbar);
        QCOMPARE(m_registry->loadedCount(), 1);
        // The close is queued with the toolbar as context, so it runs inside exec and is dropped
        // if the toolbar is already gone.
        QTimer::singleShot(0, toolbar, [toolbar] { toolbar->close(); });
        // If the program were not ended, the guard would end the loop with 1.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        // exec returns 0 only when something ended the loop with that code. The guard gives 1
        // after ten seconds.
        QCOMPARE(QCoreApplication::exec(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!toolbar);
    }

    void onTopIsStoredAndApplied()
    {
        auto *toolbar = qobject_cast<frmToolbar *>(m_registry->show(WindowName::Toolbar));
        // With nothing stored, the toolbar starts on top and its menu item is checked.
        QVERIFY(toolbar->isOnTop());
        QAction *item = toolbar->popupMenu()->findChild<QAction *>("mnupopup1OntheTop");
        QVERIFY(item && item->isChecked());
        QCOMPARE(item->text(), QStringLiteral("On the &Top"));

        // A right click anywhere on the strip opens the menu.
        QWidget *button = toolbar->toolbar()->widgetForAction(toolbar->button("Help"));
        // The context-menu event is sent straight to a button, with the position in the button's
        // own coordinates and as a global point.
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(2, 2),
                                button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &right);
        QTRY_VERIFY(toolbar->popupMenu()->isVisible());
        // The popup is closed so it does not stay open during the rest of the test.
        toolbar->popupMenu()->close();

        toolbar->move(120, 70);
        const QPoint before = toolbar->pos();
        // Changing window flags in Qt hides a widget and may move it, so the test checks that the
        // toolbar is still visible and still where it was.
        item->trigger();
        QVERIFY(!toolbar->isOnTop());
        QVERIFY(!item->isChecked());
        QVERIFY(toolbar->isVisible());
        QCOMPARE(toolbar->pos(), before);
        // The default of true is the opposite of what is expected, so false proves the value was
        // written.
        QCOMPARE(ReadBoolSetting(kSection, QStringLiteral("OntheTop"), true), false);

        // The next start keeps it so.
        delete toolbar;
        // Showing again after the delete builds a new toolbar, which reads the stored false.
        auto *next = qobject_cast<frmToolbar *>(m_registry->show(WindowName::Toolbar));
        QVERIFY(!next->isOnTop());
        QVERIFY(!next->popupMenu()->findChild<QAction *>("mnupopup1OntheTop")->isChecked());
        // SetOnTop writes the setting as well. A read with the default false returning true proves
        // that.
        next->SetOnTop(true);
        QVERIFY(next->isOnTop());
        QCOMPARE(ReadBoolSetting(kSection, QStringLiteral("OntheTop"), false), true);
    }

    void recentImages()
    {
        // The files are made in a temporary folder so existence checks see real files. Their names
        // contain an ampersand to test escaping.
        QTemporaryDir dir;
        auto *toolbar = qobject_cast<frmToolbar *>(m_registry->show(WindowName::Toolbar));
        QMenu *menu = toolbar->imageViewerMenu();
        // The ImageViewer button carries the recent-images menu and is split into a main part and
        // a drop-down arrow.
        auto *button = qobject_cast<QToolButton *>(
            toolbar->toolbar()->widgetForAction(toolbar->button("ImageViewer")));
        QVERIFY(button && button->defaultAction()->menu<QMenu *>() == menu);
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);

        // The menu fills on aboutToShow. With no ImageViewer keys stored, it has no entries.
        emit menu->aboutToShow();
        QVERIFY(menu->actions().isEmpty());

        QStringList paths;
        for (int i = 1; i <= 9; ++i) {
            paths << dir.filePath(QStringLiteral("p%1 & co.jpg").arg(i));
            QFile f(paths.last());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Keys 1 to 9 each name one of the created files, in order.
            WriteSetting(AppName, QStringLiteral("ImageViewer"), QString::number(i), paths.last());
        }
        // Only keys 1 to 9 count.
        WriteSetting(AppName, QStringLiteral("ImageViewer"), QStringLiteral("10"), "/x/10.jpg");
        emit menu->aboutToShow();
        QCOMPARE(menuTexts(menu), paths);
        // The ampersand is doubled in the text so Qt does not read it as a shortcut marker.
        QCOMPARE(menu->actions().first()->text(), QString(paths.first()).replace("&", "&&"));

        // Rebuilt each time: an emptied key drops out, nothing doubles.
        WriteSetting(AppName, QStringLiteral("ImageViewer"), QStringLiteral("4"), QString());
        emit menu->aboutToShow();
        // Index 3 holds key 4.
        paths.removeAt(3);
        QCOMPARE(menuTexts(menu), paths);

        // A picture that is gone does nothing; one that is there opens a viewer.
        QFile::remove(paths.at(0));
        // The first entry's file was removed, so triggering it opens nothing and the journal stays
        // empty.
        menu->actions().at(0)->trigger();
        QVERIFY(m_journal.entries.isEmpty());
        menu->actions().at(1)->trigger();
        // The viewer is created and then given the path, in that order.
        QCOMPARE(m_journal.entries, (QStringList{"create frmImageViewer", "view " + paths.at(1)}));
        // The missing one stays in the list.
        emit menu->aboutToShow();
        // The list comes from the settings, not from the files, so the removed picture is still
        // listed first.
        QCOMPARE(menuTexts(menu).first(), paths.at(0));
    }

private:
    // Records what the recording windows do, in order. init resets it.
    Journal m_journal;
    std::unique_ptr<WindowRegistry> m_registry;
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
