// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAttributes.h"
#include "FilePattern.h"
#include "FileTypeCache.h"
#include "FolderLister.h"
#include "ListingText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kelvora;

namespace {

void makeFile(const QString &path, qint64 bytes = 0)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(QByteArray(bytes, 'x'));
}

// Names in the order listFolder returned them, so tests can check ordering.
QStringList names(const QList<FileEntry> &entries)
{
    QStringList result;
    for (const FileEntry &e : entries)
        result.append(e.name());
    return result;
}

} // namespace

class TestFileListing : public QObject
{
    Q_OBJECT

private slots:
    void splitPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("one") << "*.*" << QStringList{"*.*"};
        QTest::newRow("trailing separator") << "*.bmp;*.jpg;" << QStringList{"*.bmp", "*.jpg"};
        // Splitting stops at the first empty piece, so nothing after ";;" is kept, and a leading
        // separator yields no pieces at all.
        QTest::newRow("empty piece ends the walk") << "*.bmp;;*.jpg" << QStringList{"*.bmp"};
        QTest::newRow("leading separator") << ";*.jpg" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        // A repeated piece is dropped and the first occurrence keeps its place.
        QTest::newRow("repeats dropped") << "*.jpg;*.png;*.jpg" << QStringList{"*.jpg", "*.png"};
        // Spaces are kept as part of a piece; the space-is-literal match row below shows such a
        // piece then fails to match.
        QTest::newRow("not trimmed") << "*.jpg; *.png" << QStringList{"*.jpg", " *.png"};
    }
    void splitPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, pieces);
        QCOMPARE(FilePattern::split(pattern), pieces);
    }

    void patternMatching_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        // "*.*" matches a name with no dot as well as one starting with a dot.
        QTest::newRow("star dot star, no extension") << "*.*"
                                                     << "README" << true;
        QTest::newRow("star dot star, dot file") << "*.*"
                                                 << ".hidden" << true;
        // Matching ignores case.
        QTest::newRow("extension any case") << "*.jpg"
                                            << "IMG_0001.JPG" << true;
        QTest::newRow("other extension") << "*.jpg"
                                         << "a.jpeg" << false;
        // The pattern must match the whole name, not a prefix of it.
        QTest::newRow("extension must end") << "*.jpg"
                                            << "a.jpg.txt" << false;
        QTest::newRow("question mark") << "IMG_????.*"
                                       << "img_0042.png" << true;
        // Each question mark stands for exactly one character: "042" has three where four are
        // needed.
        QTest::newRow("question mark counts") << "IMG_????.*"
                                              << "img_042.png" << false;
        // "name.*" also matches the bare name without any dot.
        QTest::newRow("name dot star without extension") << "notes.*"
                                                         << "notes" << true;
        QTest::newRow("space is literal") << " *.png"
                                          << "a.png" << false;
        // The star may match nothing, so ".jpg" alone matches "*.jpg".
        QTest::newRow("extension alone") << "*.jpg"
                                         << ".jpg" << true;
        // The dot in the pattern is literal and required.
        QTest::newRow("extension without its dot") << "*.jpeg"
                                                   << "jpeg" << false;
        // Case is folded beyond ASCII, so Ä matches ä.
        QTest::newRow("extension beyond latin letters") << "*.ÄRW"
                                                        << "x.ärw" << true;
        // Brackets form a character set: "[jp]" matches j or p, so "ppg" matches.
        QTest::newRow("bracket is a set") << "*.[jp]pg"
                                          << "a.ppg" << true;
    }
    void patternMatching()
    {
        QFETCH(QString, piece);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(FilePattern(piece).matches(name), matches);
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Sizes round up to whole kilobytes of 1024 bytes: 0 gives 0KB, 1 byte gives 1KB.
        QTest::newRow("empty") << qint64(0) << "0KB";
        QTest::newRow("one byte") << qint64(1) << "1KB";
        QTest::newRow("exactly 1024") << qint64(1024) << "1KB";
        // 1025 bytes is one byte over 1KB, so it rounds up to 2KB.
        QTest::newRow("1025") << qint64(1025) << "2KB";
        // 5 * 1024^3 bytes is 5242880 KB; the extra byte rounds up to 5242881, written without
        // digit grouping.
        QTest::newRow("large") << qint64(5) * 1024 * 1024 * 1024 + 1 << "5242881KB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ListingText::sizeText(bytes), text);
    }

    void writtenTimeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        // The 450 milliseconds never appear in the text; the format stops at seconds.
        const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 450));
        QTest::newRow("us") << "en_US" << afternoon << "3/5/24 2:07:09 PM";
        QTest::newRow("german") << "de_DE" << afternoon << "05.03.24 14:07:09";
        // The expected text is built at run time from this locale's short date and a fixed H:mm:ss
        // time, so it follows whatever locale data is installed.
        QTest::newRow("zone in parentheses")
            << "fa_IR" << afternoon
            << QLocale("fa_IR").toString(QDate(2024, 3, 5), QLocale::ShortFormat) + " " +
                   QLocale("fa_IR").toString(QTime(14, 7, 9), QStringLiteral("H:mm:ss"));
        // A time of midnight shows the date alone; the 300 milliseconds still count as midnight,
        // since only seconds are shown.
        QTest::newRow("midnight leaves out the time")
            << "de_DE" << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0, 300)) << "05.03.24";
        // One second past midnight is enough for the time to be written.
        QTest::newRow("one second past midnight")
            << "de_DE" << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)) << "05.03.24 00:00:01";
    }
    void writtenTimeText()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(ListingText::writtenTimeText(time, QLocale(locale)), text);
    }

    void typeText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("described class") << "holiday.JPG"
                                         << "JPEG image";
        // A known class without a description gives an empty type, not the extension.
        QTest::newRow("class without description") << "notes.nodesc"
                                                   << "";
        // When the lookup finds no class, the type is the extension in lower case.
        QTest::newRow("no class gives the extension") << "data.ZZQX"
                                                      << "zzqx";
        QTest::newRow("no dot") << "README"
                                << "";
        // A trailing dot gives an empty extension, and so an empty type.
        QTest::newRow("trailing dot") << "odd."
                                      << "";
        // Only the text after the last dot is the extension.
        QTest::newRow("last dot counts") << "archive.tar.jpg"
                                         << "JPEG image";
    }
    void typeText()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        // This lookup replaces the MIME database: it returns a MIME name and a description, and an
        // empty Lookup means the extension has no class.
        FileTypeCache cache([](const QString &extension) -> FileTypeCache::Lookup {
            if (extension == QLatin1String("jpg"))
                return {QStringLiteral("image/jpeg"), QStringLiteral("JPEG image")};
            if (extension == QLatin1String("nodesc"))
                return {QStringLiteral("application/x-nodesc"), QString()};
            return {};
        });
        QCOMPARE(cache.typeOf(name), type);
    }

    void typeLookedUpOncePerExtension()
    {
        QStringList asked;
        FileTypeCache cache([&asked](const QString &extension) -> FileTypeCache::Lookup {
            asked.append(extension);
            return {};
        });
        // The extension is lowercased before lookup, and each answer is cached, so "PNG" and the
        // later "png" reuse the first lookup and only png and gif are asked for.
        cache.typeOf(QStringLiteral("a.png"));
        cache.typeOf(QStringLiteral("b.PNG"));
        cache.typeOf(QStringLiteral("c.gif"));
        cache.typeOf(QStringLiteral("d.png"));
        QCOMPARE(asked, (QStringList{"png", "gif"}));
    }

    void typeFromSharedMimeDatabase()
    {
        // Without a lookup function the cache answers from the shared MIME database, falling back
        // to the extension for an unknown one.
        FileTypeCache cache;
        QCOMPARE(cache.typeOf(QStringLiteral("photo.jpg")), QStringLiteral("JPEG image"));
        QCOMPARE(cache.typeOf(QStringLiteral("photo.zzqxunknown")), QStringLiteral("zzqxunknown"));
    }

    void patternOrderAndDuplicates()
    {
        QTemporaryDir dir;
        for (const char *name : {"b.jpg", "a.bmp", "c.JPG", "d.bmp", "e.png", "f.bmp"})
            makeFile(dir.filePath(QString::fromLatin1(name)));
        // A folder whose name matches the pattern must still be left out of the listing.
        QDir(dir.path()).mkdir(QStringLiteral("folder.jpg"));
        FileTypeCache types;

        // The listing is built piece by piece: the three .bmp files come first, then b.jpg and
        // c.JPG; e.png and the folder match no piece, giving five names.
        const QStringList byPattern =
            names(listFolder(dir.path(), QStringLiteral("*.bmp;*.jpg;"), {}, types));
        QCOMPARE(byPattern.size(), 5);
        for (int i = 0; i < byPattern.size(); ++i)
            QCOMPARE(byPattern[i].endsWith(QLatin1String(".bmp")), i < 3);

        const QStringList all =
            names(listFolder(dir.path(), QStringLiteral("*.*;*.png;*.jpg"), {}, types));
        QCOMPARE(all.size(), 6); // the folder is skipped, every file listed once
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 6);

        // An empty pattern and a pattern with a leading separator both split into no pieces, so
        // nothing is listed.
        QVERIFY(listFolder(dir.path(), QString(), {}, types).isEmpty());
        QVERIFY(listFolder(dir.path(), QStringLiteral(";*.*"), {}, types).isEmpty());
        // A folder that does not exist yields an empty list rather than an error.
        QVERIFY(
            listFolder(dir.filePath(QStringLiteral("missing")), QStringLiteral("*.*"), {}, types)
                .isEmpty());
    }

    void attributeFilters_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("system");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("defaults") << false << true << false
                                  << QStringList{"plain.jpg", "locked.jpg"};
        // With read-only excluded, locked.jpg is dropped.
        QTest::newRow("no read-only") << false << false << false << QStringList{"plain.jpg"};
        // Including hidden files adds .secret.jpg, the name with a leading dot.
        QTest::newRow("hidden too")
            << true << true << false << QStringList{".secret.jpg", "plain.jpg", "locked.jpg"};
        // Including system entries lists the named pipe, while read-only stays excluded, so
        // locked.jpg is dropped.
        QTest::newRow("album printer")
            << true << false << true << QStringList{".secret.jpg", "pipe.jpg", "plain.jpg"};
    }
    void attributeFilters()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, readOnly);
        QFETCH(bool, system);
        QFETCH(QStringList, listed);

        QTemporaryDir dir;
        makeFile(dir.filePath(QStringLiteral("plain.jpg")), 10);
        // The leading dot is what makes this file hidden.
        makeFile(dir.filePath(QStringLiteral(".secret.jpg")));
        makeFile(dir.filePath(QStringLiteral("locked.jpg")));
        // Only read permissions are left, which makes the file read-only.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked.jpg")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // mkfifo makes a named pipe, not a regular file; the expected rows treat it as a system
        // entry.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.jpg"))).constData(), 0644),
            0);
        FileTypeCache types;
        QStringList found = names(
            listFolder(dir.path(), QStringLiteral("*.jpg"), {hidden, readOnly, system}, types));
        found.sort();
        listed.sort();
        QCOMPARE(found, listed);
    }

    void attributeLetters()
    {
        QTemporaryDir dir;
        makeFile(dir.filePath(QStringLiteral("plain.jpg")));
        makeFile(dir.filePath(QStringLiteral(".locked.jpg")));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral(".locked.jpg")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0644), 0);
        // The link points at a name that was never created, so it dangles; it is still listed and
        // lettered S.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                            dir.filePath(QStringLiteral("dangling"))));

        FileTypeCache types;
        QHash<QString, QString> letters;
        for (const FileEntry &e :
             listFolder(dir.path(), QStringLiteral("*.*"), {true, true, true}, types))
            letters.insert(e.name(), e.texts[FileEntry::Attribution]);
        // A plain file gets N; a hidden read-only file combines H and R in that order.
        QCOMPARE(letters.value(QStringLiteral("plain.jpg")), QStringLiteral("N"));
        QCOMPARE(letters.value(QStringLiteral(".locked.jpg")), QStringLiteral("HR"));
        QCOMPARE(letters.value(QStringLiteral("pipe")), QStringLiteral("S"));
        QCOMPARE(letters.value(QStringLiteral("dangling")), QStringLiteral("S"));
    }

    void rowTexts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Scan.JPG"));
        // 1025 bytes, one over 1KB, so the size column shows 2KB.
        makeFile(path, 1025);
        const QDateTime midnight(QDate(2023, 11, 30), QTime(0, 0));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Setting the write time to midnight makes the written-time column show only the date, in
        // the system locale's short format.
        QVERIFY(f.setFileTime(midnight, QFileDevice::FileModificationTime));
        f.close();

        // Every extension maps to the JPEG description, so the type column does not depend on the
        // system's MIME data.
        FileTypeCache types([](const QString &) -> FileTypeCache::Lookup {
            return {QStringLiteral("image/jpeg"), QStringLiteral("JPEG image")};
        });
        const QList<FileEntry> entries = listFolder(dir.path(), QStringLiteral("*.*"), {}, types);
        QCOMPARE(entries.size(), 1);
        const FileEntry &e = entries.first();
        QCOMPARE(e.texts[FileEntry::Name], QStringLiteral("Scan.JPG"));
        QCOMPARE(e.texts[FileEntry::Size], QStringLiteral("2KB"));
        QCOMPARE(e.texts[FileEntry::Type], QStringLiteral("JPEG image"));
        QCOMPARE(e.texts[FileEntry::WrittenTime],
                 QLocale::system().toString(midnight.date(), QLocale::ShortFormat));
    }
};

QTEST_GUILESS_MAIN(TestFileListing)
#include "tst_filelisting.moc"
