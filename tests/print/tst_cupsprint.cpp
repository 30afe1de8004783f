// SPDX-License-Identifier: GPL-3.0-or-later
// Prints through a real CUPS queue with the cups-pdf back end (the test
// command starts a private scheduler with one) and reads the page back.
#include "DocControl.h"
#include "QtPrinterSystem.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

using namespace kelvora;

namespace {
// Folder of the test pictures, under the build-time KELVORA_FIXTURES path; the trailing slash lets
// a file name be appended directly.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");

// cups-pdf's output folder for this user ("Out" in its configuration).
QString CupsPdfFolder()
{
    // Used when the configuration cannot be opened or has no "Out" line; the ${HOME} and ${USER}
    // placeholders are expanded below in either case.
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(conf.readAll()).split('\n')) {
            const QString l = line.trimmed();
            // A later "Out" line replaces an earlier one, and a commented-out line does not match
            // because it does not begin with "Out ". For example "Out ${HOME}/PDF" gives
            // "${HOME}/PDF" after mid(4).
            if (l.startsWith(QStringLiteral("Out ")))
                out = l.mid(4).trimmed();
        }
    }
    // getpwuid can return null; then ${HOME} falls back to QDir::homePath() and ${USER} becomes
    // empty.
    const passwd *user = getpwuid(getuid());
    out.replace(QStringLiteral("${HOME}"),
                user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath());
    out.replace(QStringLiteral("${USER}"),
                user ? QString::fromLocal8Bit(user->pw_name) : QString());
    return out;
}

// Returns the first .pdf file in the folder whose name contains the title, or an empty string if
// there is none or the folder does not exist.
QString FindOutput(const QString &folder, const QString &title)
{
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
        if (name.contains(title))
            return QDir(folder).filePath(name);
    return {};
}

// A monitor that answers yes to every cancel poll, so a print stops at its first check.
class Canceller : public PrintMonitor
{
public:
    void itemPrinted(int, const QString &, int) override {}
    bool cancelRequested() override { return true; }
};
} // namespace

class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsThroughTheQueue();
    void cancelledJobNeverReachesTheQueue();
    void cleanupTestCase();

private:
    void build(DocControl &control);
    // Queue name from KELVORA_CUPS_QUEUE; m_folder is where cups-pdf writes, and m_made lists the
    // files to delete in cleanupTestCase.
    QString m_queue;
    QString m_folder;
    QStringList m_made;
};

void TestCupsPrint::initTestCase()
{
    m_queue = qEnvironmentVariable("KELVORA_CUPS_QUEUE");
    // QSKIP in initTestCase skips every test in the class, not just this function.
    if (m_queue.isEmpty())
        QSKIP("No CUPS queue for tests (the test command starts one when it can)");
    QtPrinterSystem printers;
    if (!printers.printerNames().contains(m_queue))
        QSKIP("The test CUPS queue is not reachable");
    // pdftoppm is needed to turn the printed PDF back into pixels.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    m_folder = CupsPdfFolder();
}

// Lays out a document with a 3 x 2 picture size and a text header. Item(1) is the red fixture and
// Item(2) the blue one, which is the order the colour checks rely on.
void TestCupsPrint::build(DocControl &control)
{
    control.Setup();
    Doc &doc = control.aDoc();
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(2);
    doc.Header().setStyle(HeaderFooter::Text);
    doc.Header().setCaption(QStringLiteral("Printed through CUPS"));
    doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
    doc.Add(QStringLiteral("blue_100x100.png"), Fixtures);
    QVERIFY(control.PrepareLayout().ok());
}

void TestCupsPrint::printsThroughTheQueue()
{
    QtPrinterSystem printers;
    QVERIFY(printers.selectPrinter(m_queue));
    // The job must go through the CUPS queue, not to a directly written PDF file.
    QVERIFY(!printers.isPdfDestination());
    DocControl control(printers);
    build(control);
    // The process id and millisecond time make the title unique, so FindOutput cannot pick up a
    // file from an earlier or parallel run.
    const QString title = QStringLiteral("kelvoracups%1x%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    control.setJobTitle(title);
    const PrintResult result = control.Print();
    QVERIFY2(result.ok(), qPrintable(result.error));

    QString output;
    // Polls for up to 90 seconds. The assignment inside the condition keeps the found path in
    // output for the steps below.
    QTRY_VERIFY2_WITH_TIMEOUT(!(output = FindOutput(m_folder, title)).isEmpty(),
                              qPrintable(QStringLiteral("no %1 in %2").arg(title, m_folder)),
                              90000);
    // Recorded before rasterising, so cleanupTestCase removes the file even if a later check
    // fails.
    m_made << output;
    // cups-pdf writes the file while it grows: wait until pdftoppm can read it.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QImage page;
    // Renders the PDF at 36 dpi into one PNG called base + ".png" (-singlefile adds no page
    // number). It returns true only once that image loads.
    auto rasterise = [&] {
        QProcess raster;
        raster.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                     {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), output, base});
        // If pdftoppm fails on a half-written file, page stays null and QTRY runs the lambda
        // again.
        raster.waitForFinished(60000);
        if (raster.exitCode() == 0)
            page.load(base + QStringLiteral(".png"));
        return !page.isNull();
    };
    QTRY_VERIFY_WITH_TIMEOUT(rasterise(), 90000);
    QVERIFY(!page.isNull());
    // The red picture in the first cell, the blue one in the second.
    const DocPrinter &dp = control.DP();
    // Maps an item's centre from inches to page pixels: printable left + PrintX + half the width,
    // scaled by page width over paper width. For example, with left 0.25, PrintX 0 and width 3, x
    // is 1.75 in; on a 306 px wide 8.5 in page that is 63.
    auto at = [&](const PhotoItem *item) {
        const double x =
            dp.PaperPrintableLeft(Unit::Inch) + item->PrintX() + item->PrintWidth() / 2;
        const double y =
            dp.PaperPrintableTop(Unit::Inch) + item->PrintY() + item->PrintHeight() / 2;
        return page.pixelColor(int(x * page.width() / dp.PaperWidth(Unit::Inch)),
                               int(y * page.height() / dp.PaperHeight(Unit::Inch)));
    };
    const QColor red = at(control.aDoc().Item(1));
    const QColor blue = at(control.aDoc().Item(2));
    // Wide limits allow for colour shifts along the print path while still telling red from blue.
    QVERIFY2(red.red() > 200 && red.green() < 60 && red.blue() < 60, qPrintable(red.name()));
    QVERIFY2(blue.blue() > 200 && blue.red() < 60 && blue.green() < 60, qPrintable(blue.name()));
}

void TestCupsPrint::cancelledJobNeverReachesTheQueue()
{
    QtPrinterSystem printers;
    QVERIFY(printers.selectPrinter(m_queue));
    DocControl control(printers);
    build(control);
    const QString title =
        QStringLiteral("kelvoracancel%1").arg(QDateTime::currentMSecsSinceEpoch());
    control.setJobTitle(title);
    Canceller cancel;
    // Print with default options and the canceller must report Cancelled.
    QCOMPARE(control.Print({}, &cancel).status, PrintResult::Cancelled);
    // After the cancel, no document is left open on the print target.
    QVERIFY(!printers.printTarget()->isDocumentOpen());
    // Nothing was handed to CUPS, so nothing can turn up.
    QTest::qWait(3000);
    // This is checked after the 3 second wait, so a late file would still be caught.
    QVERIFY(FindOutput(m_folder, title).isEmpty());
}

void TestCupsPrint::cleanupTestCase()
{
    // Deletes only this run's files from the cups-pdf folder, which other jobs share.
    for (const QString &file : m_made)
        QFile::remove(file);
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
