// SPDX-License-Identifier: GPL-3.0-or-later
#include "LastFolder.h"
#include "SettingsStore.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

using Rects = QList<QRect>;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fitInto_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("inside stays") << QRect(100, 50, 600, 400) << QRect(100, 50, 600, 400);
        // In the 1280 by 992 area, a 400-high frame at y 800 would end at 1200, so it moves up to
        // 992 − 400 = 592.
        QTest::newRow("below the bottom moves up")
            << QRect(100, 800, 600, 400) << QRect(100, 592, 600, 400);
        // 1000 + 600 passes 1280, so x becomes 1280 − 600 = 680.
        QTest::newRow("past the right edge moves left")
            << QRect(1000, 0, 600, 400) << QRect(680, 0, 600, 400);
        // 1024 is taller than the area's 992, so the height is cut to 992 and the rest is kept.
        QTest::newRow("as large as the screen shrinks")
            << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 992);
        // x goes from -40 to 0 with the size unchanged.
        QTest::newRow("before the left edge moves right")
            << QRect(-40, 10, 600, 400) << QRect(0, 10, 600, 400);
    }
    void fitInto()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        QCOMPARE(FitInto(frame, QRect(0, 0, 1280, 992)), expected);
    }

    void chooseFrame_data()
    {
        // Each row gives rectangles to keep clear, a preferred frame, a minimum size and the frame
        // expected back.
        QTest::addColumn<Rects>("keepClear");
        QTest::addColumn<QRect>("preferred");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        // The launcher spans y 0 to 59 and the printer's head y 61 to 140, so the first free row
        // under both is 141. For the whole area, the band under the launcher is 1280 × 932 =
        // 1,192,960 pixels, against 1060 × 992 = 1,051,520 beside it.
        const QRect launcher(1060, 0, 220, 60);
        const QRect printerHead(0, 61, 1280, 80);
        QTest::newRow("nothing in the way")
            << Rects{} << QRect(0, 0, 1280, 992) << QSize(480, 400) << QRect(0, 0, 1280, 992);
        QTest::newRow("a stored place clear of the launcher stays")
            << Rects{launcher} << QRect(100, 200, 600, 400) << QSize(480, 400)
            << QRect(100, 200, 600, 400);
        // The whole area: the band under the launcher is larger than the one
        // beside it.
        QTest::newRow("the whole area goes under the launcher")
            << Rects{launcher} << QRect(0, 0, 1280, 992) << QSize(480, 400)
            << QRect(0, 60, 1280, 932);
        // An 800-wide frame ends at x 799, left of the launcher at 1060, so it stays.
        QTest::newRow("a small window beside the launcher")
            << Rects{launcher} << QRect(0, 0, 800, 560) << QSize(480, 400) << QRect(0, 0, 800, 560);
        QTest::newRow("under the menus of the window below")
            << Rects{launcher, printerHead} << QRect(0, 0, 800, 560) << QSize(480, 400)
            << QRect(0, 141, 800, 560);
        // 141 + 900 would pass 992, so the height becomes 992 − 141 = 851.
        QTest::newRow("shorter where the area ends")
            << Rects{launcher, printerHead} << QRect(0, 0, 800, 900) << QSize(480, 400)
            << QRect(0, 141, 800, 851);
        // When the whole area must stay clear there is no place, and the preferred frame comes
        // back unchanged.
        QTest::newRow("no room at all keeps the preferred place")
            << Rects{QRect(0, 0, 1280, 992)} << QRect(0, 0, 800, 560) << QSize(480, 400)
            << QRect(0, 0, 800, 560);
        // A 90-high strip at the top pushes the launcher's corner place down to y 90.
        QTest::newRow("the launcher's first place avoids a window's menus")
            << Rects{QRect(0, 0, 1280, 90)} << QRect(1060, 0, 220, 60) << QSize(220, 60)
            << QRect(1060, 90, 220, 60);
    }
    void chooseFrame()
    {
        QFETCH(Rects, keepClear);
        QFETCH(QRect, preferred);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        // The area is the same 1280 by 992 in every row.
        const QRect chosen = ChooseFrame(QRect(0, 0, 1280, 992), keepClear, preferred, minimum);
        QCOMPARE(chosen, expected);
    }

    void lastFolder_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("storedExists");
        QTest::addColumn<bool>("picturesExist");
        QTest::addColumn<QString>("expected"); // "stored", "pictures" or "home"
        QTest::newRow("the stored folder") << true << true << true << "stored";
        QTest::newRow("a stored folder that is gone") << true << false << true << "pictures";
        QTest::newRow("nothing stored") << false << false << true << "pictures";
        QTest::newRow("no pictures folder either") << false << false << false << "home";
    }
    void lastFolder()
    {
        QFETCH(bool, stored);
        QFETCH(bool, storedExists);
        QFETCH(bool, picturesExist);
        QFETCH(QString, expected);
        // The folders are made inside a temporary folder, so each row controls which of them
        // exist.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString chosen = dir.filePath("chosen/");
        const QString pictures = dir.filePath("Bilder/");
        if (storedExists)
            QVERIFY(QDir().mkpath(chosen));
        if (picturesExist)
            QVERIFY(QDir().mkpath(pictures));
        // Where the desktop names its Pictures folder.
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The user-dirs file names the temporary Bilder folder as Pictures, and QStandardPaths
        // reads it from the generic configuration folder.
        QVERIFY(QDir().mkpath(config));
        QFile dirs(config + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write(
            QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(dir.filePath("Bilder")).toUtf8());
        dirs.close();

        // The stored folder is removed first, so the rows with nothing stored start empty.
        RemoveSetting(AppName, AppName, "LastFolder");
        if (stored)
            RememberLastFolder(dir.filePath("chosen"));
        const QString folder = LastFolder();
        if (expected == "stored")
            QCOMPARE(folder, chosen);
        else if (expected == "pictures")
            QCOMPARE(folder, pictures);
        else
            QCOMPARE(folder, QDir::homePath() + "/");
        // The user-dirs file written above is removed after the check.
        QVERIFY(dirs.remove());
    }

    void rememberStoresWithSlash()
    {
        // A folder given without a slash is stored with one.
        RememberLastFolder(QDir::tempPath());
        QCOMPARE(ReadSetting(AppName, AppName, "LastFolder", QString()), QDir::tempPath() + "/");
        // Nothing chosen keeps what was stored.
        RememberLastFolder(QString());
        QCOMPARE(ReadSetting(AppName, AppName, "LastFolder", QString()), QDir::tempPath() + "/");
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
