// SPDX-License-Identifier: GPL-3.0-or-later
// The tip window and the About box.
#include "ClassRegistry.h"
#include "Messages.h"
#include "ModalHelper.h"
#include "SettingsStore.h"
#include "ShellVerbs.h"
#include "StartupRegistration.h"
#include "WindowRegistry.h"
#include "frmAbout.h"
#include "frmTip.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

// QVERIFY here returns only from this helper; the calling test goes on, but it is marked failed.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // The owner's execute bit is added, so the shell scripts written by the tests can be run as
    // programs.
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

QString labelText(QWidget *w, const char *name)
{
    auto *label = w->findChild<QLabel *>(QLatin1String(name));
    // A placeholder instead of a null dereference, so a failing comparison names the label that
    // was not found.
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The button is found by object name; when it is missing, the failure message is that name.
void click(QWidget *w, const char *name)
{
    auto *button = w->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Records each message as the icon's number and its text, e.g. "N text", so tests can compare
// messages without any box being shown.
struct RecordingMessenger : Messenger
{
    QStringList shown;
    void show(MessageIcon icon, const QString &text) override
    {
        shown << QStringLiteral("%1 %2").arg(int(icon)).arg(text);
    }
};

// Returns the desktop entry files named kelvora-*.desktop in the user's applications folder; the
// tests count the program's verbs by them.
QStringList ourEntries()
{
    const QString folder = DesktopFolders::FromEnvironment().dataHome + "/applications";
    return QDir(folder).entryList({"kelvora-*.desktop"}, QDir::Files);
}

} // namespace

class TestShellWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. Removing the setting makes every tip window start with "show at
    // startup" at its default.
    void init()
    {
        RemoveSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Show Tips at Startup"));
    }

    // Each row gives the tips file's bytes and the tips expected from them. Lines end at LF or CR
    // LF, empty lines are kept, the last line feed is optional, and the text is read as UTF-8.
    void tips_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("one line") << QByteArray("Only tip.\n") << QStringList{"Only tip."};
        QTest::newRow("no final line feed") << QByteArray("Only tip.") << QStringList{"Only tip."};
        QTest::newRow("empty line kept")
            << QByteArray("First.\n\nThird.\n") << QStringList{"First.", "", "Third."};
        QTest::newRow("CR LF lines") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"};
        // A lone line feed gives one empty tip, while an empty file gives none.
        QTest::newRow("only an empty line") << QByteArray("\n") << QStringList{""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("UTF-8") << QByteArray("Größe · 10 × 15 cm\n")
                               << QStringList{QStringLiteral("Größe · 10 × 15 cm")};
    }

    void tips()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, tips);
        QTemporaryDir folder;
        writeFile(folder.filePath(frmTip::TipsFileName), content);
        frmTip tip(nullptr, folder.path());
        QCOMPARE(tip.tips(), tips);
        // Every tip shown, first and after "Next Tip", is one of the file's;
        // an empty file leaves the label empty.
        for (int i = 0; i < 20; ++i) {
            if (tips.isEmpty())
                QCOMPARE(tip.tipText(), QString());
            else
                QVERIFY2(tips.contains(tip.tipText()), qPrintable(tip.tipText()));
            click(&tip, "cmdNextTip");
        }
    }

    // No order of tips is checked. Within 200 clicks all three tips of a three-line file must show
    // up, and the loop stops as soon as they have.
    void nextTipReachesEveryTip()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath(frmTip::TipsFileName), "a\nb\nc\n");
        frmTip tip(nullptr, folder.path());
        QSet<QString> seen;
        for (int i = 0; i < 200 && seen.size() < 3; ++i) {
            seen.insert(tip.tipText());
            click(&tip, "cmdNextTip");
        }
        QCOMPARE(seen.size(), 3);
    }

    // The label shows a message that names the folder searched, and "Next Tip" keeps that message.
    void missingTipsFile()
    {
        QTemporaryDir folder;
        frmTip tip(nullptr, folder.path());
        const QString message =
            QStringLiteral("Can't find the file KelvoraTIPOFDAY.TXT in path %1.")
                .arg(folder.path());
        QCOMPARE(tip.tipText(), message);
        click(&tip, "cmdNextTip");
        QCOMPARE(tip.tipText(), message);
        // A folder of that name is no tips file either.
        QVERIFY(QDir(folder.path()).mkdir(frmTip::TipsFileName));
        frmTip again(nullptr, folder.path());
        QCOMPARE(again.tipText(), message);
    }

    // The box starts checked because init removed the setting. Unchecking it and checking it again
    // is each stored as false and then true.
    void showAtStartupCheckBox()
    {
        QTemporaryDir folder;
        auto checkBox = [](frmTip &tip) {
            return tip.findChild<QCheckBox *>(QStringLiteral("chkLoadTipsAtStartup"));
        };
        {
            frmTip tip(nullptr, folder.path());
            QVERIFY(checkBox(tip)->isChecked());
            checkBox(tip)->click();
        }
        // The default passed is true, so a false result shows that false was really stored.
        QCOMPARE(ReadBoolSetting(QStringLiteral("Kelvora"), QStringLiteral("Show Tips at Startup"),
                                 true),
                 false);
        frmTip tip(nullptr, folder.path());
        QVERIFY(!checkBox(tip)->isChecked());
        // The setting is read while this window is still open, so the click itself stores the
        // value.
        checkBox(tip)->click();
        QCOMPARE(ReadBoolSetting(QStringLiteral("Kelvora"), QStringLiteral("Show Tips at Startup"),
                                 false),
                 true);
    }

    // OK on the tip window closes only that window; the album printer stays loaded.
    void tipClosesAloneWhileOthersAreOpen()
    {
        WindowRegistry registry;
        QTemporaryDir folder;
        registry.registerWindow(WindowName::Tip,
                                [&] { return new frmTip(&registry, folder.path()); });
        registry.registerWindow(WindowName::AlbumPrinter, [] { return new QWidget; });
        registry.show(WindowName::AlbumPrinter);
        QPointer<QWidget> tip = registry.show(WindowName::Tip);
        QVERIFY(tip);
        click(tip, "cmdOK");
        // QTRY, because the tip's widget may be deleted later than the click; the QPointer turns
        // null once it is gone.
        QTRY_VERIFY(!tip);
        QVERIFY(registry.isLoaded(WindowName::AlbumPrinter));
        registry.closeAllWindows();
    }

    void aboutTexts()
    {
        QTemporaryDir folder;
        frmAbout about(nullptr, nullptr, folder.path());
        QCOMPARE(about.windowTitle(), QStringLiteral("About Kelvora"));
        QCOMPARE(labelText(&about, "lblTitle"), QStringLiteral("Kelvora"));
        // KELVORA_VERSION is a string literal joined to "Version " at compile time.
        QCOMPARE(labelText(&about, "lblVersion"), QStringLiteral("Version " KELVORA_VERSION));
        QCOMPARE(about.findChild<QPushButton *>("cmdUninstall")->text(),
                 QStringLiteral("Uninstall"));
        QCOMPARE(about.findChild<QPushButton *>("cmdSysInfo")->text(),
                 QStringLiteral("&System Info..."));
        QVERIFY(about.findChild<QPushButton *>("cmdOK")->isDefault());
    }

    // An empty tool means no program of SystemInfoPrograms can be found; the other rows install
    // the first or the last of them.
    void systemInformation_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("none installed") << QString();
        QTest::newRow("first of the list") << frmAbout::SystemInfoPrograms.first();
        QTest::newRow("last of the list") << frmAbout::SystemInfoPrograms.last();
    }

    void systemInformation()
    {
        QFETCH(QString, tool);
        QTemporaryDir bin;
        const QString marker = bin.filePath("started");
        if (!tool.isEmpty())
            writeFile(bin.filePath(tool), "#!/bin/sh\n: > \"" + marker.toUtf8() + "\"\n", true);
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary folder, so no other copy of a tool is found; it is
        // restored right after the click.
        qputenv("PATH", bin.path().toUtf8());
        RecordingMessenger messenger;
        frmAbout about(nullptr, nullptr, bin.path(), &messenger);
        click(&about, "cmdSysInfo");
        qputenv("PATH", path);
        if (tool.isEmpty()) {
            // With no tool installed, exactly one plain message is shown.
            QCOMPARE(messenger.shown,
                     QStringList{QStringLiteral("%1 System Information Is Unavailable At This Time")
                                     .arg(int(MessageIcon::Plain))});
        } else {
            QVERIFY(messenger.shown.isEmpty());
            // The tool runs as a separate process, so the test polls for the marker file.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        }
    }

    // Rows cross an install with an uninstall script against a package install (no script) with
    // the two answers, Yes and No.
    void uninstall_data()
    {
        QTest::addColumn<bool>("script");
        QTest::addColumn<bool>("yes");
        QTest::newRow("script, No") << true << false;
        QTest::newRow("script, Yes") << true << true;
        QTest::newRow("package install, No") << false << false;
        QTest::newRow("package install, Yes") << false << true;
    }

    void uninstall()
    {
        QFETCH(bool, script);
        QFETCH(bool, yes);
        QTemporaryDir folder;
        const QString marker = folder.filePath("uninstalled");
        if (script)
            writeFile(folder.filePath(frmAbout::UninstallScriptName),
                      "#!/bin/sh\n: > \"" + marker.toUtf8() + "\"\n", true);
        // The program's four verbs are on the desktop, and the start that put
        // them there is remembered.
        DesktopShellVerbs verbs(
            folder.filePath("kelvora"), "kelvora", DesktopShellVerbs::PictureExtensionGroups(),
            DesktopFolders::FromEnvironment(), &ClassRegistry::ReadExtensionClass);
        KeepShellRegistrationCurrent(verbs, folder.path(), "1.0.0");
        KeepShellRegistrationCurrent(verbs, folder.path(), "1.0.0");
        // After the two calls above, a third with the same folder and version returns false:
        // nothing is left to register.
        QVERIFY(!KeepShellRegistrationCurrent(verbs, folder.path(), "1.0.0"));
        // The program's four verbs are four desktop entries, and a MIME package file is written
        // next to them.
        QCOMPARE(ourEntries().size(), 4);
        const QString package =
            DesktopFolders::FromEnvironment().dataHome + "/mime/packages/kelvora.xml";
        QVERIFY(QFile::exists(package));

        WindowRegistry registry;
        RecordingMessenger messenger;
        registry.registerWindow(WindowName::AlbumPrinter, [] { return new QWidget; });
        registry.registerWindow(WindowName::About, [&]() -> QWidget * {
            return new frmAbout(&registry, &verbs, folder.path(), &messenger);
        });
        QPointer<QWidget> printer = registry.show(WindowName::AlbumPrinter);
        // The About window is loaded and then shown by hand, while the album printer is shown
        // through the registry, so both are open before the uninstall.
        QPointer<QWidget> about = registry.load(WindowName::About);
        QVERIFY(about);
        about->show();
        QString asked;
        bool noIsDefault = false;
        // Set before the click that opens the question box. The lambda records the box's text and
        // its default button, and then answers Yes or No as the row says.
        WhenModalOf<QMessageBox>([&](QMessageBox *box) {
            asked = box->text();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        click(about, "cmdUninstall");
        QVERIFY(noIsDefault);
        QVERIFY2(asked.contains("Add to Album Printer") && asked.contains(".kvd"),
                 qPrintable(asked));
        // The question names the install folder only when there is a script; otherwise it points
        // to the package manager.
        QCOMPARE(asked.contains(folder.path()), script);
        QCOMPARE(asked.contains("package manager"), !script);

        // On No, nothing changes: the verbs, the registration, the open windows and the script's
        // marker all stay as they were.
        if (!yes) {
            // Nothing changed: verbs, registration, windows.
            QCOMPARE(ourEntries().size(), 4);
            QVERIFY(QFile::exists(package));
            QVERIFY(!KeepShellRegistrationCurrent(verbs, folder.path(), "1.0.0"));
            QVERIFY(printer && about && about->isVisible());
            QVERIFY(messenger.shown.isEmpty());
            QVERIFY(!QFile::exists(marker));
            registry.closeAllWindows();
            QTRY_VERIFY(!printer && !about);
            // The verbs and the remembered registration are removed, so the next rows start from a
            // clean desktop.
            verbs.RemoveShellVerbs();
            ForgetShellRegistration();
            return;
        }
        // On Yes, the verbs and the MIME package are gone, and every window closes, leaving the
        // registry empty.
        QCOMPARE(ourEntries(), QStringList());
        QVERIFY(!QFile::exists(package));
        QTRY_VERIFY(!printer && !about);
        QCOMPARE(registry.loadedCount(), 0);
        // With a script, it is run (its marker appears) and no message is shown; without one, a
        // single message points to the package manager.
        if (script) {
            QVERIFY(messenger.shown.isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        } else {
            QCOMPARE(messenger.shown.size(), 1);
            QVERIFY2(messenger.shown.first().contains("package manager"),
                     qPrintable(messenger.shown.first()));
        }
        // The next start at the same place registers again.
        QVERIFY(KeepShellRegistrationCurrent(verbs, folder.path(), "1.0.0"));
        QCOMPARE(ourEntries().size(), 4);
        // Cleanup, as in the No branch, because the registration above added the verbs again.
        verbs.RemoveShellVerbs();
        ForgetShellRegistration();
    }
};

QTEST_MAIN(TestShellWindows)
#include "tst_shellwindows.moc"
