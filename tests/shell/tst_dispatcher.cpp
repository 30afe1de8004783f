// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandDispatcher.h"
#include "RecordingWindows.h"
#include "SettingsStore.h"
#include "StartupRegistration.h"
#include "frmTip.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Both files the fixture writes hold this same single byte, so in the dispatch rows only the file
// name tells "a b.jpg" (a picture) from "notes.txt" (not a picture). On a failed open, QVERIFY
// returns from this helper only; the failure is still recorded against the running test.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Counts how often shell verbs are registered and returns whatever problems a test puts in. As the
// tests use it, an empty list means success, and a non-empty one makes
// KeepShellRegistrationCurrent report an error.
class CountingRegistrar : public ShellVerbRegistrar
{
public:
    int calls = 0;
    QStringList problems;
    QStringList RegisterShellVerbs() override
    {
        ++calls;
        return problems;
    }
};

} // namespace

class TestDispatcher : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each row starts with an empty
    // journal, a new registry of recording windows and printers present.
    void init()
    {
        // The journal is a member that outlives single tests, so it is emptied here rather than
        // rebuilt.
        m_journal = {};
        m_registry = std::make_unique<WindowRegistry>();
        registerRecordingWindows(*m_registry, m_journal);
        m_messenger = std::make_unique<RecordingMessenger>(m_journal);
        m_printers.installed = true;
        // The dispatcher keeps the registry, messenger and printers it is given, so it is built
        // after them and reset before them in cleanup.
        m_dispatcher = std::make_unique<CommandDispatcher>(*m_registry, *m_messenger, m_printers);
        // m_dir lives as long as the test object, so these files carry over between tests; writing
        // them again keeps every test independent of the others.
        writeFile(m_dir.filePath(QStringLiteral("a b.jpg")));
        writeFile(m_dir.filePath(QStringLiteral("notes.txt")));
        // Without a stored "Start" the /Auto rows choose by printer; only a row with a non-empty
        // start column writes one back.
        RemoveSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Start"));
    }
    void cleanup()
    {
        // The dispatcher goes first because it refers to the registry. The windows are closed
        // before the registry that tracks them is destroyed.
        m_dispatcher.reset();
        m_registry->closeAllWindows();
        m_registry.reset();
    }

    // Each row gives a command line with %DIR% standing for the temporary folder, whether a
    // printer is installed, a stored "Start" value, the journal entries after the launcher's own
    // "create frmToolbar", and whether the dispatcher asks the program to end.
    void dispatch_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("ends");
        const QString pic = QStringLiteral("%DIR%/a b.jpg");
        QTest::newRow("no switch") << "hello" << true << "" << QStringList{} << false;
        QTest::newRow("album printer")
            << "/AlbumPrinter" << true << "" << QStringList{"create frmAlbumPrinter"} << false;
        // The switch is written in lower case yet still reaches the Album Printer path. With no
        // printer, a first start ends after the message.
        QTest::newRow("album printer, no printer")
            << "/albumprinter" << false << ""
            << QStringList{"message info Can't find the printer!\nKelvora Stops!"} << true;
        QTest::newRow("album viewer")
            << "/AlbumViewer" << false << "" << QStringList{"create frmAlbumViewer"} << false;
        // The quotes keep the space inside one argument. The append entry splits the path into its
        // folder, with the trailing slash, and the file name at "|".
        QTest::newRow("add picture, quoted path with space")
            << "/AddAlbumPrinterList \"" + pic + "\"" << true << ""
            << QStringList{"create frmAlbumPrinter", "append %DIR%/|a b.jpg"} << false;
        QTest::newRow("add not a picture")
            << "/AddAlbumPrinterList %DIR%/notes.txt" << true << ""
            << QStringList{"create frmAlbumPrinter",
                           "message info Can't Open the File!\n%DIR%/notes.txt: not a picture"}
            << false;
        QTest::newRow("add missing file")
            << "/AddAlbumPrinterList %DIR%/gone.jpg" << true << ""
            << QStringList{"create frmAlbumPrinter",
                           "message info Can't Open the File!\n%DIR%/gone.jpg: no such file"}
            << false;
        QTest::newRow("add, no printer")
            << "/AddAlbumPrinterList " + pic << false << ""
            << QStringList{"message info Can't find the printer!\nKelvora Stops!"} << true;
        // Without quotes, the text after the switch, less its leading and trailing spaces, is
        // still taken as one path.
        QTest::newRow("view image, path with spaces, no quotes")
            << "/ViewImage   " + pic + "  " << false << ""
            << QStringList{"create frmImageViewer", "view %DIR%/a b.jpg"} << false;
        // Unlike the rows that fail while adding, a failed view on the first start leaves nothing
        // open, so the program ends. Compare forwardedCommandsNeverEndTheProgram.
        QTest::newRow("view image failing ends the first start")
            << "/ViewImage %DIR%/notes.txt" << true << ""
            << QStringList{"message info Can't Open the File!\n%DIR%/notes.txt: not a picture"}
            << true;
        // The three /Auto rows: a printer and no stored choice open the Album Printer; no printer
        // gives a message and then the Album Viewer; a stored "AlbumViewer" wins even with a
        // printer present.
        QTest::newRow("auto, stored printer")
            << "/Auto" << true << "" << QStringList{"create frmAlbumPrinter"} << false;
        QTest::newRow("auto, no printer")
            << "/Auto" << false << ""
            << QStringList{"message info Can't find the printer!\nYou may only run the Album "
                           "Viewer!",
                           "create frmAlbumViewer"}
            << false;
        QTest::newRow("auto, viewer stored")
            << "/Auto" << true << "AlbumViewer" << QStringList{"create frmAlbumViewer"} << false;
        QTest::newRow("open document")
            << "/OpenAlbumPrinterList " + pic << true << ""
            << QStringList{"create frmAlbumPrinter", "open %DIR%/a b.jpg"} << false;
        QTest::newRow("open document, no printer")
            << "/OpenAlbumPrinterList " + pic << false << ""
            << QStringList{"create frmAlbumPrinter",
                           "message info Can't find the printer!\nKelvora Stops!",
                           "message info Can't Open the File!"}
            << false;
        // The trailing space and no path make this row act exactly like the "auto, no printer"
        // row.
        QTest::newRow("open without a document starts as /Auto")
            << "/OpenAlbumPrinterList " << false << ""
            << QStringList{"message info Can't find the printer!\nYou may only run the Album "
                           "Viewer!",
                           "create frmAlbumViewer"}
            << false;
        QTest::newRow("open missing document")
            << "/OpenAlbumPrinterList %DIR%/none.kvd" << true << ""
            << QStringList{"create frmAlbumPrinter",
                           "message info Can't Open the File!\n%DIR%/none.kvd: no such file"}
            << false;
        // Nobody may be watching a console: the user is told which file and why.
        QTest::newRow("slide show of a missing file")
            << "/OpenListForSlideShow %DIR%/none.kvd" << true << ""
            << QStringList{"message info Can't Open the File!\n%DIR%/none.kvd: no such file"}
            << false;
        QTest::newRow("slide show of a folder")
            << "/OpenListForSlideShow \"%DIR%\"" << true << ""
            << QStringList{"message info Can't Open the File!\n%DIR%: not a file"} << false;
        QTest::newRow("slide show without a file")
            << "/OpenListForSlideShow" << true << ""
            << QStringList{"message info Can't Open the File!\nNo file was named"} << false;
    }
    // Each run dispatches with the default origin, which always creates the launcher first; that
    // is why "create frmToolbar" is put in front of every expected list.
    void dispatch()
    {
        QFETCH(QString, line);
        QFETCH(bool, printer);
        QFETCH(QString, start);
        QFETCH(QStringList, expected);
        QFETCH(bool, ends);
        if (!start.isEmpty())
            WriteSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Start"), start);
        m_printers.installed = printer;
        // The fetched line is a local copy, so replacing %DIR% in place leaves the data row
        // untouched.
        m_dispatcher->DispatchCommandLine(line.replace(QStringLiteral("%DIR%"), m_dir.path()));
        expected.prepend(QStringLiteral("create frmToolbar"));
        expected.replaceInStrings(QStringLiteral("%DIR%"), m_dir.path());
        QCOMPARE(m_journal.entries, expected);
        QCOMPARE(m_dispatcher->endRequested(), ends);
    }

    // Two forwarded lines that would end a first start, a missing picture and then no printer,
    // leave endRequested false. The failed open is still reported to the user.
    void forwardedCommandsNeverEndTheProgram()
    {
        m_dispatcher->DispatchCommandLine(QStringLiteral("/ViewImage /nowhere/x.jpg"),
                                          CommandDispatcher::Origin::Forwarded);
        // FixedPrinters is read at dispatch time, so turning it off between two dispatches takes
        // effect on the second.
        m_printers.installed = false;
        m_dispatcher->DispatchCommandLine(QStringLiteral("/AlbumPrinter"),
                                          CommandDispatcher::Origin::Forwarded);
        QVERIFY(!m_dispatcher->endRequested());
        QVERIFY(m_journal.entries.contains(
            QStringLiteral("message info Can't Open the File!\n/nowhere/x.jpg: no such file")));
    }

    // A build without some windows: only the Album Printer is registered.
    void missingWindows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("forwarded");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("ends");
        // Builds the message naming the absent part, e.g. "launcher toolbar", word for word as the
        // dispatcher writes it.
        const auto missing = [](const char *what) {
            return QStringLiteral("message info The %1 is not part of this version of Kelvora.")
                .arg(QLatin1String(what));
        };
        // A bare start lacks its launcher, so the user is told. The program ends only when this is
        // the first start, not when the line was forwarded.
        QTest::newRow("bare start")
            << "" << false << QStringList{missing("launcher toolbar")} << true;
        QTest::newRow("bare start forwarded")
            << "" << true << QStringList{missing("launcher toolbar")} << false;
        QTest::newRow("album viewer")
            << "/AlbumViewer" << false << QStringList{missing("Album Viewer")} << true;
        QTest::newRow("album viewer forwarded")
            << "/AlbumViewer" << true << QStringList{missing("Album Viewer")} << false;
        QTest::newRow("view image")
            << "/ViewImage %DIR%/a b.jpg" << false << QStringList{missing("image viewer")} << true;
        QTest::newRow("slide show") << "/OpenListForSlideShow %DIR%/a b.jpg" << false
                                    << QStringList{missing("slide show")} << true;
        // The missing toolbar is not worth a word when another window opens.
        QTest::newRow("album printer")
            << "/AlbumPrinter" << false << QStringList{"create frmAlbumPrinter"} << false;
    }
    // Uses a registry, journal and messenger of its own instead of the fixture, so that only the
    // Album Printer exists. It still shares m_printers, which init set to installed.
    void missingWindows()
    {
        QFETCH(QString, line);
        QFETCH(bool, forwarded);
        QFETCH(QStringList, expected);
        QFETCH(bool, ends);
        Journal journal;
        WindowRegistry registry;
        // The factory logs "create frmAlbumPrinter" itself, as the recording windows do, so the
        // journal shows the moment the registry first builds the window.
        registry.registerWindow(WindowName::AlbumPrinter, [&journal]() -> QWidget * {
            journal.entries << QStringLiteral("create frmAlbumPrinter");
            return new RecordingAlbumPrinter(journal);
        });
        RecordingMessenger messenger(journal);
        CommandDispatcher dispatcher(registry, messenger, m_printers);
        dispatcher.DispatchCommandLine(line.replace(QStringLiteral("%DIR%"), m_dir.path()),
                                       forwarded ? CommandDispatcher::Origin::Forwarded
                                                 : CommandDispatcher::Origin::FirstStart);
        QCOMPARE(journal.entries, expected);
        QCOMPARE(dispatcher.endRequested(), ends);
        // This registry is never asked to close its windows, so the ones it loaded are deleted
        // here, before it goes out of scope.
        qDeleteAll(registry.loadedWindows());
    }

    // An empty registry makes a forwarded /AlbumViewer produce a single entry without ending.
    // Windows registered afterwards are found by the same dispatcher on its next line, so it looks
    // them up at dispatch time.
    void windowRegisteredLaterJustWorks()
    {
        Journal journal;
        WindowRegistry registry;
        RecordingMessenger messenger(journal);
        CommandDispatcher dispatcher(registry, messenger, m_printers);
        dispatcher.DispatchCommandLine(QStringLiteral("/AlbumViewer"),
                                       CommandDispatcher::Origin::Forwarded);
        QCOMPARE(journal.entries.size(), 1);
        journal.entries.clear();
        registerRecordingWindows(registry, journal);
        dispatcher.DispatchCommandLine(QStringLiteral("/AlbumViewer"));
        QCOMPARE(journal.entries, (QStringList{"create frmToolbar", "create frmAlbumViewer"}));
        QVERIFY(!dispatcher.endRequested());
        qDeleteAll(registry.loadedWindows());
    }

    // The Album Printer and the launcher are reused when asked for again, while every /ViewImage
    // builds a new viewer. That gives 4 loaded windows: launcher, printer and two viewers.
    void windowsExistOnceExceptImageViewers()
    {
        const QString line =
            QStringLiteral("/ViewImage ") + m_dir.filePath(QStringLiteral("a b.jpg"));
        m_dispatcher->DispatchCommandLine(QStringLiteral("/AlbumPrinter"));
        m_dispatcher->DispatchCommandLine(QStringLiteral("/AlbumPrinter"));
        m_dispatcher->DispatchCommandLine(line);
        m_dispatcher->DispatchCommandLine(line);
        QCOMPARE(m_journal.entries.count(QStringLiteral("create frmAlbumPrinter")), 1);
        QCOMPARE(m_journal.entries.count(QStringLiteral("create frmToolbar")), 1);
        QCOMPARE(m_journal.entries.count(QStringLiteral("create frmImageViewer")), 2);
        QCOMPARE(m_registry->loadedCount(), 4);
    }

    // The first two expected entries appear whenever a show opens, even for an empty file. A first
    // line that is not the document header gives a plain message and no show.
    void slideShowList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        const QStringList shown{"create frmSlideShow", "slides clear"};
        QTest::newRow("empty file") << QByteArray() << shown;
        QTest::newRow("other kind")
            << QByteArray("hello\r\n")
            << QStringList{"message plain File type error!\n%LIST%: not a Kelvora print list"};
        // Only the line after each "<[Printer Item]|[AddNew]>" marker becomes a slide. The "x"
        // under "<[Other]>" is skipped, and CR LF endings are stripped from the paths.
        QTest::newRow("items, CR LF")
            << QByteArray("<[Kelvora Printer DOC]>\r\n<[Printer Item]|[AddNew]>\r\n/p/1.jpg\r\n"
                          "<[Other]>\r\nx\r\n<[Printer Item]|[AddNew]>\r\n/p/2 b.jpg\r\n")
            << (shown + QStringList{"slide /p/1.jpg", "slide /p/2 b.jpg"});
        // A final marker with nothing after it adds no slide.
        QTest::newRow("LF only, odd tail")
            << QByteArray("<[Kelvora Printer DOC]>\n<[Printer Item]|[AddNew]>\n/p/1.jpg\n"
                          "<[Printer Item]|[AddNew]>")
            << (shown + QStringList{"slide /p/1.jpg"});
    }
    void slideShowList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        const QString path = m_dir.filePath(QStringLiteral("list.kvd"));
        writeFile(path, content);
        m_dispatcher->DispatchCommandLine(QStringLiteral("/OpenListForSlideShow \"%1\"").arg(path));
        expected.prepend(QStringLiteral("create frmToolbar"));
        expected.replaceInStrings(QStringLiteral("%LIST%"), path);
        QCOMPARE(m_journal.entries, expected);
        // Whether the list loaded or was refused, no override cursor may remain once the dispatch
        // returns.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A show that ended (Esc, a click, its last picture) is deleted only when
    // the event loop comes round; a list handed over before then must not
    // go to that window and vanish with it.
    void slideShowAskedForWhileTheLastOneCloses()
    {
        const QString path = m_dir.filePath(QStringLiteral("list.kvd"));
        writeFile(path, "<[Kelvora Printer DOC]>\r\n<[Printer Item]|[AddNew]>\r\n/p/1.jpg\r\n");
        const QString line = QStringLiteral("/OpenListForSlideShow ") + path;
        m_dispatcher->DispatchCommandLine(line, CommandDispatcher::Origin::Forwarded);
        // Loading an already loaded window returns it rather than creating another. This is the
        // show the first line opened.
        QPointer<QWidget> ended = m_registry->load(WindowName::SlideShow);
        QVERIFY(ended && ended->isVisible());
        QVERIFY(ended->close());
        m_dispatcher->DispatchCommandLine(line, CommandDispatcher::Origin::Forwarded);
        // Deferred deletion is run only after the second line is dispatched, so that line meets a
        // closed show that still exists. The new list must then reach a second, new show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ended);
        QWidget *shown = m_registry->load(WindowName::SlideShow);
        QVERIFY(shown->isVisible());
        QCOMPARE(m_journal.entries.count(QStringLiteral("create frmSlideShow")), 2);
        QCOMPARE(m_registry->loadedCount(), 2); // the launcher and the new show
    }

    // The tip loaded at start shows after the first command line, but not
    // over a slide show, whose keys it would take.
    void tipAfterTheFirstCommandLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("tipShown");
        QTest::newRow("plain start") << "" << true;
        QTest::newRow("album viewer") << "/AlbumViewer" << true;
        QTest::newRow("slide show") << "/OpenListForSlideShow %LIST%" << false;
        QTest::newRow("slide show of a missing list")
            << "/OpenListForSlideShow /nowhere.kvd" << true;
    }
    // The tip is a plain widget loaded before the command line, as at start. ShowTipAfterStart
    // then shows it, or unloads it when a slide show is up. With a missing list no show opens, so
    // the tip appears.
    void tipAfterTheFirstCommandLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, tipShown);
        const QString list = m_dir.filePath(QStringLiteral("list.kvd"));
        writeFile(list, "<[Kelvora Printer DOC]>\r\n<[Printer Item]|[AddNew]>\r\n/p/1.jpg\r\n");
        m_registry->registerWindow(WindowName::Tip, []() -> QWidget * { return new QWidget; });
        m_registry->load(WindowName::Tip);
        m_dispatcher->DispatchCommandLine(line.replace(QStringLiteral("%LIST%"), list));
        ShowTipAfterStart(*m_registry);
        QCOMPARE(m_registry->isLoaded(WindowName::Tip), tipShown);
        if (tipShown)
            QVERIFY(m_registry->load(WindowName::Tip)->isVisible());
    }

    // The registrar runs exactly when the function returns true: twice for the first two starts,
    // not at all for the third, then once each for a version change and a folder change that
    // differs only in case, giving 4 in all.
    void registrationFollowsFolderAndVersion()
    {
        CountingRegistrar r;
        // First start: folder unknown; the second start still finds "V" unset.
        QVERIFY(KeepShellRegistrationCurrent(r, QStringLiteral("/opt/kelvora"),
                                             QStringLiteral("1.2.3")));
        QCOMPARE(ReadSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Path")),
                 QStringLiteral("/opt/kelvora"));
        QVERIFY(KeepShellRegistrationCurrent(r, QStringLiteral("/opt/kelvora"),
                                             QStringLiteral("1.2.3")));
        QCOMPARE(ReadSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("V")),
                 QStringLiteral("1.2.3"));
        QVERIFY(!KeepShellRegistrationCurrent(r, QStringLiteral("/opt/kelvora"),
                                              QStringLiteral("1.2.3")));
        QCOMPARE(r.calls, 2);
        // A new version, then a move (compared exactly, case and all).
        QVERIFY(KeepShellRegistrationCurrent(r, QStringLiteral("/opt/kelvora"),
                                             QStringLiteral("1.2.4")));
        QVERIFY(KeepShellRegistrationCurrent(r, QStringLiteral("/opt/Kelvora"),
                                             QStringLiteral("1.2.4")));
        QVERIFY(!KeepShellRegistrationCurrent(r, QStringLiteral("/opt/Kelvora"),
                                              QStringLiteral("1.2.4")));
        QCOMPARE(r.calls, 4);
    }

    // The folder differs from the one the previous test stored, so leftover settings cannot make
    // this first call look current.
    void failedRegistrationIsReportedAndTriedAgain()
    {
        CountingRegistrar r;
        r.problems = {QStringLiteral("Can't write \"/x/mimeapps.list\": the disk is full.")};
        RecordingMessenger messenger(m_journal);
        // A failure still returns true, and the messenger receives one error that contains the
        // registrar's problem text.
        QVERIFY(KeepShellRegistrationCurrent(r, QStringLiteral("/opt/full"),
                                             QStringLiteral("1.0.0"), &messenger));
        QCOMPARE(m_journal.entries.size(), 1);
        QVERIFY(m_journal.entries.first().startsWith(QStringLiteral("message error ")));
        QVERIFY(m_journal.entries.first().contains(r.problems.first()));
        // Not remembered: the next start tries again, and then succeeds.
        r.problems.clear();
        QVERIFY(KeepShellRegistrationCurrent(r, QStringLiteral("/opt/full"),
                                             QStringLiteral("1.0.0"), &messenger));
        QCOMPARE(ReadSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Path")),
                 QStringLiteral("/opt/full"));
        QCOMPARE(r.calls, 2);
        // The retry succeeds without a second message, so the journal still holds only the first
        // error.
        QCOMPARE(m_journal.entries.size(), 1);
    }

    // Windows are shown straight through the registry here, so no launcher is loaded: a and b are
    // the only two windows.
    void closingRule()
    {
        QWidget *a = m_registry->show(WindowName::AlbumPrinter);
        QWidget *b = m_registry->show(WindowName::AlbumViewer);
        QVERIFY(a && b);
        // True means another window remains, so only a closes. The registry drops it once its
        // deferred deletion runs, leaving 1 loaded.
        QVERIFY(m_registry->closeOnlyThis(a));
        a->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_registry->isLoaded(WindowName::AlbumPrinter));
        QCOMPARE(m_registry->loadedCount(), 1);
        // The last window closes everything.
        QVERIFY(!m_registry->closeOnlyThis(b));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_registry->loadedCount(), 0);
    }

private:
    QTemporaryDir m_dir;
    Journal m_journal;
    std::unique_ptr<WindowRegistry> m_registry;
    std::unique_ptr<RecordingMessenger> m_messenger;
    // Read by the dispatcher on every line, so a row or test can switch printers on or off between
    // dispatches.
    FixedPrinters m_printers;
    std::unique_ptr<CommandDispatcher> m_dispatcher;
};

QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
