// SPDX-License-Identifier: GPL-3.0-or-later
// Registration of the program's verbs in private XDG folders (the test runner
// gives every test its own), checked with the desktop's own tools.
#include "ClassRegistry.h"
#include "DesktopClassRegistry.h"
#include "MimeAppsList.h"
#include "ProgramFiles.h"
#include "ShellVerbs.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

const QString DocumentType = QStringLiteral("application/x-kelvora-print-document");
const QString PictureType = QStringLiteral("application/x-kelvora");
const QStringList EntryIds = {QStringLiteral("kelvora-add-to-album-printer.desktop"),
                              QStringLiteral("kelvora-album-image-viewer.desktop"),
                              QStringLiteral("kelvora-open.desktop"),
                              QStringLiteral("kelvora-slide-show.desktop")};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file below a folder with its content, less the caches that the
// desktop's tools build from the rest.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool cache = path.endsWith(QLatin1String("/mimeinfo.cache")) ||
                           (path.contains(QLatin1String("/mime/")) &&
                            !path.contains(QLatin1String("/mime/packages/")));
        if (!cache)
            files.insert(path, readAll(path));
    }
    return files;
}

QStringList entryMimeTypes(const QString &path)
{
    for (const QByteArray &line : readAll(path).split('\n')) {
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// Runs a tool and gives its standard output; skips the test without it.
QString run(const QString &tool, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000))
        return QStringLiteral("<timed out>");
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

} // namespace

class TestDesktopIntegration : public QObject
{
    Q_OBJECT

private:
    DesktopFolders m_folders;
    QString m_applications;
    QString m_program;
    QTemporaryDir m_dir;

    DesktopShellVerbs
    verbs(DesktopClassRegistry::ClassLookup lookup = &ClassRegistry::ReadExtensionClass)
    {
        return DesktopShellVerbs(m_program, QStringLiteral("kelvora"),
                                 DesktopShellVerbs::PictureExtensions(), m_folders, lookup);
    }

private slots:
    void initTestCase()
    {
        m_folders = DesktopFolders::FromEnvironment();
        QVERIFY2(m_folders.dataHome.contains(QLatin1String("kelvora-test")),
                 "runs only in the test runner's private folders");
        m_applications = m_folders.dataHome + QStringLiteral("/applications");
        // A program folder with every character that needs quoting; the
        // "program" writes down the arguments it receives.
        // (No "%": GLib looks the program up before it undoes "%%".)
        const QString folder = m_dir.path() + QStringLiteral("/it's \"odd\" $HOME \\ `x` (y)");
        m_program = folder + QStringLiteral("/kelvora");
        writeFile(m_program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$KELVORA_ARGS_OUT\"\n");
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner);
    }

    void cleanup()
    {
        verbs().RemoveShellVerbs();
        QFile::remove(m_folders.configHome + QStringLiteral("/mimeapps.list"));
    }

    void registersEveryPictureTypeAndTheDocument()
    {
        verbs().RegisterShellVerbs();
        for (const QString &id : EntryIds)
            QVERIFY2(QFileInfo::exists(m_applications + QLatin1Char('/') + id), qPrintable(id));

        // Each picture extension reaches both picture verbs through its class.
        const QStringList add = entryMimeTypes(m_applications + "/" + EntryIds[0]);
        const QStringList view = entryMimeTypes(m_applications + "/" + EntryIds[1]);
        const DesktopClassRegistry now(m_folders, &ClassRegistry::ReadExtensionClass);
        for (const QString &ext : DesktopShellVerbs::PictureExtensions()) {
            const QString type = now.ReadExtensionClass(ext);
            QVERIFY2(!type.isEmpty(), qPrintable(ext));
            QVERIFY2(add.contains(type) && view.contains(type), qPrintable(ext + " " + type));
        }
        // Extensions without a class of the system's get ours; the others keep theirs.
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("DCX")), PictureType);
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("jpg")), QStringLiteral("image/jpeg"));
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("kvd")), DocumentType);
        QCOMPARE(entryMimeTypes(m_applications + "/" + EntryIds[2]), QStringList{DocumentType});
        QCOMPARE(entryMimeTypes(m_applications + "/" + EntryIds[3]), QStringList{DocumentType});
        const QByteArray package = readAll(now.mimePackagePath());
        QVERIFY(!package.contains("*.jpg"));
        QVERIFY(package.contains("&lt;[Kelvora Printer DOC]&gt;"));

        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (!validate.isEmpty()) {
            for (const QString &id : EntryIds) {
                int code = -1;
                const QString said = run(validate, {m_applications + "/" + id}, &code);
                QVERIFY2(code == 0 && said.isEmpty(), qPrintable(id + ": " + said));
            }
        }
        // The desktop's own MIME and application look-ups agree.
        const QString gio = QStandardPaths::findExecutable("gio");
        if (!gio.isEmpty()) {
            const QString named = m_dir.filePath("album.kvd");
            const QString unnamed = m_dir.filePath("album-without-extension");
            writeFile(named, "<[Kelvora Printer DOC]>\r\n");
            writeFile(unnamed, "<[Kelvora Printer DOC]>\r\n");
            for (const QString &file : {named, unnamed}) {
                const QString info = run(gio, {"info", "-a", "standard::content-type", file});
                QVERIFY2(info.contains(DocumentType), qPrintable(file + ": " + info));
            }
        }
        const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
        if (!xdgMime.isEmpty())
            QCOMPARE(run(xdgMime, {"query", "default", DocumentType}), EntryIds[2]);
        else
            QCOMPARE(MimeAppsList(now.userMimeAppsPath()).defaultsFor(DocumentType),
                     QStringList{EntryIds[2]});
    }

    void execLineHandsOverTheFileIntact_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("switchText");
        const QString png = QStringLiteral("it's a \"test\" $HOME.png");
        const QString kvd = QStringLiteral("it's a \"test\" $HOME \\ `x` 50%.kvd");
        QTest::newRow("add") << EntryIds[0] << png << "/AddAlbumPrinterList";
        QTest::newRow("view") << EntryIds[1] << png << "/ViewImage";
        QTest::newRow("open") << EntryIds[2] << kvd << "/OpenAlbumPrinterList";
        QTest::newRow("slide show") << EntryIds[3] << kvd << "/OpenListForSlideShow";
    }

    void execLineHandsOverTheFileIntact()
    {
        QFETCH(QString, entry);
        QFETCH(QString, file);
        QFETCH(QString, switchText);
        const QString gio = QStandardPaths::findExecutable("gio");
        if (gio.isEmpty())
            QSKIP("needs gio (libglib2.0-bin) to launch desktop entries as file managers do");
        verbs().RegisterShellVerbs();
        const QString path = m_dir.filePath(file);
        writeFile(path, "x");
        const QString out = m_dir.filePath("args.txt");
        QFile::remove(out);
        qputenv("KELVORA_ARGS_OUT", out.toUtf8());
        int code = -1;
        const QString said = run(gio, {"launch", m_applications + "/" + entry, path}, &code);
        QVERIFY2(code == 0, qPrintable(said));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(out).endsWith('\n'), 10000);
        QCOMPARE(QString::fromUtf8(readAll(out)), switchText + "\n" + path + "\n");
    }

    void anotherProgramKeepsItsTypeAndDefault()
    {
        // kvd already belongs to another program, which is its default.
        const QString otherType = QStringLiteral("application/x-other-album");
        const QString userList = m_folders.configHome + QStringLiteral("/mimeapps.list");
        const QByteArray before = "# chosen by the user\n[Default Applications]\n"
                                  "image/jpeg=other-viewer.desktop;\n" +
                                  otherType.toUtf8() +
                                  "=other-album.desktop;\n\n"
                                  "[Added Associations]\nimage/png=other-viewer.desktop;\n";
        writeFile(userList, before);
        for (const char *other : {"other-album.desktop", "other-viewer.desktop"})
            writeFile(m_applications + "/" + other,
                      "[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\n");
        auto lookup = [otherType](const QString &ext) {
            return ext == QLatin1String("kvd") ? otherType : ClassRegistry::ReadExtensionClass(ext);
        };
        verbs(lookup).RegisterShellVerbs();

        QCOMPARE(entryMimeTypes(m_applications + "/" + EntryIds[2]), QStringList{otherType});
        const DesktopClassRegistry now(m_folders, lookup);
        QVERIFY(!readAll(now.mimePackagePath()).contains("*.kvd"));
        QCOMPARE(readAll(userList), before);
        const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
        if (!xdgMime.isEmpty()) {
            QCOMPARE(run(xdgMime, {"query", "default", otherType}),
                     QStringLiteral("other-album.desktop"));
            QCOMPARE(run(xdgMime, {"query", "default", "image/jpeg"}),
                     QStringLiteral("other-viewer.desktop"));
        }
        verbs(lookup).RemoveShellVerbs();
        QCOMPARE(readAll(userList), before);
        for (const char *other : {"other-album.desktop", "other-viewer.desktop"})
            QFile::remove(m_applications + "/" + other);
    }

    void removalLeavesNothingOfOurs()
    {
        const QString otherEntry = m_applications + QStringLiteral("/other-viewer.desktop");
        writeFile(otherEntry, "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                              "MimeType=image/png;\n");
        writeFile(m_folders.configHome + QStringLiteral("/mimeapps.list"),
                  "[Default Applications]\nimage/png=other-viewer.desktop;\n");
        const auto data = snapshot(m_folders.dataHome);
        const auto config = snapshot(m_folders.configHome);

        verbs().RegisterShellVerbs();
        QVERIFY(!MimeAppsList(m_folders.configHome + "/mimeapps.list")
                     .defaultsFor(DocumentType)
                     .isEmpty());
        verbs().RemoveShellVerbs();

        for (const auto &[before, folder] :
             {std::pair{data, m_folders.dataHome}, std::pair{config, m_folders.configHome}}) {
            const auto after = snapshot(folder);
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                QVERIFY2(!it.key().contains(QLatin1String("kelvora-add")) &&
                             !it.key().contains(QLatin1String("kelvora-open")) &&
                             !it.key().endsWith(QLatin1String("kelvora.xml")),
                         qPrintable(it.key()));
                QVERIFY2(!it.value().contains("x-kelvora") && !it.value().contains("kelvora-"),
                         qPrintable(it.key()));
            }
        }

        // Registering again, right after, claims the free extensions again
        // even while the desktop's cache still remembers the old claim.
        verbs().RegisterShellVerbs();
        const DesktopClassRegistry again(m_folders, &ClassRegistry::ReadExtensionClass);
        QCOMPARE(again.ReadExtensionClass(QStringLiteral("pix")), PictureType);
        QVERIFY(readAll(again.mimePackagePath()).contains("*.pix"));
    }

    void programFileLookup_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("readme folder first")
            << QStringList{"readme/readme.htm", "readme.htm"} << "readme/readme.htm";
        QTest::newRow("beside the program") << QStringList{"readme.htm"} << "readme.htm";
        QTest::newRow("a folder is no file") << QStringList{"readme.htm/x"} << "";
        QTest::newRow("neither") << QStringList{} << "";
    }

    void programFileLookup()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        for (const QString &file : present)
            writeFile(folder.filePath(file), "<html></html>");
        const QString found = ProgramFilePath(folder.path(), QStringLiteral("readme.htm"));
        QCOMPARE(found, expected.isEmpty() ? QString() : folder.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
