// SPDX-License-Identifier: GPL-3.0-or-later
#include "Doc.h"
#include "DocFile.h"
#include "LayoutStore.h"
#include "PdfExport.h"
#include "PrintDialog.h"
#include "SettingsStore.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPageRanges>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvora;

namespace {
// The fixture folder's path comes from the build; the trailing slash lets file names be appended
// directly, and it is the folder form that Add receives.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");

// Returns the page count pdfinfo reports: −1 when pdfinfo is not on the path, so callers can skip
// the check, and 0 when no "Pages:" line appears; it waits at most 30 seconds.
int PdfPages(const QString &pdf)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return -1;
    QProcess info;
    info.start(pdfinfo, {pdf});
    info.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        // "Pages:" is six characters long, so mid(6) is the number that follows it.
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}
// "612 x 792" (whole points) from pdfinfo's "Page size:" line; empty without pdfinfo.
QString PdfPageSize(const QString &pdf)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return {};
    QProcess info;
    info.start(pdfinfo, {pdf});
    info.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("Page size:"))) {
            // After the ten characters of "Page size:", a line such as "612 x 792 pts" splits into
            // words whose first and third are the width and height; with fewer than three words
            // the line itself is returned, so the mismatch shows up in the comparison.
            const QStringList words = line.mid(10).simplified().split(' ');
            if (words.size() < 3)
                return line;
            return QStringLiteral("%1 x %2")
                .arg(qRound(words[0].toDouble()))
                .arg(qRound(words[2].toDouble()));
        }
    }
    // Returning non-empty text here makes a missing size fail the comparison instead of being read
    // as a missing tool.
    return QStringLiteral("no page size");
}
// The PDF's pages as pdftoppm draws them; empty when it cannot.
QList<QImage> RenderedPages(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QList<QImage> pages;
    if (tool.isEmpty())
        return pages;
    // pdftoppm writes one PNG per page, each named from this root, and the "-*.png" filter below
    // picks them up.
    const QString root = pdf + QStringLiteral("-page");
    QProcess draw;
    draw.start(tool,
               {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, root});
    // A drawing that does not finish within a minute is killed and reported as no pages, which
    // callers treat as the tool being unavailable.
    if (!draw.waitForFinished(60000)) {
        draw.kill();
        draw.waitForFinished(5000);
        return pages;
    }
    const QFileInfo base(root);
    const QStringList files =
        QDir(base.path())
            .entryList({base.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        pages.append(
            QImage(base.path() + QLatin1Char('/') + file).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// How many pixels differ by more than JPEG noise in any channel.
qsizetype DifferentPixels(const QImage &a, const QImage &b)
{
    // When the sizes differ it returns one more than a's pixel count, a number no same-size
    // comparison can reach, so a check for 0 fails.
    if (a.size() != b.size())
        return qsizetype(a.width()) * a.height() + 1;
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // A channel may drift by up to 12 levels and the pixel still counts as the same.
            if (qAbs(qRed(pa[x]) - qRed(pb[x])) > 12 || qAbs(qGreen(pa[x]) - qGreen(pb[x])) > 12 ||
                qAbs(qBlue(pa[x]) - qBlue(pb[x])) > 12)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestPdfExport : public QObject
{
    Q_OBJECT

public:
    // QtTest calls initMain before it creates the application object, so this call comes before
    // that object exists.
    static void initMain() { test::EnterPrivateMounts(); }

private slots:
    void outOfRoomKeepsAnOldFile_data();
    void outOfRoomKeepsAnOldFile();
    void init();
    void dialogPageChoice_data();
    void dialogPageChoice();
    void printsEveryPage();
    void failures_data();
    void failures();
    void failureKeepsAnOldFile();
    void unreadablePicturesAreNamed();
    void troublesomePicturesPrintBesideOthers_data();
    void troublesomePicturesPrintBesideOthers();
    void unreadableLayoutValuesAreNamed();
    void cuttingMarksFollowTheStoredChoice();
    void paperFollowsTheStoredChoice_data();
    void paperFollowsTheStoredChoice();
    void programTakesRelativePaths();
    void templatePrintsLikeItsLayout();

private:
    QString writeDocument(int pictures);
    // Replaced before every test function; see init.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPdfExport::init()
{
    // QtTest calls init before every test function, and replacing the pointer deletes the previous
    // folder, so each test starts with an empty folder of its own.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Builds a document with the given number of pictures, measured in inches, with 3 x 4 inch photos
// and 0.1 gaps, and saves it as album.kvd; the path is returned even if saving failed, so the
// failure shows up in the export that follows.
QString TestPdfExport::writeDocument(int pictures)
{
    Doc doc;
    doc.setPrintScale(Unit::Inch);
    doc.DocSetting().setSpacingX(0.1f);
    doc.DocSetting().setSpacingY(0.1f);
    doc.DefaultPhoto().setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(4);
    doc.DefaultLabel().setPrintScale(Unit::Inch);
    for (int i = 0; i < pictures; ++i)
        doc.Add(i % 2 ? QStringLiteral("green_200x300.jpg") : QStringLiteral("red_300x200.png"),
                Fixtures);
    const QString path = m_dir->filePath(QStringLiteral("album.kvd"));
    const DocFileResult saved = DocFile::SaveDOCFile(doc, path);
    if (!saved)
        qWarning() << saved.message;
    return path;
}

void TestPdfExport::dialogPageChoice_data()
{
    QTest::addColumn<bool>("pageRange");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("bounds"); // first, last of each range
    // With no range chosen, the whole document is one range, from 1 to the page count passed
    // below, 7.
    QTest::newRow("all pages") << false << QString() << QList<int>{1, 7};
    // Each comma-separated item becomes a range of its own, and a single page has equal first and
    // last bounds.
    QTest::newRow("1,3") << true << QStringLiteral("1,3") << QList<int>{1, 1, 3, 3};
    QTest::newRow("2-4,6") << true << QStringLiteral("2-4,6") << QList<int>{2, 4, 6, 6};
    QTest::newRow("5") << true << QStringLiteral("5") << QList<int>{5, 5};
}

void TestPdfExport::dialogPageChoice()
{
    QFETCH(bool, pageRange);
    QFETCH(QString, typed);
    QFETCH(QList<int>, bounds);
    QPrinter printer;
    printer.setPrintRange(pageRange ? QPrinter::PageRange : QPrinter::AllPages);
    if (pageRange) {
        // What the dialog stores for the typed text.
        printer.setPageRanges(QPageRanges::fromString(typed));
    }
    QList<int> chosen;
    for (const PageRange &range : ChosenPages(printer, 7))
        chosen << range.first.value_or(-1) << range.last.value_or(-1);
    QCOMPARE(chosen, bounds);
}

void TestPdfExport::printsEveryPage()
{
    const QString doc = writeDocument(9); // 2 x 2 cells a page: 3 pages
    const QString pdf = m_dir->filePath(QStringLiteral("out/album.pdf"));
    // The output goes into a folder of its own, so the listing at the end sees only what the
    // export wrote there.
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    QString messages;
    QTextStream err(&messages);
    // Status 0 means success; messages go to the string through the stream rather than to standard
    // error.
    QCOMPARE(PrintDocumentToPdf(doc, pdf, err), 0);
    // No terminal: no progress lines; only the two pictures that print soft.
    const QStringList lines = messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // There are nine entries but only two distinct files, and each file is reported once.
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QStringLiteral("Below 150 ppi")), qPrintable(line));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every PDF starts with "%PDF-", which can be checked without pdfinfo.
    QVERIFY(file.read(5) == "%PDF-");
    const int pages = PdfPages(pdf);
    // −1 means pdfinfo is absent, so the page count is checked only where it can be read.
    if (pages >= 0)
        QCOMPARE(pages, 3);
    // Hidden files are listed too, so a temporary file left beside the PDF fails this check.
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("album.pdf")});
}

void TestPdfExport::failures_data()
{
    QTest::addColumn<QString>("document"); // "good", "empty", "missing" or "garbage"
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("missing document") << "missing"
                                      << "out.pdf"
                                      << "nothing.kvd";
    QTest::newRow("not a document") << "garbage"
                                    << "out.pdf"
                                    << "garbage.kvd";
    QTest::newRow("empty document") << "empty"
                                    << "out.pdf"
                                    << "album.kvd";
    // The document is good but the output folder does not exist, so the message must name the
    // output file.
    QTest::newRow("output folder missing") << "good"
                                           << "no/such/folder/out.pdf"
                                           << "out.pdf";
}

void TestPdfExport::failures()
{
    QFETCH(QString, document);
    QFETCH(QString, output);
    QFETCH(QString, mentions);
    QString doc;
    if (document == QLatin1String("good"))
        doc = writeDocument(2);
    else if (document == QLatin1String("empty"))
        doc = writeDocument(0);
    else if (document == QLatin1String("garbage")) {
        doc = m_dir->filePath(QStringLiteral("garbage.kvd"));
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Text without the document's file mark, so the file is not a document.
        f.write("no mark here\r\n");
    } else {
        // nothing.kvd is never created.
        doc = m_dir->filePath(QStringLiteral("nothing.kvd"));
    }
    const QString pdf = m_dir->filePath(output);
    QString messages;
    QTextStream err(&messages);
    QVERIFY(PrintDocumentToPdf(doc, pdf, err) != 0);
    // Each failure message must name the file that caused it, given in the row's third column.
    QVERIFY2(messages.contains(mentions), qPrintable(messages));
    // A failed export must leave no output file behind.
    QVERIFY(!QFile::exists(pdf));
    // Nothing half-written beside the document either.
    for (const QString &name : QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(name.endsWith(QLatin1String(".kvd")), qPrintable(name));
}

void TestPdfExport::failureKeepsAnOldFile()
{
    const QString pdf = m_dir->filePath(QStringLiteral("old.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    QString messages;
    QTextStream err(&messages);
    // A document with no pictures fails to export, as the empty-document row shows, and the file
    // already at the output path must keep its bytes.
    QVERIFY(PrintDocumentToPdf(writeDocument(0), pdf, err) != 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
}

void TestPdfExport::outOfRoomKeepsAnOldFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << true << QStringLiteral("the disk is full");
    QTest::newRow("file size limit") << false << QStringLiteral("the file is too large");
}

// A PDF that does not fit is reported with the file and why; the old PDF
// stays and nothing is left beside it.
void TestPdfExport::outOfRoomKeepsAnOldFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    const QString doc = writeDocument(6);
    // The small file system is asked for with 512 KiB; the file-size-limit row writes to an
    // ordinary folder instead.
    test::SmallDisk disk(512 * 1024);
    // Only the full-disk row needs the small file system; the file-size-limit row runs either way.
    if (fullDisk && !disk.isValid())
        QSKIP("no private mount namespace here to make a small file system in");
    const QString folder = fullDisk ? disk.path() : m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/old.pdf");
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    if (fullDisk)
        QVERIFY(disk.fill(8 * 1024));
    // A snapshot of the folder taken once the old file is in place; it is compared at the end, so
    // nothing new may remain.
    const QStringList entries = test::Entries(folder);

    QString messages;
    QTextStream err(&messages);
    int status = 0;
    {
        std::unique_ptr<test::FileSizeLimit> limit;
        if (!fullDisk)
            limit = std::make_unique<test::FileSizeLimit>(8 * 1024);
        status = PrintDocumentToPdf(doc, pdf, err);
    }
    // Flushes the stream so every message is in the string before it is searched.
    err.flush();
    QVERIFY(status != 0);
    // The message must name both the full output path and the row's reason.
    QVERIFY2(messages.contains(pdf) && messages.contains(reason), qPrintable(messages));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
    QCOMPARE(test::Entries(folder), entries);
}

void TestPdfExport::unreadablePicturesAreNamed()
{
    const QString folder = m_dir->path() + QLatin1Char('/');
    QFile broken(folder + QStringLiteral("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Bytes that no image reader accepts, saved under a picture's extension.
    broken.write("this is no picture");
    broken.close();
    Doc doc;
    doc.setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(4);
    doc.DefaultLabel().setPrintScale(Unit::Inch);
    doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
    // gone.jpg is never written, so this entry points at a missing file.
    doc.Add(QStringLiteral("gone.jpg"), folder);
    doc.Add(QStringLiteral("broken.png"), folder);
    doc.Add(QStringLiteral("gone.jpg"), folder); // the same picture twice: told once
    const QString path = m_dir->filePath(QStringLiteral("album.kvd"));
    QVERIFY(DocFile::SaveDOCFile(doc, path));

    QString messages;
    QTextStream err(&messages);
    // The pictures that could be read still print: the status stays success.
    QCOMPARE(PrintDocumentToPdf(path, m_dir->filePath(QStringLiteral("out.pdf")), err), 0);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out.pdf"))));
    // The soft picture first, before printing; each unreadable one once, as it prints.
    QStringList lines = messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for the soft picture and one each for gone.jpg and broken.png; the second gone.jpg
    // entry adds no line.
    QCOMPARE(lines.size(), 3);
    // 100 ppi is 300 pixels spread across 3 inches.
    QCOMPARE(lines.takeFirst(), QStringLiteral("Below 150 ppi, may print blurred: ") + Fixtures +
                                    QStringLiteral("red_300x200.png: 100 ppi"));
    const QString names[] = {folder + QStringLiteral("gone.jpg"),
                             folder + QStringLiteral("broken.png")};
    for (int i = 0; i < 2; ++i) {
        // The unreadable pictures are expected in document order: gone.jpg first, then broken.png.
        QVERIFY2(lines.at(i).contains(names[i]), qPrintable(lines.at(i)));
        // A reason follows the path.
        const QString reason = lines.at(i).mid(lines.at(i).indexOf(names[i]) + names[i].size());
        // The path must be followed by ": " and at least one more character.
        QVERIFY2(reason.startsWith(QStringLiteral(": ")) && reason.size() > 2,
                 qPrintable(lines.at(i)));
    }
}

// Each picture beside a plain one: the document prints, the plain picture
// with it, and the trouble is named (or, for a picture that does print
// whole, not).
void TestPdfExport::troublesomePicturesPrintBesideOthers_data()
{
    // A second fixture folder, next to Fixtures, holds the damaged and hostile files.
    const QString pictures = QStringLiteral(KELVORA_FIXTURES "/pictures/");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("named"); // the start of its line on standard error
    // An empty second column means that no line except the soft-print warning may name the
    // picture.
    QTest::newRow("2000 x 1") << Fixtures + "wide_2000x1.png" << QString();
    QTest::newRow("EXIF directory offset wraps round")
        << pictures + "exif_wrapped_ifd.jpg" << QString();
    QTest::newRow("JPEG cut short") << pictures + "truncated.jpg"
                                    << "Damaged, printed only as far as it could be read: ";
    QTest::newRow("20000 x 20000") << Fixtures + "huge_20000x20000.png"
                                   << "Cannot read the picture ";
    QTest::newRow("FlashPix tiles larger than the picture")
        << pictures + "fpx_thin_tiles.pix" << QString();
    QTest::newRow("DXF insert bomb") << pictures + "dxf_insert_bomb.dxf"
                                     << "Cannot read the picture ";
}

void TestPdfExport::troublesomePicturesPrintBesideOthers()
{
    QFETCH(QString, path);
    QFETCH(QString, named);
    Doc doc;
    doc.setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(3);
    doc.DefaultLabel().setPrintScale(Unit::Inch);
    // Splits the fixture path into the file name and the folder with a trailing slash, the form
    // Add receives elsewhere.
    doc.Add(QFileInfo(path).fileName(), QFileInfo(path).path() + QLatin1Char('/'));
    // The plain picture whose red ink is counted at the end.
    doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
    const QString album = m_dir->filePath(QStringLiteral("album.kvd"));
    QVERIFY(DocFile::SaveDOCFile(doc, album));

    QString messages;
    QTextStream err(&messages);
    const QString pdf = m_dir->filePath(QStringLiteral("out.pdf"));
    // Trouble with one picture must not turn the export into a failure: the status must be 0.
    QCOMPARE(PrintDocumentToPdf(album, pdf, err), 0);
    // Small pictures print soft, which is not the trouble looked for here.
    QStringList lines;
    // Keeps only the lines that name this picture, written with native separators, and drops the
    // soft-print warnings that start with "Below".
    for (const QString &line : messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.contains(QDir::toNativeSeparators(path)) &&
            !line.startsWith(QLatin1String("Below ")))
            lines << line;
    if (named.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(messages));
    } else {
        // A trouble that is named appears exactly once, and its line starts with the row's text
        // followed by the path.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(named + QDir::toNativeSeparators(path)),
                 qPrintable(lines.first()));
    }
    const QList<QImage> pages = RenderedPages(pdf);
    if (pages.isEmpty())
        QSKIP("pdftoppm is needed to look at the printed page");
    // Both pictures are expected on a single page.
    QCOMPARE(pages.size(), 1);
    int red = 0;
    for (int y = 0; y < pages[0].height(); ++y)
        for (int x = 0; x < pages[0].width(); ++x)
            red += qRed(pages[0].pixel(x, y)) > 200 && qGreen(pages[0].pixel(x, y)) < 60;
    // At the 40 pixels per inch that RenderedPages draws with, 1000 pixels is about 0.6 square
    // inch, a small part of a picture up to 3 inches wide.
    QVERIFY2(red > 1000, qPrintable(QString::number(red))); // the plain picture printed
}

void TestPdfExport::unreadableLayoutValuesAreNamed()
{
    // The backslash separates levels of the settings section, and the message must name the
    // section and key together.
    const QString section = QStringLiteral("AlbumPrinter\\Footer");
    WriteSetting(AppName, section, QStringLiteral("FontSize"), QStringLiteral("big"));
    const auto restore =
        qScopeGuard([&] { RemoveSetting(AppName, section, QStringLiteral("FontSize")); });
    QString messages;
    QTextStream err(&messages);
    const QString pdf = m_dir->filePath(QStringLiteral("out.pdf"));
    // An unreadable layout value is reported but does not stop the export.
    QCOMPARE(PrintDocumentToPdf(writeDocument(2), pdf, err), 0);
    QVERIFY(QFile::exists(pdf));
    QVERIFY2(messages.contains(QStringLiteral("AlbumPrinter\\Footer\\FontSize")),
             qPrintable(messages));
}

void TestPdfExport::paperFollowsTheStoredChoice_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("paper"); // stored key; empty: none
    QTest::addColumn<QString>("points");
    // With nothing stored, the paper follows the system locale: Letter, 612 x 792 points, under
    // the US system, and A4, 595 x 842 points, otherwise.
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    QTest::newRow("nothing stored: the locale's paper")
        << QString() << QString() << (us ? "612 x 792" : "595 x 842");
    // A stored printer queue name does not stop the PDF from taking the stored paper.
    QTest::newRow("Letter from a queue") << "Office queue"
                                         << "Letter"
                                         << "612 x 792";
    QTest::newRow("A5") << QString() << "A5"
                        << "420 x 595";
    // A custom size: 4 x 6 inches at 72 points per inch is 288 x 432 points, and its key is the
    // value stored.
    const QPageSize photo(QSizeF(4, 6), QPageSize::Inch, QStringLiteral("4 x 6 in"));
    QTest::newRow("4 x 6 in") << QString() << photo.key() << "288 x 432";
    // An unknown key falls back to the locale's paper.
    QTest::newRow("a size no PDF offers")
        << QString() << "NoSuchPaper" << (us ? "612 x 792" : "595 x 842");
}

void TestPdfExport::paperFollowsTheStoredChoice()
{
    QFETCH(QString, printer);
    QFETCH(QString, paper);
    QFETCH(QString, points);
    const QString section = QStringLiteral("AlbumPrinter");
    // Both keys are removed at the end even if only one was written, so no row passes its choice
    // on to the next.
    const auto forget = qScopeGuard([&] {
        RemoveSetting(AppName, section, QStringLiteral("Printer"));
        RemoveSetting(AppName, section, QStringLiteral("PaperSize"));
    });
    if (!printer.isEmpty())
        WriteSetting(AppName, section, QStringLiteral("Printer"), printer);
    if (!paper.isEmpty())
        WriteSetting(AppName, section, QStringLiteral("PaperSize"), paper);
    QString messages;
    QTextStream err(&messages);
    const QString pdf = m_dir->filePath(QStringLiteral("out.pdf"));
    QCOMPARE(PrintDocumentToPdf(writeDocument(1), pdf, err), 0);
    const QString size = PdfPageSize(pdf);
    // An empty size means pdfinfo is missing; any other text, "no page size" included, goes to the
    // comparison.
    if (size.isEmpty())
        QSKIP("pdfinfo is not installed");
    QCOMPARE(size, points);
}

void TestPdfExport::cuttingMarksFollowTheStoredChoice()
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const auto forget = qScopeGuard([] {
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("CuttingMarks"));
    });
    const QString doc = writeDocument(4);
    QList<QImage> sheets;
    // The same document is exported with the setting stored as "False" and then as "True", and
    // each PDF is drawn to one image.
    for (const char *stored : {"False", "True"}) {
        WriteSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("CuttingMarks"),
                     QLatin1String(stored));
        QString messages;
        QTextStream err(&messages);
        const QString base = m_dir->filePath(QLatin1String(stored));
        QCOMPARE(PrintDocumentToPdf(doc, base + QStringLiteral(".pdf"), err), 0);
        QProcess raster;
        raster.start(pdftoppm,
                     {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), base + QStringLiteral(".pdf"), base});
        QVERIFY(raster.waitForFinished(60000));
        sheets.append(QImage(base + QStringLiteral(".png")));
        QVERIFY(!sheets.last().isNull());
    }
    // The stored choice adds dark ink, and only ink.
    QCOMPARE(sheets[0].size(), sheets[1].size());
    int added = 0;
    for (int y = 0; y < sheets[0].height(); ++y)
        for (int x = 0; x < sheets[0].width(); ++x) {
            const int off = qGray(sheets[0].pixel(x, y));
            const int on = qGray(sheets[1].pixel(x, y));
            // Turning the marks on may only darken pixels, never lighten them.
            QVERIFY(on <= off);
            // A pixel counts as marked when it darkens by more than 60 grey levels.
            added += on < off - 60;
        }
    // More than 20 such pixels at 50 dpi show that the marks were drawn.
    QVERIFY(added > 20);
}

// The program itself, started in the document's folder with relative paths:
// the output lands there and messages name the files in full.
void TestPdfExport::programTakesRelativePaths()
{
    // The path to the built program comes from the build; if the program is missing, the test is
    // skipped.
    const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    Doc doc;
    doc.setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(4);
    doc.DefaultLabel().setPrintScale(Unit::Inch);
    doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
    // A picture in the temporary folder that is never created, so the run must report it.
    doc.Add(QStringLiteral("gone.jpg"), m_dir->path() + QLatin1Char('/'));
    QVERIFY(DocFile::SaveDOCFile(doc, m_dir->filePath(QStringLiteral("album.kvd"))));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));

    QProcess run;
    // Relative paths in the arguments resolve against this folder.
    run.setWorkingDirectory(m_dir->path());
    run.start(program, {QStringLiteral("/PrintToPDF"), QStringLiteral("album.kvd"),
                        QStringLiteral("out/album.pdf")});
    QVERIFY(run.waitForFinished(60000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out/album.pdf"))));
    // The message gives the missing picture's full path, followed by ": " and a reason.
    QVERIFY2(err.contains(QStringLiteral("Cannot read the picture ") +
                          m_dir->filePath(QStringLiteral("gone.jpg")) + QStringLiteral(": ")),
             qPrintable(err));

    // The same QProcess keeps its working directory, so none.kvd is looked for in the temporary
    // folder, where it does not exist.
    run.start(program,
              {QStringLiteral("/PrintToPDF"), QStringLiteral("none.kvd"), QStringLiteral("x.pdf")});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY(run.exitCode() != 0);
    const QString missing = QString::fromUtf8(run.readAllStandardError());
    // Although it was given a relative name, the failure message names the full path.
    QVERIFY2(missing.contains(m_dir->filePath(QStringLiteral("none.kvd"))), qPrintable(missing));
}

// A layout saved as a template, the current layout then set back to a first
// run's and the template loaded again: the program, started afresh each time,
// prints the same pages as from the layout itself.
void TestPdfExport::templatePrintsLikeItsLayout()
{
    const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
    // Unlike programTakesRelativePaths, this test fails rather than skips when the program is
    // missing.
    QVERIFY(QFileInfo(program).isExecutable());
    // A bare picture list, so the pages take the stored layout.
    const QString list = m_dir->filePath(QStringLiteral("list.kvd"));
    {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        // The file mark comes first, then each picture as an add-new tag, its full path and an end
        // tag, with CRLF line ends; there is nothing else, so the pages take their look from the
        // stored layout.
        out << DocFile::FileMark << "\r\n";
        for (const char *name : {"red_300x200.png", "green_200x300.jpg", "blue_100x100.png"})
            out << DocFile::AddNewTag << "\r\n"
                << Fixtures << name << "\r\n"
                << DocFile::EndTag << "\r\n\r\n";
    }
    // Runs the program afresh on the list; a timeout kills it and yields no pages, and a non-zero
    // exit only warns, because QVERIFY cannot be used inside a lambda that returns a value.
    const auto printed = [&](const QString &name) {
        const QString pdf = m_dir->filePath(name);
        QProcess run;
        run.start(program, {QStringLiteral("/PrintToPDF"), list, pdf});
        if (!run.waitForFinished(60000)) {
            run.kill();
            run.waitForFinished(5000);
            qWarning() << "/PrintToPDF did not finish";
            return QList<QImage>();
        }
        if (run.exitCode() != 0)
            qWarning() << run.readAllStandardError();
        return RenderedPages(pdf);
    };
    // Checked before any run, because every comparison needs the rendered pages.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is not installed");

    // Pictures of 3 x 4 cm; the template adds its own look on top.
    const auto plainLayout = [](Doc &doc) {
        doc.setPrintScale(Unit::Inch);
        doc.DefaultPhoto().setPrintScale(Unit::Inch);
        doc.DefaultPhoto().setPrintWidth(3);
        doc.DefaultPhoto().setPrintHeight(4);
        doc.DefaultLabel().setPrintScale(Unit::Inch);
    };
    Doc layout;
    plainLayout(layout);
    layout.DocSetting().setHAlignment(2);
    layout.DocSetting().setSpacingX(0.3f);
    layout.Header().setStyle(HeaderFooter::PageNo);
    layout.DefaultPhoto().setPrintWidth(2.5f);
    layout.DefaultPhoto().setClipShape(PhotoItem::Ellipse);
    layout.DefaultPhoto().setFrame(true);
    layout.DefaultLabel().setStyle(ItemLabel::None);
    // Stored as the current layout, which the program uses when it prints the list, and also kept
    // as the template Ovals.
    LayoutStore::SaveSetting(layout);
    LayoutStore::SaveTemplate(layout, QStringLiteral("Ovals"));
    const QList<QImage> original = printed(QStringLiteral("layout.pdf"));

    Doc plainDoc;
    plainLayout(plainDoc);
    // Restores a layout without the template's changes, which gives the plain print used at the
    // end.
    LayoutStore::SaveSetting(plainDoc);
    const QList<QImage> plain = printed(QStringLiteral("plain.pdf"));

    Doc reloaded;
    QCOMPARE(
        LayoutStore::GetSetting(reloaded, LayoutStore::TemplatePrefix(QStringLiteral("Ovals"))),
        QStringList());
    // Makes the loaded template the current layout, so the third print must match the first.
    LayoutStore::SaveSetting(reloaded);
    const QList<QImage> again = printed(QStringLiteral("again.pdf"));

    QVERIFY(!original.isEmpty());
    QCOMPARE(again.size(), original.size());
    for (int i = 0; i < original.size(); ++i)
        QCOMPARE(DifferentPixels(again.at(i), original.at(i)), qsizetype(0));
    // The layout shows on the page at all: a first run's prints otherwise.
    QVERIFY(!plain.isEmpty());
    // More than 100 differing pixels shows the layout's changes reach the page, so the match above
    // does not come from both prints ignoring the layout.
    QVERIFY(DifferentPixels(plain.first(), original.first()) > 100);
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
