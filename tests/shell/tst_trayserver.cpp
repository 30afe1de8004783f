// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeNotificationArea.h"
#include "InstanceLink.h"
#include "ProgramIcon.h"
#include "RecordingWindows.h"
#include "SettingsStore.h"
#include "Trayvane.h"
#include "frmDDEServer.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace kelvora;
using namespace kelvora::testing;
using trayvane::MouseMessage;
using trayvane::testing::FakeNotificationArea;

Q_DECLARE_METATYPE(trayvane::MouseMessage)

class TestTrayServer : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets an empty journal, a fresh fake notification area and a registry holding only
    // the toolbar and a recording Album Printer. Here the toolbar is a plain widget, and both
    // creators log to the journal.
    void init()
    {
        m_journal = {};
        m_area = std::make_unique<FakeNotificationArea>();
        m_registry = std::make_unique<WindowRegistry>();
        // The Album Viewer is not part of the program here.
        m_registry->registerWindow(WindowName::Toolbar, [this]() -> QWidget * {
            m_journal.entries << QStringLiteral("create frmToolbar");
            return new QWidget;
        });
        m_registry->registerWindow(WindowName::AlbumPrinter, [this]() -> QWidget * {
            m_journal.entries << QStringLiteral("create frmAlbumPrinter");
            return new RecordingAlbumPrinter(m_journal);
        });
    }
    // All windows still in the registry are deleted first, then the registry, and the fake area is
    // reset last.
    void cleanup()
    {
        for (QWidget *w : m_registry->loadedWindows())
            delete w;
        m_registry.reset();
        m_area.reset();
    }

    void iconFollowsTheWindow()
    {
        auto *server = makeServer();
        QCOMPARE(m_area->icons.size(), 1);
        const trayvane::IconRecord icon = m_area->icons.first();
        // The icon is filed under the tray icon's window handle, with the id and callback message
        // the fake area recorded.
        QCOMPARE(icon.window, server->trayIcon()->hhWnd());
        QCOMPARE(icon.id, 9999u);
        QCOMPARE(icon.callbackMessage, 1024u);
        // The pointer resting on the icon names the program.
        QCOMPARE(icon.tip, QStringLiteral("Kelvora"));
        // The program's own picture, not the library's default.
        QCOMPARE(icon.icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                 ProgramIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));
        // Deleting the server takes its icon out of the area.
        delete server;
        QVERIFY(m_area->icons.isEmpty());
    }

    void clickOpensTheMenuAtTheMouse_data()
    {
        QTest::addColumn<MouseMessage>("button");
        // The left button opens the menu as well.
        QTest::newRow("left") << MouseMessage::LeftDown;
        // Where desktops open an icon's menu.
        QTest::newRow("right") << MouseMessage::RightDown;
    }

    void clickOpensTheMenuAtTheMouse()
    {
        QFETCH(MouseMessage, button);
        auto *server = makeServer();
        const quint32 window = server->trayIcon()->hhWnd();
        QMenu *menu = server->statusbarMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("mnuStatusbarMenu"));

        // The middle button and double clicks do nothing.
        for (auto message : {MouseMessage::MiddleDown, MouseMessage::LeftDoubleClick,
                             MouseMessage::RightDoubleClick}) {
            // The fake area accepts each of these messages, but none of them opens the menu.
            QVERIFY(m_area->click(window, 9999, message));
            QVERIFY(!menu->isVisible());
        }

        // The cursor is placed first so the menu's position can be checked against it.
        QCursor::setPos(300, 200);
        QVERIFY(m_area->click(window, 9999, button));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->pos(), QPoint(300, 200));

        // Separators are written as "-" and disabled entries get " (off)", so one list shows both
        // text and state.
        QStringList items;
        for (QAction *a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text()) +
                         (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        // The Album Viewer entry is off because init registers no Album Viewer.
        QCOMPARE(items, (QStringList{"Album &Toolbar", "Album &Printer", "Album &Viewer (off)", "-",
                                     "E&xit"}));
        menu->close();
    }

    void entriesOpenTheirWindows()
    {
        auto *server = makeServer();
        server->findChild<QAction *>("mnuStatusbarMenuAlbumToolbar")->trigger();
        server->findChild<QAction *>("mnuStatusbarMenuAlbumPrinter")->trigger();
        // Each entry builds its window in trigger order, and the printer is also shown.
        QCOMPARE(m_journal.entries, (QStringList{"create frmToolbar", "create frmAlbumPrinter"}));
        QVERIFY(m_registry->load(WindowName::AlbumPrinter)->isVisible());
    }

    void exitClosesEverythingAndRemovesTheIcon()
    {
        QPointer<frmDDEServer> server = makeServer();
        QPointer<QWidget> printer = m_registry->show(WindowName::AlbumPrinter);
        // The Exit trigger is queued so it runs inside the event loop that ending the program has
        // to stop.
        QTimer::singleShot(0, server, [server] {
            server->findChild<QAction *>("mnuStatusbarMenuExit")->trigger();
        });
        // 0 means the program was ended, not stopped by the guard.
        QCOMPARE(runUntilTheProgramEnds(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!server);
        QVERIFY(!printer);
        QVERIFY(m_area->icons.isEmpty());
    }

    // Exit, then Cancel on the Album Printer's question: the program must stay
    // as it was, with its icon and its link, and go on after that window closes.
    void exitCancelledKeepsIconAndLink()
    {
        QPointer<frmDDEServer> server = makeServer();
        // The link is started at the path linkAnswers checks.
        QVERIFY(server->startLink(InstanceLink::socketPath()));
        QPointer<QWidget> toolbar = m_registry->show(WindowName::Toolbar);
        auto *printer =
            static_cast<RecordingAlbumPrinter *>(m_registry->show(WindowName::AlbumPrinter));
        QPointer<QWidget> printerWatch = printer;
        // The printer refuses to close, which cancels the Exit.
        printer->refuseClose = true;

        server->findChild<QAction *>("mnuStatusbarMenuExit")->trigger();
        // QTRY_VERIFY waits until the refusal has been logged.
        QTRY_VERIFY(m_journal.entries.contains(QStringLiteral("close refused frmAlbumPrinter")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(server);
        QVERIFY(printerWatch);
        QCOMPARE(m_area->icons.size(), 1);
        // After the cancelled Exit, the link still takes connections.
        QVERIFY(linkAnswers());

        // The user closes the Album Printer and answers No: the program runs
        // on behind its icon, still reachable by other copies.
        printer->refuseClose = false;
        // As in withATrayIconTheProgramRunsOn, other windows are loaded, so only the printer is to
        // go.
        QVERIFY(m_registry->closeOnlyThis(printer));
        QVERIFY(printer->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!printerWatch);
        QVERIFY(server);
        QCOMPARE(m_area->icons.size(), 1);
        QVERIFY(linkAnswers());

        // A second Exit, with no refusal now, ends the program.
        QTimer::singleShot(0, server, [server] {
            server->findChild<QAction *>("mnuStatusbarMenuExit")->trigger();
        });
        QCOMPARE(runUntilTheProgramEnds(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!server);
        QVERIFY(!toolbar);
        QVERIFY(m_area->icons.isEmpty());
        // Ending the program also removes the link's socket file.
        QVERIFY(!QFileInfo::exists(InstanceLink::socketPath()));
    }

    void withATrayIconTheProgramRunsOn()
    {
        QPointer<frmDDEServer> server = makeServer();
        QPointer<QWidget> toolbar = m_registry->show(WindowName::Toolbar);
        // As a window's closing rule does: another window is loaded, so only it goes.
        QVERIFY(m_registry->closeOnlyThis(toolbar));
        delete toolbar;
        // Lets any queued reaction to the deletion run before the checks.
        QCoreApplication::processEvents();
        QVERIFY(server);
        QCOMPARE(m_area->icons.size(), 1);
    }

    void withoutATrayTheLastWindowEndsTheProgram()
    {
        // The fake area reports no running tray, so the icon is never shown.
        m_area->running = false;
        QPointer<frmDDEServer> server = makeServer();
        QVERIFY(!server->trayIcon()->isShown());
        QPointer<QWidget> toolbar = m_registry->show(WindowName::Toolbar);
        QPointer<QWidget> printer = m_registry->show(WindowName::AlbumPrinter);
        // The toolbar is still open, so deleting the printer leaves the server in place.
        delete printer;
        QCoreApplication::processEvents();
        QVERIFY(server);
        // Deleting the last window is queued into exec, where it must end the loop with 0.
        QTimer::singleShot(0, toolbar, [toolbar] { delete toolbar; });
        QCOMPARE(runUntilTheProgramEnds(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!server);
    }

private:
    // Builds a server on the test's registry and fake area, with a callback that does nothing.
    // WA_DeleteOnClose makes a close delete it, which the QPointer checks rely on, and the
    // registry takes it under the DDEServer name.
    frmDDEServer *makeServer()
    {
        auto *server = new frmDDEServer(
            *m_registry, [](const QString &) {}, m_area.get());
        server->setAttribute(Qt::WA_DeleteOnClose);
        m_registry->adopt(WindowName::DDEServer, server);
        return server;
    }

    // The link socket is in place and a connection to it is taken.
    static bool linkAnswers()
    {
        // A missing socket file fails at once, without waiting for a connection.
        if (!QFileInfo::exists(InstanceLink::socketPath()))
            return false;
        QLocalSocket socket;
        socket.connectToServer(InstanceLink::socketPath());
        // Waits up to five seconds for the connection.
        return socket.waitForConnected(5000);
    }

    // 0 when something ended the program, 1 when the guard had to.
    static int runUntilTheProgramEnds()
    {
        // The guard ends the loop with 1 after ten seconds, so a test that never ends the program
        // fails instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        return QCoreApplication::exec();
    }

    Journal m_journal;
    std::unique_ptr<FakeNotificationArea> m_area;
    std::unique_ptr<WindowRegistry> m_registry;
};

QTEST_MAIN(TestTrayServer)
#include "tst_trayserver.moc"
