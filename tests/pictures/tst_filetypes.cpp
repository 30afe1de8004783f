// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypes.h"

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
};

void TestFileTypes::table()
{
    const QList<QPair<QString, QString>> expected = {
        {"Windows Bitmap", "*.bmp;*.dib;*.rle;"},
        {"Windows Meta File", "*.wmf;*.emf;"},
        {"JPEG", "*.jpg;*.jpeg;*.jfif;*.jpe;"},
        {"ICOM", "*.ico;*.cur;"},
        {"Portable Network Graphic", "*.png;"},
        {"PC Paintbrush", "*.pcx;"},
        {"FlashPix", "*.pix;"},
        {"Kodak Photo CD", "*.pcd;"},
        {"Targa", "*.tga;"},
        {"WordPerfect Graphic", "*.wpg;"},
        {"IMG", "*.img;"},
        {"DCX", "*.dcx;"},
        {"EPS", "*.eps;"},
        {"GIF", "*.gif;"},
        {"Tagged Image File Format", "*.tif;*.tiff;"},
        {"AutoCAD DXF", "*.dxf;"},
    };
    const QList<FileType> &table = FileTypeTable();
    QCOMPARE(table.size(), expected.size());
    QStringList names;
    for (qsizetype i = 0; i < table.size(); ++i) {
        QCOMPARE(table[i].name, expected[i].first);
        QCOMPARE(table[i].patterns, expected[i].second);
        names << expected[i].first;
    }
    QCOMPARE(FileTypesMenuCaptions(), names);
}

void TestFileTypes::isPictureFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("picture");
    QTest::newRow("upper case") << "/photos/IMG_0001.JPG" << true;
    QTest::newRow("lower case") << "/photos/img_0001.jpg" << true;
    QTest::newRow("mixed case") << "holiday.Jpeg" << true;
    QTest::newRow("second pattern of a list") << "scan.tiff" << true;
    QTest::newRow("last entry") << "plan.dxf" << true;
    QTest::newRow("cursor") << "arrow.cur" << true;
    QTest::newRow("only an extension") << ".png" << true;
    QTest::newRow("another extension after it") << "notes.jpg.txt" << false;
    QTest::newRow("no dot at all") << "/photos/README" << false;
    QTest::newRow("dot only in the folder") << "/home/ann/trip.2019/photo" << false;
    QTest::newRow("trailing dot") << "photo." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("unknown type") << "clip.webp" << false;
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
    QTest::newRow("only JPEG") << QList<int>{3} << "*.jpg;*.jpeg;*.jfif;*.jpe";
    QTest::newRow("nothing") << QList<int>{} << "";
    QTest::newRow("entries 1 and 5") << QList<int>{1, 5} << "*.bmp;*.dib;*.rle;*.png";
    QTest::newRow("order is the table's") << QList<int>{16, 2} << "*.wmf;*.emf;*.dxf";
    QString all;
    for (const FileType &type : FileTypeTable())
        all += type.patterns;
    all.chop(1);
    QList<int> every;
    for (int i = 1; i <= 16; ++i)
        every << i;
    QTest::newRow("all file types") << every << all;
}

void TestFileTypes::applyFileTypesMenu()
{
    QFETCH(QList<int>, checkedEntries);
    QFETCH(QString, pattern);
    QList<bool> checked(FileTypeTable().size(), false);
    for (int entry : checkedEntries)
        checked[entry - 1] = true;
    QCOMPARE(ApplyFileTypesMenu(checked), pattern);
}

QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
