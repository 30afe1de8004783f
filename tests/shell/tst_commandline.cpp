// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("code");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("unknown") << "--help /Nothing" << 0;
        QTest::newRow("printer") << "/AlbumPrinter" << 1;
        QTest::newRow("add") << "/AddAlbumPrinterList /p/a.jpg" << 2;
        QTest::newRow("viewer") << "/AlbumViewer" << 3;
        QTest::newRow("view lower case") << "/viewimage /p/a.jpg" << 4;
        QTest::newRow("auto") << "/AUTO" << 5;
        QTest::newRow("open") << "/OpenAlbumPrinterList /p/a.kvd" << 6;
        QTest::newRow("slides") << "/OpenListForSlideShow /p/a.kvd" << 7;
        QTest::newRow("first in test order wins") << "/ViewImage /p/a.jpg /AlbumPrinter" << 1;
        QTest::newRow("viewer before add") << "/AddAlbumPrinterList x /AlbumViewer" << 3;
        // Linux paths hold "/": only whole words are switches.
        QTest::newRow("folder named Auto") << "/ViewImage /home/ann/Auto/x.jpg" << 4;
        QTest::newRow("folder named AlbumPrinter")
            << "/OpenListForSlideShow /data/AlbumPrinter/a.kvd" << 7;
        QTest::newRow("switch glued to text") << "/Autox" << 0;
        QTest::newRow("space then folder named Auto") << "/ViewImage /home/my /Auto/x.jpg" << 4;
    }
    void classify()
    {
        QFETCH(QString, line);
        QFETCH(int, code);
        QCOMPARE(int(ClassifyCommandLine(line)), code);
    }

    void extractPath_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/ViewImage /p/a.jpg"
                               << "/p/a.jpg";
        QTest::newRow("quoted") << "/ViewImage \"/p/a b.jpg\""
                                << "/p/a b.jpg";
        QTest::newRow("spaces around") << "/ViewImage    /p/a b.jpg   "
                                       << "/p/a b.jpg";
        QTest::newRow("quoted with spaces") << "/viewimage   \"/p/a b.jpg\"  "
                                            << "/p/a b.jpg";
        QTest::newRow("only leading quote") << "/ViewImage \"/p/a.jpg"
                                            << "/p/a.jpg";
        QTest::newRow("nothing after") << "/ViewImage"
                                       << "";
        QTest::newRow("folder named like a switch") << "/ViewImage /home/ann/Auto/x.jpg"
                                                    << "/home/ann/Auto/x.jpg";
    }
    void extractPath()
    {
        QFETCH(QString, line);
        QFETCH(QString, path);
        QCOMPARE(CommandLine::ExtractPath(line, QStringLiteral("/ViewImage")), path);
    }

    void pathExists()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.jpg"));
        const QString hidden = dir.filePath(QStringLiteral(".b.jpg"));
        for (const QString &p : {file, hidden}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(CommandLine::PathExists(file));
        QVERIFY(!CommandLine::PathExists(hidden));
        QVERIFY(!CommandLine::PathExists(dir.path()));
        QVERIFY(!CommandLine::PathExists(dir.filePath(QStringLiteral("missing.jpg"))));
        QVERIFY(!CommandLine::PathExists(QString()));
    }

    void joinsArgumentsWithSingleSpaces()
    {
        QCOMPARE(CommandLine::Join({QStringLiteral("/ViewImage"), QStringLiteral("/p/a b.jpg")}),
                 QStringLiteral("/ViewImage /p/a b.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
