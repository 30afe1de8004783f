// SPDX-License-Identifier: GPL-3.0-or-later
// The plain rules behind the Album Printer window.
#include "DriveList.h"
#include "FavoriteFolders.h"
#include "FileTypeButtons.h"
#include "FittedPicture.h"
#include "SettingsStore.h"
#include "SplitRegion.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;

class TestAlbumPrinterParts : public QObject
{
    Q_OBJECT

private slots:
    void fittedRect_data();
    void fittedRect();
    void splitterClamp_data();
    void splitterClamp();
    void toolbarPattern_data();
    void toolbarPattern();
    void favoritesAddOnce();
    void favoriteOfDeletedFolderStays();
    void driveOf();
};

void TestAlbumPrinterParts::fittedRect_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("wide picture touches the sides")
        << QSizeF(100, 100) << 2.0 << QRectF(0, 25, 100, 50);
    QTest::newRow("tall picture touches top and bottom")
        << QSizeF(100, 100) << 0.5 << QRectF(25, 0, 50, 100);
    QTest::newRow("equal ratio fills the area")
        << QSizeF(200, 100) << 2.0 << QRectF(0, 0, 200, 100);
    QTest::newRow("a thin band keeps one pixel")
        << QSizeF(105, 97) << 400.0 << QRectF(0, 48, 105, 1);
    QTest::newRow("a tall needle keeps one pixel")
        << QSizeF(105, 97) << 0.001 << QRectF(52, 0, 1, 97);
}

void TestAlbumPrinterParts::fittedRect()
{
    QFETCH(QSizeF, area);
    QFETCH(double, ratio);
    QFETCH(QRectF, expected);
    const QRectF got = FittedRect(area, ratio);
    QCOMPARE(got.width(), expected.width());
    QCOMPARE(got.height(), expected.height());
    QCOMPARE(got.center(), QRectF(QPointF(), area).center());
}

void TestAlbumPrinterParts::splitterClamp_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("expected");
    // The left/right splitter: left pane 2000, right pane 4500, handle 60.
    QTest::newRow("too far left") << 500 << 12000 << 2000;
    QTest::newRow("inside") << 3000 << 12000 << 3000;
    QTest::newRow("too far right") << 11000 << 12000 << 12000 - 4500 - 60;
    QTest::newRow("narrow pane, low position") << 500 << 5000 << 2000;
    QTest::newRow("narrow pane, other position") << 2500 << 5000 << 5000 - 4500 - 60;
}

void TestAlbumPrinterParts::splitterClamp()
{
    QFETCH(int, position);
    QFETCH(int, extent);
    QFETCH(int, expected);
    QCOMPARE(SplitRegion::Clamp(position, extent, 2000, 4500, 60), expected);
}

void TestAlbumPrinterParts::toolbarPattern_data()
{
    QTest::addColumn<bool>("bitmap");
    QTest::addColumn<bool>("gif");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("all") << true << true << true << true
                         << "*.bmp;*.rle;*.wmf;*.emf;*.gif;*.jpg;*.jpeg;*.ico;*.cur";
    QTest::newRow("jpeg and icon") << false << false << true << true << "*.jpg;*.jpeg;*.ico;*.cur";
    QTest::newRow("gif only") << false << true << false << false << "*.gif";
    QTest::newRow("none") << false << false << false << false << "";
}

void TestAlbumPrinterParts::toolbarPattern()
{
    FileTypeButtons buttons;
    QFETCH(bool, bitmap);
    QFETCH(bool, gif);
    QFETCH(bool, jpeg);
    QFETCH(bool, icon);
    buttons.bitmap = bitmap;
    buttons.gif = gif;
    buttons.jpeg = jpeg;
    buttons.icon = icon;
    QTEST(buttons.pattern(), "pattern");
}

void TestAlbumPrinterParts::favoritesAddOnce()
{
    RemoveSection(AppName, FavoriteFolders::Section);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    FavoriteFolders::Add(folder);
    FavoriteFolders::Add(folder);
    QCOMPARE(FavoriteFolders::List(), QStringList{folder});
    QCOMPARE(FavoriteFolders::ExistingFolder(folder), folder);
    QVERIFY(FavoriteFolders::Remove(folder));
    QVERIFY(FavoriteFolders::List().isEmpty());
}

void TestAlbumPrinterParts::favoriteOfDeletedFolderStays()
{
    RemoveSection(AppName, FavoriteFolders::Section);
    QString folder;
    {
        QTemporaryDir dir;
        folder = dir.path() + QLatin1Char('/');
        FavoriteFolders::Add(folder);
    }
    QCOMPARE(FavoriteFolders::List(), QStringList{folder});
    QVERIFY(FavoriteFolders::ExistingFolder(folder).isEmpty());
    QVERIFY(!FavoriteFolders::Remove(folder));
    QCOMPARE(FavoriteFolders::List(), QStringList{folder});
}

void TestAlbumPrinterParts::driveOf()
{
    const QStringList roots{"/home/ann/", "/", "/media/ann/CARD/"};
    QCOMPARE(DriveList::DriveOf(roots, "/media/ann/CARD/DCIM"), QString("/media/ann/CARD/"));
    QCOMPARE(DriveList::DriveOf(roots, "/home/ann"), QString("/home/ann/"));
    QCOMPARE(DriveList::DriveOf(roots, "/usr/share/"), QString("/"));
}

QTEST_MAIN(TestAlbumPrinterParts)
#include "tst_albumprinterparts.moc"
