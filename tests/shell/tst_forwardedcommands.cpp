// SPDX-License-Identifier: GPL-3.0-or-later
// Command lines forwarded by other copies while the Album Printer is busy in
// a dialog (its own or a layout dialog) or a print: they are answered at once and carried out
// afterwards.
#include "AlbumPrinterMenus.h"
#include "AlbumPrinterWindow.h"
#include "CommandDispatcher.h"
#include "CommandQueue.h"
#include "Doc.h"
#include "DocFile.h"
#include "ImagePrinterSystem.h"
#include "InstanceLink.h"
#include "LayoutStore.h"
#include "Messages.h"
#include "ModalHelper.h"
#include "PrintListBox.h"
#include "WindowRegistry.h"
#include "frmAlbumPrinter.h"
#include "frmOnPrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;

namespace {

const QString kPeer = QStringLiteral(KELVORA_TEST_DIR "/linkpeer");

class QuietPrinters : public PrinterPresence
{
public:
    bool isPrinterInstalled() const override { return true; }
};

class Silent : public Messenger
{
public:
    QStringList shown;
    void show(MessageIcon, const QString &text) override { shown.append(text); }
};

// The rows as the view shows them.
QStringList Rows(const PrintListBox *list)
{
    QStringList rows;
    const QAbstractItemModel *model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->index(i, 0).data().toString());
    return rows;
}

} // namespace

class TestForwardedCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void waitsForBusyWindow_data();
    void waitsForBusyWindow();

private:
    // Two copies forward an open of the document and an add; both must be
    // answered while the busy window is still up, and neither may run yet.
    void forwardWhileBusy();

    QTemporaryDir m_dir;
    QString m_document;
    QString m_added;
    QString m_socket;
    ImagePrinterSystem m_printers;
    QuietPrinters m_presence;
    Silent m_messages;
    WindowRegistry *m_registry = nullptr;
    CommandDispatcher *m_dispatcher = nullptr;
    InstanceServer *m_server = nullptr;
    frmAlbumPrinter *m_window = nullptr;
    bool m_forwarded = false;
};

void TestForwardedCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *name : {"a.png", "b.png"}) {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_dir.filePath(QLatin1String(name))));
    }
    m_added = m_dir.filePath(QStringLiteral("b.png"));
    // A document of several rows, so that printing it takes a few rounds.
    Doc doc;
    doc.setPrintScale(Unit::Inch);
    doc.DocSetting().setSpacingX(0.1f);
    doc.DocSetting().setSpacingY(0.1f);
    doc.DefaultPhoto().setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(3);
    doc.DefaultLabel().setPrintScale(Unit::Inch);
    for (int i = 0; i < 6; ++i)
        doc.Add(QStringLiteral("a.png"), m_dir.path() + QLatin1Char('/'));
    m_document = m_dir.filePath(QStringLiteral("a.kvd"));
    QVERIFY(DocFile::SaveDOCFile(doc, m_document));
    m_socket = m_dir.filePath(QStringLiteral("link"));
    SetCurrentPrinterSystem(&m_printers);
}

void TestForwardedCommands::init()
{
    m_registry = new WindowRegistry;
    RegisterAlbumPrinterWindow(*m_registry, m_printers);
    m_registry->adopt(WindowName::DDEServer, new QWidget);
    m_dispatcher = new CommandDispatcher(*m_registry, m_messages, m_presence);
    m_server = new InstanceServer([this](const QString &line) {
        m_dispatcher->DispatchCommandLine(line, CommandDispatcher::Origin::Forwarded);
    });
    QVERIFY(m_server->listen(m_socket));
    m_window = qobject_cast<frmAlbumPrinter *>(m_registry->show(WindowName::AlbumPrinter));
    QVERIFY(m_window);
    QVERIFY(m_window->OpenFile(m_document));
    m_forwarded = false;
    m_messages.shown.clear();
}

void TestForwardedCommands::cleanup()
{
    delete m_server;
    delete m_dispatcher;
    qDeleteAll(m_registry->loadedWindows());
    delete m_registry;
}

void TestForwardedCommands::forwardWhileBusy()
{
    m_forwarded = true;
    const int rowsBefore = m_window->printListBox()->model()->rowCount();
    const QStringList lines[] = {{QStringLiteral("/OpenAlbumPrinterList"), m_document},
                                 {QStringLiteral("/AddAlbumPrinterList"), m_added}};
    for (const QStringList &words : lines) {
        QProcess copy;
        copy.start(kPeer, QStringList{QStringLiteral("send"), m_socket} + words);
        QVERIFY(copy.waitForStarted());
        // Events must run meanwhile: this copy answers on its own loop.
        QTRY_VERIFY_WITH_TIMEOUT(copy.state() == QProcess::NotRunning, 8000);
        QCOMPARE(copy.exitCode(), 0);
    }
    QCOMPARE(m_server->commands().pending(), 2);
    QCOMPARE(m_window->printListBox()->model()->rowCount(), rowsBefore);
}

void TestForwardedCommands::waitsForBusyWindow_data()
{
    QTest::addColumn<QString>("busy");
    // For the layout dialogs: the buttons pressed once the commands are
    // queued, each of which writes into the document the dialog holds.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("asksToSave");
    QTest::newRow("item setting") << "item setting" << QStringList() << true;
    QTest::newRow("message box") << "message box" << QStringList() << false;
    QTest::newRow("print progress") << "print progress" << QStringList() << false;
    // A new layout changes every item of the list, so the open asks too.
    QTest::newRow("layout") << "layout" << QStringList{"cmdOk"} << true;
    QTest::newRow("layout wizard") << "layout wizard" << QStringList{"cmdFinish"} << true;
    // Loading back the layout just saved ends where it began: nothing to save.
    QTest::newRow("load save layout")
        << "load save layout" << QStringList{"cmdNew", "cmdSave", "cmdLoad"} << false;
}

void TestForwardedCommands::waitsForBusyWindow()
{
    QFETCH(QString, busy);
    QFETCH(QStringList, clicks);
    QFETCH(bool, asksToSave);
    PrintListBox *list = m_window->printListBox();
    QSignalSpy dispatched(&m_server->commands(), &CommandQueue::dispatched);

    if (!clicks.isEmpty()) {
        WhenModal([this, clicks](QWidget *modal) {
            forwardWhileBusy();
            // A message from the dialog (a refused value) would leave it open.
            QStringList messages;
            QTimer answer;
            answer.setInterval(20);
            connect(&answer, &QTimer::timeout, this, [&messages] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    messages.append(box->text());
                    box->done(0);
                }
            });
            answer.start();
            for (const QString &name : clicks) {
                auto *button = modal->findChild<QPushButton *>(name);
                QVERIFY2(button, qPrintable(name));
                button->click();
                if (name == QLatin1String("cmdNew"))
                    QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("txtLayout")),
                                     QStringLiteral("Forwarded"));
            }
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
            QVERIFY2(!modal->isVisible(), "the dialog stayed open");
        });
        const AlbumPrinterMenus &menus = m_window->menus();
        QAction *command = busy == QLatin1String("layout")          ? menus.layout
                           : busy == QLatin1String("layout wizard") ? menus.layoutWizard
                                                                    : menus.loadSaveLayout;
        command->trigger();
    } else if (busy == QLatin1String("item setting")) {
        // The dialog edits the item in place: the forwarded open would
        // destroy it under the dialog.
        WhenModal([this](QWidget *modal) {
            forwardWhileBusy();
            for (const char *name : {"chkPhotoSetAsDefault", "chkLabelSetAsDefault"}) {
                auto *box = modal->findChild<QCheckBox *>(QLatin1String(name));
                QVERIFY(box);
                box->setChecked(false);
            }
            qobject_cast<QDialog *>(modal)->accept();
        });
        list->setCurrentRow(0);
        emit list->doubleClicked(list->model()->index(0, 0));
    } else if (busy == QLatin1String("message box")) {
        WhenModal([this](QWidget *modal) {
            forwardWhileBusy();
            qobject_cast<QDialog *>(modal)->accept();
        });
        ShowMessage(m_window, MessageIcon::Information, QStringLiteral("Busy"));
    } else {
        // The job waits at the end of its first sheet while the commands
        // are forwarded, so they surely come in during the job.
        QSemaphore atSheet;
        QSemaphore resume;
        std::atomic<bool> held{false};
        m_printers.target().onNewSheet = [&] {
            if (held.exchange(true))
                return;
            atSheet.release();
            resume.acquire();
        };
        const auto unhook = qScopeGuard([this] { m_printers.target().onNewSheet = nullptr; });
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!atSheet.tryAcquire())
                return;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<frmOnPrinting *>(w) && w->isVisible()) {
                    poll.stop();
                    forwardWhileBusy();
                    break;
                }
            }
            resume.release();
        });
        poll.start();
        // The small pictures print below 150 ppi: print them all the same.
        WhenModalOf<QMessageBox>(
            [](QMessageBox *box) {
                for (QAbstractButton *button : box->buttons())
                    if (box->buttonRole(button) == QMessageBox::AcceptRole)
                        button->click();
            },
            30000);
        m_window->Print();
        QVERIFY(m_printers.target().finished().size() > 0);
    }
    QVERIFY2(m_forwarded, "the busy window never came up");
    QVERIFY(!QTest::currentTestFailed());

    // The edited list is not dropped without a word: the queued open asks.
    bool asked = false;
    if (asksToSave) {
        WhenModalOf<QMessageBox>(
            [&asked](QMessageBox *box) {
                asked = true;
                box->button(QMessageBox::No)->click();
            },
            10000);
    }

    // Now idle: the open runs first, then the add.
    while (dispatched.size() < 2 && dispatched.wait(5000)) {
    }
    QCOMPARE(dispatched.size(), 2);
    QCOMPARE(asked, asksToSave);
    QCOMPARE(m_messages.shown, QStringList{});
    QStringList expected(6, m_dir.filePath(QStringLiteral("a.png")));
    expected.append(m_added);
    QCOMPARE(Rows(list), expected);
    QCOMPARE(m_window->document().Count(), 7);
    if (busy == QLatin1String("load save layout"))
        QVERIFY(LayoutStore::TemplateNames().contains(QStringLiteral("Forwarded")));
}

QTEST_MAIN(TestForwardedCommands)
#include "tst_forwardedcommands.moc"
