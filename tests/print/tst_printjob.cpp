// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocControl.h"
#include "ImagePrinterSystem.h"
#include "PreviewTarget.h"
#include "PrintJob.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

// Registers PageRanges with Qt's meta-type system so QTest data columns and QFETCH in
// severalRanges_data and severalRanges can carry it.
Q_DECLARE_METATYPE(kelvora::PageRanges)

using namespace kelvora;

namespace {
// The build passes KELVORA_FIXTURES as a string literal, and the preprocessor joins it with
// "/print/", so a fixture name can be appended directly and the result compared with reported file
// paths.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");

// A pixel counts as white only when all three channels exceed 240, so faint near-white noise on
// the paper is not taken for ink.
bool IsWhite(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

bool HasInk(const QImage &image, const QRect &area)
{
    // Clipping to the image first keeps pixel() inside the sheet; an area wholly off the image
    // gives an empty rectangle, the loops run zero times and the result is false.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!IsWhite(image.pixel(x, y)))
                return true;
    return false;
}

// Only an exact match counts: Qt::red needs precisely (255, 0, 0), so blended edge pixels of a
// scaled picture are ignored.
bool HasColour(const QImage &image, const QRect &area, const QColor &colour)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// Records what the job reports and stops it when told to.
class Recorder : public PrintMonitor
{
public:
    // Page at which cancelRequested turns true; 0 never cancels. With four items a page and
    // cancelAtPage 2, it turns true right after the fifth item, the first one reported on page 2.
    int cancelAtPage = 0;
    QList<int> percents;
    QList<int> pages;
    QStringList files;
    // Appends to all three lists together, so index i of pages, files and percents describes the
    // same reported item.
    void itemPrinted(int page, const QString &file, int percent) override
    {
        pages << page;
        files << file;
        percents << percent;
    }
    bool cancelRequested() override
    {
        return cancelAtPage > 0 && !pages.isEmpty() && pages.last() == cancelAtPage;
    }
};

// 2 x 2 cells of 3.5 x 4.5 inches with labels below on an 8.5 x 11 printer at 50 dpi.
struct Job
{
    // Sheets from this printer are 50 pixels per inch, the same factor pictureArea multiplies by;
    // a 3.5-inch cell width becomes 175 pixels.
    ImagePrinterSystem printers{8.5, 11, 0.25, 50};
    // Declared after printers so it is constructed after the printer system it is given.
    DocControl control{printers};
    explicit Job(int items)
    {
        control.Setup();
        Doc &doc = control.aDoc();
        doc.DefaultPhoto().setPrintWidth(3.5f);
        doc.DefaultPhoto().setPrintHeight(4.5f);
        doc.DefaultLabel().setStyle(ItemLabel::FileNameExt);
        // Every item is the same red fixture, so any cell that printed its picture contains pure
        // red.
        for (int i = 0; i < items; ++i)
            doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
    }
    Doc &doc() { return control.aDoc(); }
    ImagePrintTarget &printer() { return printers.target(); }
    // Cell n's picture area on its sheet, in sheet pixels.
    QRect pictureArea(int position)
    {
        const PhotoItem *item = doc().Item(position);
        // Items are numbered from 1, and positions repeat per sheet: item 5 is the first cell of
        // sheet two, so its area equals item 1's area.
        return QRect(qRound(item->PrintX() * 50), qRound(item->PrintY() * 50),
                     qRound(item->PrintWidth() * 50), qRound(item->PrintHeight() * 50));
    }
};
} // namespace

class TestPrintJob : public QObject
{
    Q_OBJECT

private slots:
    void fiveItemsAtFourPerPagePrintTwoSheets();
    void pageRange_data();
    void pageRange();
    void severalRanges_data();
    void severalRanges();
    void cancelAbandonsTheWholeDocument();
    void missingPictureStillPrintsItsLabel();
    void blankCellPrintsOnlyItsLabel();
    void headerCarriesThePageNumber();
    void jobReportsOnTheCallersThread();
    void jobStopsWhenCancelled_data();
    void jobStopsWhenCancelled();
    void previewOutlines();
};

void TestPrintJob::fiveItemsAtFourPerPagePrintTwoSheets()
{
    Job job(5);
    QVERIFY(job.control.PrepareLayout().ok());
    Recorder recorder;
    job.control.setJobTitle(QStringLiteral("Album"));
    // Empty page ranges print the whole document: five items at four a page make two sheets.
    const PrintResult result = job.control.Print({}, &recorder);
    QVERIFY(result.ok());
    QCOMPARE(result.pages, 2);
    QCOMPARE(job.printer().title(), QStringLiteral("Album"));
    const QList<QImage> &sheets = job.printer().finished();
    QCOMPARE(sheets.size(), 2);
    // Item 4 fills the last cell of sheet one, and item 5 the first cell of sheet two.
    QVERIFY(HasColour(sheets[0], job.pictureArea(4), Qt::red));
    QVERIFY(HasColour(sheets[1], job.pictureArea(5), Qt::red));
    // The last sheet holds only its first cell.
    QVERIFY(!HasInk(sheets[1], job.pictureArea(4)));
    // Progress is items reported over all items: 1 of 5 is 20, and 5 of 5 is 100.
    QCOMPARE(recorder.percents, QList<int>({20, 40, 60, 80, 100}));
    QCOMPARE(recorder.pages, QList<int>({1, 1, 1, 1, 2}));
    QCOMPARE(recorder.files.first(), Fixtures + "red_300x200.png");
}

void TestPrintJob::pageRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QList<int>>("percents");
    // Five pages of 4 items (20 items): progress counts the whole document.
    QTest::newRow("2 to 3") << 2 << 3 << QList<int>{2, 3}
                            << QList<int>{25, 30, 35, 40, 45, 50, 55, 60};
    // Each of the 20 items is worth 5 percent. Page 2 holds items 5 to 8, which gives 25 to 40;
    // page 3 holds items 9 to 12, which gives 45 to 60, as in this row.
    QTest::newRow("3 to 3") << 3 << 3 << QList<int>{3} << QList<int>{45, 50, 55, 60};
    // Only a first page is given here, and only that page prints: page 4 holds items 13 to 16,
    // which gives 65 to 80.
    QTest::newRow("first alone") << 4 << -1 << QList<int>{4} << QList<int>{65, 70, 75, 80};
}

void TestPrintJob::pageRange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<int>, pages);
    QFETCH(QList<int>, percents);
    Job job(20);
    QVERIFY(job.control.PrepareLayout().ok());
    QCOMPARE(job.doc().PageCount(), 5);
    Recorder recorder;
    // Fields left unset keep PageRange's defaults; the "first alone" row shows that a range with
    // only first set prints that one page.
    PageRange range; // -1 in the table: not given
    if (first != -1)
        range.first = first;
    if (last != -1)
        range.last = last;
    QVERIFY(job.control.Print(PageRanges{range}, &recorder).ok());
    QCOMPARE(job.printer().finished().size(), pages.size());
    QList<int> printed = recorder.pages;
    // std::unique drops consecutive repeats, turning 2,2,2,2,3,3,3,3 into 2,3: one entry for each
    // page, in the order printed.
    printed.erase(std::unique(printed.begin(), printed.end()), printed.end());
    QCOMPARE(printed, pages);
    QCOMPARE(recorder.percents, percents);
}

void TestPrintJob::severalRanges_data()
{
    QTest::addColumn<PageRanges>("ranges");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("1,3") << PageRanges{{1, 1}, {3, 3}} << QList<int>{1, 3};
    QTest::newRow("1-2,5") << PageRanges{{1, 2}, {5, 5}} << QList<int>{1, 2, 5};
    // The two ranges overlap at page 4 and come in reverse order, yet each page prints once, in
    // ascending order.
    QTest::newRow("overlapping, out of order")
        << PageRanges{{4, 5}, {2, 4}} << QList<int>{2, 3, 4, 5};
    // Pages 9 to 12 lie past the five-page document, and the expected list shows that this range
    // yields page 5 alone.
    QTest::newRow("beyond the document") << PageRanges{{2, 2}, {9, 12}} << QList<int>{2, 5};
}

void TestPrintJob::severalRanges()
{
    QFETCH(PageRanges, ranges);
    QFETCH(QList<int>, pages);
    Job job(20); // five pages
    QVERIFY(job.control.PrepareLayout().ok());
    Recorder recorder;
    const PrintResult result = job.control.Print(ranges, &recorder);
    QVERIFY(result.ok());
    // result.pages counts sheets printed, not the document's page count.
    QCOMPARE(result.pages, pages.size());
    QCOMPARE(job.printer().finished().size(), pages.size());
    QList<int> printed = recorder.pages;
    printed.erase(std::unique(printed.begin(), printed.end()), printed.end());
    QCOMPARE(printed, pages);
}

void TestPrintJob::cancelAbandonsTheWholeDocument()
{
    Job job(9);
    QVERIFY(job.control.PrepareLayout().ok());
    Recorder recorder;
    recorder.cancelAtPage = 2;
    const PrintResult result = job.control.Print({}, &recorder);
    QCOMPARE(result.status, PrintResult::Cancelled);
    // The check runs after each report, so the fifth item is the last reported and nothing after
    // it is drawn.
    QCOMPARE(recorder.pages, QList<int>({1, 1, 1, 1, 2}));
    // Page 1 was complete, yet nothing is finished: the whole print document is aborted once and
    // left closed.
    QCOMPARE(job.printer().aborted(), 1);
    QVERIFY(job.printer().finished().isEmpty());
    QVERIFY(!job.printer().isDocumentOpen());
}

void TestPrintJob::missingPictureStillPrintsItsLabel()
{
    Job job(3);
    // Points item 2 at a file that is not in the fixture folder; layout still succeeds with it.
    job.doc().Item(2)->setFileNameWExt(QStringLiteral("deleted-since.png"));
    QVERIFY(job.control.PrepareLayout().ok());
    Recorder recorder;
    QVERIFY(job.control.Print({}, &recorder).ok());
    // The unreadable item is still reported, so all three items appear in the progress.
    QCOMPARE(recorder.pages.size(), 3);
    const QImage sheet = job.printer().finished().first();
    QVERIFY(!HasInk(sheet, job.pictureArea(2)));
    QVERIFY(HasColour(sheet, job.pictureArea(3), Qt::red));
    const PhotoItem *item = job.doc().Item(2);
    const ItemLabel &label = item->ItemLabel();
    // The label box is built from the label's own inches at 50 dpi; the extra pixel of height
    // keeps rounding from dropping the box's bottom row.
    const QRect labelArea(qRound(label.X() * 50), qRound(label.Y() * 50),
                          qRound(label.LabelWidth() * 50),
                          qRound(label.LabelContainHeight() * 50) + 1);
    QVERIFY(HasInk(sheet, labelArea));
}

void TestPrintJob::blankCellPrintsOnlyItsLabel()
{
    Job job(2);
    // Both the file name and the path are "Blank", and setStyle then marks the cell as blank.
    PhotoItem *blank = job.doc().Add(QStringLiteral("Blank"), QStringLiteral("Blank"));
    blank->setStyle(PhotoItem::Blank);
    // The blank cell gets its own text label, and the default photo gets a shadow and frame; the
    // checks below find no ink inside cell 3's picture area despite them.
    blank->ItemLabel().setAsDefault(false);
    blank->ItemLabel().setStyle(ItemLabel::Text);
    blank->ItemLabel().setCaption(QStringLiteral("never shown"));
    job.doc().DefaultPhoto().setShadow(true);
    job.doc().DefaultPhoto().setFrame(true);
    QVERIFY(job.control.PrepareLayout().ok());
    QVERIFY(job.control.Print().ok());
    const QImage sheet = job.printer().finished().first();
    QVERIFY(!HasInk(sheet, job.pictureArea(3)));
    QVERIFY(HasColour(sheet, job.pictureArea(1), Qt::red));
}

void TestPrintJob::headerCarriesThePageNumber()
{
    Job job(5);
    job.doc().Header().setStyle(HeaderFooter::PageNo);
    job.doc().Header().setAlignment(0);
    QVERIFY(job.control.PrepareLayout().ok());
    QVERIFY(job.control.Print().ok());
    const QList<QImage> &sheets = job.printer().finished();
    QCOMPARE(sheets.size(), 2);
    // A 40-pixel-wide box at the sheet's top left, one header line high, holds the page number.
    const int lineHeight = qRound(job.doc().Header().ContainHeight() * 50);
    const QRect line(0, 0, 40, lineHeight);
    QVERIFY(HasInk(sheets[0], line));
    QVERIFY(HasInk(sheets[1], line));
    // "1" and "2" differ.
    QVERIFY(sheets[0].copy(line) != sheets[1].copy(line));
    // Drawing only reads the document: a job on a worker shares it with the window.
    QCOMPARE(job.doc().Header().PageNumber(), 0);
}

void TestPrintJob::jobReportsOnTheCallersThread()
{
    Job job(5);
    QVERIFY(job.control.PrepareLayout().ok());
    // Empty ranges print the whole document. The lambdas below use this test object as their
    // context, so they run on the thread that owns it, and elsewhere records any call that arrives
    // on another thread.
    PrintJob print(job.control, {});
    QList<int> percents;
    QList<int> pages;
    bool elsewhere = false;
    connect(&print, &PrintJob::itemPrinted, this, [&](int, const QString &, int percent) {
        elsewhere |= QThread::currentThread() != thread();
        percents << percent;
    });
    connect(&print, &PrintJob::pageFinished, this, [&](int page) {
        elsewhere |= QThread::currentThread() != thread();
        pages << page;
    });
    QSignalSpy finished(&print, &PrintJob::finished);
    print.start();
    // Waiting spins the event loop for up to 10 seconds, which delivers the queued itemPrinted and
    // pageFinished calls before the lists are compared.
    QVERIFY(finished.wait(10000));
    QVERIFY(print.result().ok());
    QCOMPARE(print.result().pages, 2);
    QCOMPARE(percents, QList<int>({20, 40, 60, 80, 100}));
    // pageFinished comes once per sheet: once for each of the two sheets.
    QCOMPARE(pages, QList<int>({1, 2}));
    QVERIFY(!elsewhere);
    QCOMPARE(job.printer().finished().size(), 2);
}

void TestPrintJob::jobStopsWhenCancelled_data()
{
    QTest::addColumn<int>("stopAfterItem");
    QTest::addColumn<int>("itemsDrawn");
    // Mid-page: the next picture is not drawn.
    QTest::newRow("between pictures") << 2 << 2;
    // After the first page's last picture: the second page is not begun.
    QTest::newRow("between pages") << 4 << 4;
}

void TestPrintJob::jobStopsWhenCancelled()
{
    QFETCH(int, stopAfterItem);
    QFETCH(int, itemsDrawn);
    Job job(9);
    QVERIFY(job.control.PrepareLayout().ok());
    PrintJob print(job.control, {});
    // Atomic because it is incremented on the job's thread and read here after finished.
    std::atomic<int> items{0};
    // On the job's own thread, so the stop comes at a known place.
    connect(
        &print, &PrintJob::itemPrinted, &print,
        [&](int, const QString &, int) {
            // With a direct connection this runs on the emitting thread, so cancel is called
            // before the job draws its next item.
            if (++items == stopAfterItem)
                print.cancel();
        },
        Qt::DirectConnection);
    QSignalSpy finished(&print, &PrintJob::finished);
    print.start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(print.result().status, PrintResult::Cancelled);
    // No itemPrinted follows the cancel, so the count stays at the item that triggered it.
    QCOMPARE(items.load(), itemsDrawn);
    // Nothing reached the printer: no page, whole or half, and the job was dropped.
    QCOMPARE(job.printer().aborted(), 1);
    QVERIFY(job.printer().finished().isEmpty());
    QVERIFY(!job.printer().isDocumentOpen());
}

void TestPrintJob::previewOutlines()
{
    Job job(2);
    QVERIFY(job.control.PrepareLayout().ok());
    // At 50 dpi, the 8.5 x 11 inch sheet is 425 x 550 pixels.
    PreviewTarget page(50);
    const DocPrinter &dp = job.control.DP();
    page.setSheet(dp.PaperWidth(Unit::Inch), dp.PaperHeight(Unit::Inch), Unit::Inch, 1);
    QCOMPARE(page.image().size(), QSize(425, 550));
    // From here, PreviewPage draws into page instead of a window.
    job.control.setPreviewTarget(&page);
    PreviewOutlines outlines;
    outlines.printableArea = true;
    outlines.pictureArea = true;
    QVERIFY(job.control.PreviewPage(1, 1, outlines).ok());
    const QImage &img = page.image();
    // The printable area's outline a quarter inch in (cells cover its top
    // left edges), and a red cell outline.
    QCOMPARE(QColor(img.pixel(412, 300)), QColor(0, 0, 255));
    // A quarter inch is 12.5 pixels at 50 dpi, so the printable area's outline lies near x 412 on
    // the right and y 538 at the bottom.
    QCOMPARE(QColor(img.pixel(200, 538)), QColor(0, 0, 255));
    // The left edge at x 12 shows red because the first cell covers the printable area's left
    // edge.
    QCOMPARE(QColor(img.pixel(12, 200)), QColor(255, 0, 0));
    // In the preview image, the cell sits 12 pixels further right and down than pictureArea gives,
    // which is the quarter-inch margin.
    const QRect cell = job.pictureArea(2).translated(12, 12);
    // The pixel just past the cell's right edge is the red picture-area outline.
    QCOMPARE(QColor(img.pixel(cell.right() + 1, cell.center().y())), QColor(255, 0, 0));
    // Inset by 4 pixels to sample the red picture itself, inside the outline.
    QVERIFY(HasColour(img, cell.adjusted(4, 4, -4, -4), Qt::red));

    // Without outlines: the same page, no blue.
    QVERIFY(job.control.PreviewPage(1, 1).ok());
    // Searches the whole 425 x 550 image for the printable area's blue.
    QVERIFY(!HasColour(page.image(), QRect(0, 0, 425, 550), QColor(0, 0, 255)));
}

QTEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
