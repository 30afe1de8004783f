// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypes.h"

#include <QSet>
#include <QTest>

using namespace kelvora;

class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void isPictureFile_data();
    void isPictureFile();
    void applyFileTypesMenu_data();
    void applyFileTypesMenu();
    void jpegExtensions_data();
    void jpegExtensions();
};

void TestFileTypes::table()
{
    // The rules every entry keeps, rather than a copy of the table: the
    // menus, the filters and the file list all lean on them.
    const QList<FileType> &table = FileTypeTable();
    // At least sixteen entries, since the menu rows below check entry 16.
    QVERIFY(table.size() >= 16);
    QStringList names;
    QSet<QString> extensions;
    for (const FileType &type : table) {
        // Names must be present and unique, as the menu captions are compared against them.
        QVERIFY2(!type.name.isEmpty() && !names.contains(type.name), qPrintable(type.name));
        names << type.name;
        // "*.ext;" repeated: each entry ends with a semicolon, no spaces.
        QVERIFY2(type.patterns.endsWith(QLatin1Char(';')), qPrintable(type.patterns));
        // Dropping the final semicolon before splitting keeps an empty last piece out of the list.
        const QStringList patterns = type.patterns.chopped(1).split(QLatin1Char(';'));
        for (const QString &pattern : patterns) {
            QVERIFY2(pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2 &&
                         !pattern.contains(QLatin1Char(' ')),
                     qPrintable(type.patterns));
            // No extension belongs to two types, and each one is a picture.
            QVERIFY2(!extensions.contains(pattern), qPrintable(pattern));
            extensions.insert(pattern);
            // Each extension after a one-letter name, such as a.bmp, must be recognised as a
            // picture.
            QVERIFY(IsPictureFile(QStringLiteral("a") + pattern.mid(1)));
        }
    }
    // The menu shows the types in the table's order.
    QCOMPARE(FileTypesMenuCaptions(), names);
    // Anchors the menus and stored filters rely on.
    QCOMPARE(table.first().name, QStringLiteral("Windows Bitmap"));
    QVERIFY(names.contains(QStringLiteral("JPEG")));
    QVERIFY(extensions.contains(QStringLiteral("*.jpeg")));
}

void TestFileTypes::isPictureFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("picture");
    // Matching ignores case and looks only at the text after the last dot, so a picture extension
    // followed by another one does not count.
    QTest::newRow("upper case") << "/photos/IMG_0001.JPG" << true;
    QTest::newRow("lower case") << "/photos/img_0001.jpg" << true;
    QTest::newRow("mixed case") << "holiday.Jpeg" << true;
    QTest::newRow("second pattern of a list") << "scan.tiff" << true;
    QTest::newRow("last entry") << "plan.dxf" << true;
    QTest::newRow("cursor") << "arrow.cur" << true;
    // A name that is only an extension still counts, unlike a trailing dot or no dot at all.
    QTest::newRow("only an extension") << ".png" << true;
    QTest::newRow("another extension after it") << "notes.jpg.txt" << false;
    QTest::newRow("no dot at all") << "/photos/README" << false;
    // A dot in a folder name does not give the file an extension.
    QTest::newRow("dot only in the folder") << "/home/ann/trip.2019/photo" << false;
    QTest::newRow("trailing dot") << "photo." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("unknown type") << "clip.xcf" << false;
    QTest::newRow("phone photo") << "/DCIM/IMG_0001.HEIC" << true;
    QTest::newRow("camera HEIF") << "DSC0001.hif" << true;
    QTest::newRow("AVIF") << "banner.avif" << true;
    QTest::newRow("WebP") << "clip.webp" << true;
    QTest::newRow("JPEG XL") << "scan.jxl" << true;
    // An extension must match whole; a prefix of jpg is not enough.
    QTest::newRow("not the whole extension") << "a.jp" << false;
}

void TestFileTypes::isPictureFile()
{
    QFETCH(QString, path);
    QFETCH(bool, picture);
    QCOMPARE(IsPictureFile(path), picture);
}

void TestFileTypes::applyFileTypesMenu_data()
{
    QTest::addColumn<QList<int>>("checkedEntries"); // menu numbers, 1-based
    QTest::addColumn<QString>("pattern");
    // Patterns are joined with semicolons and lose the trailing one each table entry has.
    QTest::newRow("only JPEG") << QList<int>{3} << "*.jpg;*.jpeg;*.jfif;*.jpe";
    // No entry checked gives an empty pattern.
    QTest::newRow("nothing") << QList<int>{} << "";
    QTest::newRow("entries 1 and 5") << QList<int>{1, 5} << "*.bmp;*.dib;*.rle;*.png";
    // Entries are taken in table order, not the order they were listed in, so entry 2's patterns
    // come before entry 16's.
    QTest::newRow("order is the table's") << QList<int>{16, 2} << "*.wmf;*.emf;*.dxf";
    // Every type's patterns joined as stored, with the one trailing semicolon chopped off, is what
    // checking all entries must give.
    QString all;
    for (const FileType &type : FileTypeTable())
        all += type.patterns;
    all.chop(1);
    QList<int> every;
    for (int i = 1; i <= int(FileTypeTable().size()); ++i)
        every << i;
    QTest::newRow("all file types") << every << all;
}

void TestFileTypes::applyFileTypesMenu()
{
    QFETCH(QList<int>, checkedEntries);
    QFETCH(QString, pattern);
    // One flag per table entry, unset by default; the 1-based menu numbers set their entries.
    QList<bool> checked(FileTypeTable().size(), false);
    for (int entry : checkedEntries)
        checked[entry - 1] = true;
    QCOMPARE(ApplyFileTypesMenu(checked), pattern);
}

// Runs without a GUI application object; jpegExtensions, defined below, is still run because its
// slot is declared in the class.
QTEST_GUILESS_MAIN(TestFileTypes)
void TestFileTypes::jpegExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("jpeg");
    // Every JPEG name of the table gets the reduced decode, and nothing else.
    QTest::newRow("jpg") << "jpg" << true;
    QTest::newRow("jpeg") << "jpeg" << true;
    QTest::newRow("jfif") << "jfif" << true;
    QTest::newRow("jpe") << "jpe" << true;
    QTest::newRow("png") << "png" << false;
    // Only whole extensions, without the pattern's *. prefix, count.
    QTest::newRow("prefix only") << "jp" << false;
    QTest::newRow("pattern form") << "*.jpg" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFileTypes::jpegExtensions()
{
    QFETCH(QString, extension);
    QFETCH(bool, jpeg);
    QCOMPARE(IsJpegExtension(extension), jpeg);
    // The table's JPEG entry must list exactly the extensions IsJpegExtension accepts, so the two
    // can never disagree.
    QCOMPARE(FileTypeNamed(u"JPEG").extensions().contains(extension), jpeg);
}

#include "tst_filetypes.moc"
