// SPDX-License-Identifier: GPL-3.0-or-later
// Registration of the program's verbs in private XDG folders (the test runner
// gives every test its own), checked with the desktop's own tools.
#include "ClassRegistry.h"
#include "DesktopClassRegistry.h"
#include "MimeAppsList.h"
#include "ProgramFiles.h"
#include "ShellVerbs.h"
#include "SmallDisk.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

// These are the types the registration is expected to give album-printer documents and picture
// extensions that no system type covers.
const QString DocumentType = QStringLiteral("application/x-kelvora-print-document");
const QString PictureType = QStringLiteral("application/x-kelvora");
// This is the only application in the test's system folder; the desktop should keep answering its
// id for JPEG and PNG.
const QString SystemViewer = QStringLiteral("zz-photo-viewer.desktop");
// Tests index this list: [0] and [1] are the picture verbs (add, view), [2] and [3] the document
// verbs (open, slide show).
const QStringList EntryIds = {QStringLiteral("kelvora-add-to-album-printer.desktop"),
                              QStringLiteral("kelvora-album-image-viewer.desktop"),
                              QStringLiteral("kelvora-open.desktop"),
                              QStringLiteral("kelvora-slide-show.desktop")};

// A file that cannot be opened reads as empty, so callers cannot tell a missing file from an empty
// one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first so deep paths in new folders can be written. A failed open records
// the failure but returns only from this helper, so the calling test carries on.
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
        // mimeinfo.cache and everything under a mime folder other than mime/packages are caches
        // rebuilt from entries and package files. Leaving them out keeps rebuilt bytes from
        // counting as changes: for example, .../mime/packages/kelvora.xml is kept, while other
        // files under .../mime/ are skipped.
        const bool cache = path.endsWith(QLatin1String("/mimeinfo.cache")) ||
                           (path.contains(QLatin1String("/mime/")) &&
                            !path.contains(QLatin1String("/mime/packages/")));
        if (!cache)
            files.insert(path, readAll(path));
    }
    return files;
}

// This returns the types from the first "MimeType=" line. 9 is the length of that key, and
// SkipEmptyParts drops the empty piece after the trailing semicolon.
QStringList entryMimeTypes(const QString &path)
{
    for (const QByteArray &line : readAll(path).split('\n')) {
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// Runs a tool and gives its standard output.
QString run(const QString &tool, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.start(tool, arguments);
    // On timeout a marker text is returned and *exitCode is not written, so callers that start it
    // at -1 see a failure.
    if (!p.waitForFinished(30000))
        return QStringLiteral("<timed out>");
    if (exitCode)
        *exitCode = p.exitCode();
    // Error output is appended so tool messages reach the failure text. Trimming drops the final
    // newline, so an answer compares directly with an entry id.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// What the desktop answers for a type: xdg-mime's default, GIO's default,
// and the applications GIO offers in "Open With".
struct Answers
{
    QString xdgMime;
    QString gio;
    QStringList offered;
    // Only the two defaults take part in equality; tests compare the offered lists separately
    // where those must match too.
    bool operator==(const Answers &o) const { return xdgMime == o.xdgMime && gio == o.gio; }
};

Answers ask(const QString &type)
{
    Answers a;
    a.xdgMime = run(QStringLiteral("xdg-mime"), {"query", "default", type});
    // The first line is taken to name gio's default, and its last space-separated word becomes the
    // id. If that line lacks the prefix, gio stays empty, which the tests read as no default.
    // Tab-indented lines are collected as offered applications.
    const QStringList lines = run(QStringLiteral("gio"), {"mime", type}).split(QLatin1Char('\n'));
    const QString prefix = QStringLiteral("Default application for");
    if (!lines.isEmpty() && lines.first().startsWith(prefix))
        a.gio = lines.first().section(QLatin1Char(' '), -1);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('\t')))
            a.offered << line.trimmed();
    }
    return a;
}

QString contentType(const QString &file)
{
    // The type is whatever follows the attribute label; without the label, section gives an empty
    // string.
    const QString info = run(QStringLiteral("gio"), {"info", "-a", "standard::content-type", file});
    return info.section(QStringLiteral("standard::content-type: "), 1).trimmed();
}

} // namespace

class TestDesktopIntegration : public QObject
{
    Q_OBJECT

private:
    // Filled once by initTestCase from the environment it prepares. m_dir lives as long as the
    // test object, so the system folder, the program and the test files persist for the whole run.
    DesktopFolders m_folders;
    QString m_applications;
    QString m_program;
    QTemporaryDir m_dir;

    // A new verbs object is built on each call. lookup defaults to the real class registry and
    // lets a test give an extension a class of its own choosing.
    DesktopShellVerbs
    verbs(DesktopClassRegistry::ClassLookup lookup = &ClassRegistry::ReadExtensionClass)
    {
        return DesktopShellVerbs(m_program, QStringLiteral("kelvora"),
                                 DesktopShellVerbs::PictureExtensionGroups(), m_folders, lookup);
    }

    // The MIME types our verbs list for the picture extensions.
    QStringList pictureTypes() const
    {
        // "img" is mapped by hand to image/x-gem because the registry answers the disk-image type
        // for it. The contains check keeps each type once, in the order first met.
        const DesktopClassRegistry now(m_folders, &ClassRegistry::ReadExtensionClass);
        QStringList types;
        for (const QString &ext : DesktopShellVerbs::PictureExtensions()) {
            const QString type = ext == QLatin1String("img") ? QStringLiteral("image/x-gem")
                                                             : now.ReadExtensionClass(ext);
            if (!types.contains(type))
                types << type;
        }
        return types;
    }

public:
    // QTest calls initMain before the application object exists, so the private mounts are entered
    // before anything else runs; aFullDiskIsReportedAndLeavesTheFilesAsTheyWere skips without
    // them.
    static void initMain() { kelvora::test::EnterPrivateMounts(); }

private slots:
    void initTestCase()
    {
        // A system of our own: one photo viewer for JPEG and PNG pictures, the
        // real MIME database, no defaults anywhere, no desktop's own lists.
        const QString system = m_dir.filePath("system");
        QDir().mkpath(system + "/applications");
        // The link gives the desktop tools the real MIME database without copying it.
        QVERIFY(QFile::link("/usr/share/mime", system + "/mime"));
        writeFile(system + "/applications/" + SystemViewer,
                  "[Desktop Entry]\nType=Application\nName=Photo Viewer\nExec=true %f\n"
                  "MimeType=image/jpeg;image/png;\n");
        // Where the tool exists, it builds the cache of which application opens which type from
        // the single entry written above.
        const QString cacheTool = QStandardPaths::findExecutable("update-desktop-database");
        if (!cacheTool.isEmpty())
            run(cacheTool, {system + "/applications"});
        // XDG_DATA_DIRS now holds only the private system folder, and XDG_CONFIG_DIRS points at a
        // folder that is never created. With XDG_CURRENT_DESKTOP unset as well, no system-wide or
        // desktop-specific defaults enter the look-ups.
        qputenv("XDG_DATA_DIRS", system.toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath("etc-xdg").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        m_folders = DesktopFolders::FromEnvironment();
        // This stops the run before anything is written if the data home is not the runner's
        // private one.
        QVERIFY2(m_folders.dataHome.contains(QLatin1String("kelvora-test")),
                 "runs only in the test runner's private folders");
        m_applications = m_folders.dataHome + QStringLiteral("/applications");
        // A program folder with every character that needs quoting; the
        // "program" writes down the arguments it receives.
        // (No "%": GLib looks the program up before it undoes "%%".)
        const QString folder = m_dir.path() + QStringLiteral("/it's \"odd\" $HOME \\ `x` (y)");
        // The folder name gathers a quote, double quotes, $HOME, a backslash, backticks and
        // parentheses; each must survive the Exec line for the program to be found.
        m_program = folder + QStringLiteral("/kelvora");
        // The script writes each argument on its own line to the file named by KELVORA_ARGS_OUT,
        // so a test can read back exactly what it received.
        writeFile(m_program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$KELVORA_ARGS_OUT\"\n");
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner);
    }

    void cleanup()
    {
        // This runs after every test. Removing the verbs and the user's list returns the folders
        // to having no defaults, so one test's registration does not leak into the next.
        verbs().RemoveShellVerbs();
        QFile::remove(m_folders.configHome + QStringLiteral("/mimeapps.list"));
    }

    // This checks a single registration: all four entries exist, types are listed per extension,
    // the package content is right, and the desktop tools agree.
    void registersEveryPictureTypeAndTheDocument()
    {
        verbs().RegisterShellVerbs();
        for (const QString &id : EntryIds)
            QVERIFY2(QFileInfo::exists(m_applications + QLatin1Char('/') + id), qPrintable(id));

        // Each picture extension reaches both picture verbs through its class.
        const QStringList add = entryMimeTypes(m_applications + "/" + EntryIds[0]);
        const QStringList view = entryMimeTypes(m_applications + "/" + EntryIds[1]);
        const DesktopClassRegistry now(m_folders, &ClassRegistry::ReadExtensionClass);
        // Each picture extension's type must appear in both the add and the view entry.
        for (const QString &ext : DesktopShellVerbs::PictureExtensions()) {
            const QString type = ext == QLatin1String("img") ? QStringLiteral("image/x-gem")
                                                             : now.ReadExtensionClass(ext);
            QVERIFY2(!type.isEmpty(), qPrintable(ext));
            QVERIFY2(add.contains(type) && view.contains(type), qPrintable(ext + " " + type));
        }
        // Disk images share ".img" with GEM pictures: theirs is not a picture type.
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("img")),
                 QStringLiteral("application/x-raw-disk-image"));
        QVERIFY(!add.contains("application/x-raw-disk-image"));
        // Extensions the database lacks join the type of their siblings.
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("jfif")), QStringLiteral("image/jpeg"));
        // Extensions without a class of the system's get ours; the others keep theirs.
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("DCX")), PictureType);
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("jpg")), QStringLiteral("image/jpeg"));
        QCOMPARE(now.ReadExtensionClass(QStringLiteral("kvd")), DocumentType);
        QCOMPARE(entryMimeTypes(m_applications + "/" + EntryIds[2]), QStringList{DocumentType});
        QCOMPARE(entryMimeTypes(m_applications + "/" + EntryIds[3]), QStringList{DocumentType});
        // The package gets globs only for extensions the system lacks, so "*.jpg" must be absent.
        // The document's magic text appears XML-escaped, with angle brackets written as entities.
        const QByteArray package = readAll(now.mimePackagePath());
        QVERIFY(!package.contains("*.jpg"));
        QVERIFY(package.contains("&lt;[Kelvora Printer DOC]&gt;"));

        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        // The validator is optional; a clean entry gives exit code 0 and no output.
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
            // The same magic text goes into a file with and a file without the kvd extension; the
            // second shows the type is found from content alone.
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
        // Without xdg-mime, the default is read straight from the user's list.
        if (!xdgMime.isEmpty())
            QCOMPARE(run(xdgMime, {"query", "default", DocumentType}), EntryIds[2]);
        else
            QCOMPARE(MimeAppsList(now.userMimeAppsPath()).defaultsFor(DocumentType),
                     QStringList{EntryIds[2]});
    }

    void picturesKeepOpeningWithWhatOpenedThem()
    {
        // Every step compares the desktop's own answers, so the test skips unless all three tools
        // are present.
        for (const char *tool : {"xdg-mime", "gio", "update-desktop-database"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP("needs xdg-mime, gio and update-desktop-database to ask the desktop");
        }
        const QString gem = m_dir.filePath("scan.img");
        const QString disk = m_dir.filePath("disk.img");
        const QString jfif = m_dir.filePath("photo.jfif");
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(gem);
        QVERIFY(QFile::copy(KELVORA_FIXTURES "/pictures/gem_mono.img", gem));
        // This is a 1024-byte zeroed sector with two marker bytes at offsets 510 and 511. The
        // content check below expects the database to type it as a raw disk image.
        QByteArray sector(1024, '\0');
        sector[510] = char(0x55);
        sector[511] = char(0xaa);
        writeFile(disk, sector);
        // The length 11 is given so the zero bytes inside the header are kept; a plain C string
        // would stop at the first zero.
        writeFile(jfif, QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11));

        // The document and disk-image types are added so the after-removal comparison covers them
        // too.
        QStringList types = pictureTypes();
        types << DocumentType << QStringLiteral("application/x-raw-disk-image");
        QMap<QString, Answers> before;
        for (const QString &type : std::as_const(types))
            before.insert(type, ask(type));
        QCOMPARE(before.value("image/jpeg").gio, SystemViewer);
        QCOMPARE(before.value("image/jpeg").xdgMime, SystemViewer);
        QCOMPARE(before.value("image/png").xdgMime, SystemViewer);

        // Registration must report no problems.
        QVERIFY(verbs().RegisterShellVerbs().isEmpty());
        for (const QString &type : pictureTypes()) {
            const Answers now = ask(type);
            // Where something opened the type, it still does; where nothing
            // did, one of ours is all there is to offer.
            if (!before.value(type).gio.isEmpty()) {
                QVERIFY2(now == before.value(type), qPrintable(type + ": " + now.gio));
            } else {
                QVERIFY2(EntryIds.mid(0, 2).contains(now.gio), qPrintable(type + ": " + now.gio));
            }
            // Whatever the default, both picture entries must be in each picture type's "Open
            // With" list.
            for (const QString &id : EntryIds.mid(0, 2))
                QVERIFY2(now.offered.contains(id), qPrintable(type + " lacks " + id));
        }
        QCOMPARE(ask(DocumentType).gio, EntryIds[2]);
        QCOMPARE(ask(DocumentType).xdgMime, EntryIds[2]);
        // Content decides where the extension is shared or unknown.
        QCOMPARE(contentType(jfif), QStringLiteral("image/jpeg"));
        QCOMPARE(contentType(gem), QStringLiteral("image/x-gem"));
        QCOMPARE(contentType(disk), QStringLiteral("application/x-raw-disk-image"));
        // None of the entries may be offered for the disk-image type sharing ".img".
        const Answers diskImage = ask(QStringLiteral("application/x-raw-disk-image"));
        for (const QString &id : EntryIds)
            QVERIFY2(!diskImage.offered.contains(id), qPrintable(id));

        // After removal the defaults and offered lists match the baseline exactly, and no user
        // list is left behind.
        QVERIFY(verbs().RemoveShellVerbs().isEmpty());
        for (const QString &type : std::as_const(types)) {
            const Answers now = ask(type);
            QVERIFY2(now == before.value(type), qPrintable(type + ": " + now.gio));
            QCOMPARE(now.offered, before.value(type).offered);
        }
        QVERIFY(!QFile::exists(m_folders.configHome + "/mimeapps.list"));
    }

    void theUsersOwnChoicesStand()
    {
        // An explicit default of the user's, an added association, and one
        // default for a type no application of the system opens.
        const QString userList = m_folders.configHome + QStringLiteral("/mimeapps.list");
        // mine is written first so the byte-for-byte comparison after removal has a fixed
        // baseline.
        const QByteArray mine = "[Default Applications]\nimage/png=other-viewer.desktop;\n\n"
                                "[Added Associations]\nimage/gif=other-viewer.desktop;\n";
        writeFile(userList, mine);
        writeFile(m_applications + "/other-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\n");
        verbs().RegisterShellVerbs();
        const MimeAppsList list(userList);
        // The user's explicit PNG default stays. JPEG, which only the system viewer opened, gets
        // that viewer written as an explicit default.
        QCOMPARE(list.defaultsFor("image/png"), QStringList{"other-viewer.desktop"});
        QCOMPARE(list.defaultsFor("image/jpeg"), QStringList{SystemViewer});
        // The added association already comes before our entries for GIO,
        // but xdg-mime reads no associations: kept as the default too.
        QCOMPARE(list.defaultsFor("image/gif"), QStringList{"other-viewer.desktop"});
        // A picture type nothing opened before gets no line in the user's list.
        QVERIFY(list.defaultsFor("image/bmp").isEmpty());
        // A second registration (a new version) keeps the same, and removal
        // leaves the user's file as it was.
        verbs().RegisterShellVerbs();
        QCOMPARE(MimeAppsList(userList).defaultsFor("image/jpeg"), QStringList{SystemViewer});
        verbs().RemoveShellVerbs();
        // Removal restores the user's file byte for byte.
        QCOMPARE(readAll(userList), mine);
        // cleanup does not remove this entry, so the test removes it itself.
        QFile::remove(m_applications + "/other-viewer.desktop");
    }

    void aFullDiskIsReportedAndLeavesTheFilesAsTheyWere()
    {
        kelvora::test::SmallDisk disk(256 * 1024);
        if (!disk.isValid())
            QSKIP("no private mount namespace here to make a small file system in");
        // Only the config and data homes move onto the 256 KiB file system; everything else stays
        // where initTestCase put it.
        DesktopFolders folders = m_folders;
        folders.configHome = disk.filePath("config");
        folders.dataHome = disk.filePath("data");
        const QString list = folders.configHome + "/mimeapps.list";
        const QByteArray old = "[Default Applications]\ntext/plain=editor.desktop;\n";
        QDir().mkpath(folders.configHome);
        writeFile(list, old);
        // The disk is filled after the user's list is written, so registration meets a full disk
        // on every write.
        QVERIFY(disk.fill(0));
        DesktopShellVerbs full(m_program, "kelvora", DesktopShellVerbs::PictureExtensionGroups(),
                               folders, &ClassRegistry::ReadExtensionClass);
        const QStringList problems = full.RegisterShellVerbs();
        // Every problem must name the full disk, and the list file and the open entry must each be
        // reported exactly once.
        QVERIFY(!problems.isEmpty());
        for (const QString &problem : problems)
            QVERIFY2(problem.contains("the disk is full"), qPrintable(problem));
        QVERIFY2(problems.filter("mimeapps.list").size() == 1, qPrintable(problems.join('\n')));
        QVERIFY2(problems.filter("kelvora-open.desktop").size() == 1,
                 qPrintable(problems.join('\n')));
        QCOMPARE(readAll(list), old);
        // Nothing half-written is left to be read as an entry.
        for (const QString &id : EntryIds)
            QVERIFY(!QFile::exists(folders.dataHome + "/applications/" + id));
    }

    void execLineHandsOverTheFileIntact_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("switchText");
        // The kvd name adds a backslash, backticks and a percent sign; Exec lines use "%" for
        // field codes, so it must come through literally.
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
        // The output file is removed first so a file from an earlier row cannot satisfy the wait.
        QFile::remove(out);
        // The variable is inherited by gio and by the program it launches.
        qputenv("KELVORA_ARGS_OUT", out.toUtf8());
        int code = -1;
        const QString said = run(gio, {"launch", m_applications + "/" + entry, path}, &code);
        QVERIFY2(code == 0, qPrintable(said));
        // gio launch may return before the program has written, so the file is polled for up to 10
        // seconds until it ends with a newline.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(out).endsWith('\n'), 10000);
        // Exactly two arguments must arrive: the entry's switch, then the path unchanged.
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
        // kvd is given another program's type here; every other extension keeps the registry's
        // answer.
        auto lookup = [otherType](const QString &ext) {
            return ext == QLatin1String("kvd") ? otherType : ClassRegistry::ReadExtensionClass(ext);
        };
        verbs(lookup).RegisterShellVerbs();

        // The open entry follows kvd to the other program's type, and no "*.kvd" glob is claimed
        // for it.
        QCOMPARE(entryMimeTypes(m_applications + "/" + EntryIds[2]), QStringList{otherType});
        const DesktopClassRegistry now(m_folders, lookup);
        QVERIFY(!readAll(now.mimePackagePath()).contains("*.kvd"));
        // Every line of the user's stays; only defaults that keep what opened
        // a picture type come in (the added association for PNG among them).
        const QByteArray after = readAll(userList);
        // Every original line must still be present. No "kelvora-" text means none of our entries
        // became a default.
        for (const QByteArray &line : before.split('\n'))
            QVERIFY2(after.contains(line), line.constData());
        QVERIFY(!after.contains("kelvora-"));
        const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
        if (!xdgMime.isEmpty()) {
            // xdg-mime must still answer the other programs for their types.
            QCOMPARE(run(xdgMime, {"query", "default", otherType}),
                     QStringLiteral("other-album.desktop"));
            QCOMPARE(run(xdgMime, {"query", "default", "image/jpeg"}),
                     QStringLiteral("other-viewer.desktop"));
        }
        verbs(lookup).RemoveShellVerbs();
        // Removal restores the user's file exactly.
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
        // The snapshots are taken after the other viewer and its default exist, so those count as
        // the user's own files.
        const auto data = snapshot(m_folders.dataHome);
        const auto config = snapshot(m_folders.configHome);

        verbs().RegisterShellVerbs();
        // Registration did write a document default, so the removal below has something of ours to
        // undo.
        QVERIFY(!MimeAppsList(m_folders.configHome + "/mimeapps.list")
                     .defaultsFor(DocumentType)
                     .isEmpty());
        verbs().RemoveShellVerbs();

        for (const auto &[before, folder] :
             {std::pair{data, m_folders.dataHome}, std::pair{config, m_folders.configHome}}) {
            const auto after = snapshot(folder);
            // Every file from before must match its old content; a file that vanished reads as
            // empty and fails unless it was empty.
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                // No file may remain whose name or content carries our entries, our package or our
                // picture type.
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
        // The freed "pix" extension is classed as ours again and its glob is back in the package;
        // cleanup removes this registration.
        const DesktopClassRegistry again(m_folders, &ClassRegistry::ReadExtensionClass);
        QCOMPARE(again.ReadExtensionClass(QStringLiteral("pix")), PictureType);
        QVERIFY(readAll(again.mimePackagePath()).contains("*.pix"));
    }

    void programFileLookup_data()
    {
        // ProgramFilePath prefers readme/readme.htm, falls back to readme.htm beside the program,
        // ignores a folder with that name, and gives a null string when nothing fits.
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
        // An empty expected value stands for the null string returned when no file is found.
        QCOMPARE(found, expected.isEmpty() ? QString() : folder.filePath(expected));
    }
};

// No QApplication with a display is created, so these tests can run headless.
QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
