// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "StartupActivation.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a command line with the code ClassifyCommandLine must return. The "empty" and
    // "unknown" rows both expect 0, the result when no whole-word switch is found.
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
        // /ViewImage comes first in the line, yet /AlbumPrinter's code 1 is expected: switches are
        // tried in a fixed order, not in the order they appear. The next row shows that this order
        // does not follow the codes either, since 3 wins over 2.
        QTest::newRow("first in test order wins") << "/ViewImage /p/a.jpg /AlbumPrinter" << 1;
        QTest::newRow("viewer before add") << "/AddAlbumPrinterList x /AlbumViewer" << 3;
        // Linux paths hold "/": only whole words are switches.
        QTest::newRow("folder named Auto") << "/ViewImage /home/ann/Auto/x.jpg" << 4;
        QTest::newRow("folder named AlbumPrinter")
            << "/OpenListForSlideShow /data/AlbumPrinter/a.kvd" << 7;
        // A switch must be the whole word: "/Autox" only begins with "/AUTO", so nothing matches
        // and 0 is expected.
        QTest::newRow("switch glued to text") << "/Autox" << 0;
        // The space inside the path splits off a word "/Auto/x.jpg" that starts with a switch
        // name, yet the code stays 4.
        QTest::newRow("space then folder named Auto") << "/ViewImage /home/my /Auto/x.jpg" << 4;
    }
    void classify()
    {
        QFETCH(QString, line);
        QFETCH(int, code);
        // The result is cast to int so the rows can hold plain numbers.
        QCOMPARE(int(ClassifyCommandLine(line)), code);
    }

    // ExtractPath takes everything after the switch as one path. Inner spaces stay; surrounding
    // spaces, a pair of quotes, or a lone opening quote are dropped. The switch matches whatever
    // its case, as the lower-case row passed with "/ViewImage" shows.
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
        // A bare switch yields an empty path rather than an error.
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

    // PathExists accepts only an existing regular file whose name does not begin with a dot. A
    // hidden file, a folder, a missing name and an empty string all give false.
    void pathExists()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.jpg"));
        const QString hidden = dir.filePath(QStringLiteral(".b.jpg"));
        // Both files are created empty and differ only in the leading dot, so the second check
        // isolates the hidden-name rule.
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

    // Join puts exactly one space between arguments and adds no quotes, so a path with spaces
    // comes out bare, the form ExtractPath reads back.
    void joinsArgumentsWithSingleSpaces()
    {
        QCOMPARE(CommandLine::Join({QStringLiteral("/ViewImage"), QStringLiteral("/p/a b.jpg")}),
                 QStringLiteral("/ViewImage /p/a b.jpg"));
    }

    // WithAbsolutePath rebases the path of the acting switch on the given folder. For example,
    // quoted "../a b.kvd" against /home/ann/pics becomes /home/ann/a b.kvd: the quotes and the
    // ".." go, and one space separates switch and path.
    void absolutePath_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("add") << "/AddAlbumPrinterList red.jpg"
                             << "/AddAlbumPrinterList /home/ann/pics/red.jpg";
        QTest::newRow("open in a subfolder") << "/OpenAlbumPrinterList lists/a.kvd"
                                             << "/OpenAlbumPrinterList /home/ann/pics/lists/a.kvd";
        QTest::newRow("view, dot and spaces") << "/viewimage   ./my red.jpg  "
                                              << "/viewimage /home/ann/pics/my red.jpg";
        QTest::newRow("slides quoted, parent folder") << "/OpenListForSlideShow \"../a b.kvd\""
                                                      << "/OpenListForSlideShow /home/ann/a b.kvd";
        // Only the part from the switch on is rewritten; the "x " before it is copied as it is.
        QTest::newRow("text before the switch kept") << "x /ViewImage a.jpg"
                                                     << "x /ViewImage /home/ann/pics/a.jpg";
        QTest::newRow("already absolute") << "/ViewImage /p/a.jpg"
                                          << "/ViewImage /p/a.jpg";
        QTest::newRow("no path") << "/AddAlbumPrinterList"
                                 << "/AddAlbumPrinterList";
        // Only the switch that acts takes a path.
        QTest::newRow("switch without a path wins") << "/AlbumPrinter /ViewImage a.jpg"
                                                    << "/AlbumPrinter /ViewImage a.jpg";
        // With no switch at all, the line comes back untouched.
        QTest::newRow("no switch") << "a.jpg"
                                   << "a.jpg";
        // "Auto/x.jpg" is read as a relative path, not as the /AUTO switch.
        QTest::newRow("folder named like a switch") << "/ViewImage Auto/x.jpg"
                                                    << "/ViewImage /home/ann/pics/Auto/x.jpg";
    }
    void absolutePath()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        const QString absolute =
            CommandLine::WithAbsolutePath(line, QStringLiteral("/home/ann/pics"));
        QCOMPARE(absolute, expected);
        // The running copy finds the same switch in it.
        QCOMPARE(CommandLine::Classify(absolute), CommandLine::Classify(line));
    }

    // The launcher's time, which decides whether the window may take the focus.
    void startupIdTime_data()
    {
        // TimeOf reads the decimal number after "_TIME" in a startup id. It gives 0 when that
        // marker is missing or is not followed by digits, as with "x_TIMEsoon".
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<quint32>("time");
        QTest::newRow("launcher") << QByteArray("files-2040-host-kelvora_TIME4711") << 4711u;
        QTest::newRow("no time") << QByteArray("files-2040") << 0u;
        QTest::newRow("not a number") << QByteArray("x_TIMEsoon") << 0u;
        // With two markers only the last one counts, so "a_TIME1_b_TIME7" gives 7, not 1.
        QTest::newRow("the last one counts") << QByteArray("a_TIME1_b_TIME7") << 7u;
    }
    void startupIdTime()
    {
        QFETCH(QByteArray, id);
        QFETCH(quint32, time);
        QCOMPARE(StartupActivation::TimeOf(id), time);
    }
};

// QTEST_GUILESS_MAIN runs these slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
