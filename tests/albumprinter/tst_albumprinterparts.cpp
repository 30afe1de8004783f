// SPDX-License-Identifier: GPL-3.0-or-later
// The plain rules behind the Album Printer window.
#include "FileTypeButtons.h"
#include "SplitRegion.h"

#include <QtTest>

using namespace kelvora;

class TestAlbumPrinterParts : public QObject
{
    Q_OBJECT

private slots:
    void splitterClamp_data();
    void splitterClamp();
    void toolbarPattern_data();
    void toolbarPattern();
};

// The splitter rows clamp a position against a left minimum of 2000, a right minimum of 4500 and a
// 60-wide handle, within the given extent.
void TestAlbumPrinterParts::splitterClamp_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("expected");
    // The left/right splitter: left pane 2000, right pane 4500, handle 60.
    QTest::newRow("too far left") << 500 << 12000 << 2000;
    QTest::newRow("inside") << 3000 << 12000 << 3000;
    // The upper bound leaves room for the right pane and the handle: 12000 - 4500 - 60 = 7440.
    QTest::newRow("too far right") << 11000 << 12000 << 12000 - 4500 - 60;
    // At extent 5000 the bounds cross, since 5000 - 4500 - 60 = 440 is below 2000. This row
    // expects 2000 and the next expects 440, so the result depends on the position.
    QTest::newRow("narrow pane, low position") << 500 << 5000 << 2000;
    QTest::newRow("narrow pane, other position") << 2500 << 5000 << 5000 - 4500 - 60;
}

void TestAlbumPrinterParts::splitterClamp()
{
    QFETCH(int, position);
    QFETCH(int, extent);
    QFETCH(int, expected);
    // The arguments are position, extent, left minimum, right minimum and handle width, in that
    // order.
    QCOMPARE(SplitRegion::Clamp(position, extent, 2000, 4500, 60), expected);
}

void TestAlbumPrinterParts::toolbarPattern_data()
{
    QTest::addColumn<bool>("bitmap");
    QTest::addColumn<bool>("gif");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QString>("pattern");
    // With every kind on, the globs are joined by ';' in the order bitmap, gif, jpeg, icon.
    QTest::newRow("all") << true << true << true << true
                         << "*.bmp;*.rle;*.wmf;*.emf;*.gif;*.jpg;*.jpeg;*.ico;*.cur";
    QTest::newRow("jpeg and icon") << false << false << true << true << "*.jpg;*.jpeg;*.ico;*.cur";
    QTest::newRow("gif only") << false << true << false << false << "*.gif";
    // With no kind chosen, the pattern is an empty string and not a wildcard.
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
    // QTEST fetches the "pattern" column itself and compares it with the generated string.
    QTEST(buttons.pattern(), "pattern");
}

QTEST_MAIN(TestAlbumPrinterParts)
#include "tst_albumprinterparts.moc"
