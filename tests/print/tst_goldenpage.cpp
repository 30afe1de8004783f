// SPDX-License-Identifier: GPL-3.0-or-later
// One page with every shape, frame, shadow, rotation and label kind, drawn on
// the preview's page picture and printed to PDF, checked where the layout
// puts each part.
#include "DocControl.h"
#include "PreviewTarget.h"
#include "QtPrinterSystem.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {
// Folder that build() passes as the location of every picture it adds by file name.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");
// At 72 dots per inch one sheet pixel is one point. Both the preview target and the pdftoppm
// raster use this value, and Sheet::at and inkIn step one pixel per 1/72 inch.
constexpr int Dpi = 72;

// Reference colours that probes expect. Close compares against them with a tolerance, so
// anti-aliasing or JPEG loss need not reproduce them exactly.
const QColor Red(255, 0, 0);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
const QColor Magenta(255, 0, 255);
const QColor White(255, 255, 255);
const QColor Navy(0, 0, 128);
const QColor Grey(0x55, 0x55, 0x55);

// Packs red into the low byte, green into the next and blue above them, the integer form given to
// setFrameColor and setShadowColor. Navy (0,0,128) gives 128 << 16 = 8388608, and Grey gives
// 0x555555.
qint32 Value(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// True when every channel differs by at most tolerance levels. With the default of 40, a seen
// (20,140,10) still counts as Green (0,160,0), but Yellow and Magenta, 255 apart in green, never
// match each other.
bool Close(const QColor &a, const QColor &b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Where on the sheet a point of the page (inches from the printable corner) falls.
struct Sheet
{
    // The printer reports the printable corner in inches. image is the drawn sheet: the preview
    // picture or the rasterised PDF.
    const DocPrinter &dp;
    QImage image;
    QColor at(double x, double y) const
    {
        // Adds the printable offset to the page point, multiplies by Dpi and truncates. With a
        // printable left of 0.25 inch and x = 1.0, the column is int(1.25 * 72) = 90.
        const int px = int((dp.PaperPrintableLeft(Unit::Inch) + x) * Dpi);
        const int py = int((dp.PaperPrintableTop(Unit::Inch) + y) * Dpi);
        return image.pixelColor(px, py);
    }
};

// One expected colour at a point given relative to an item's centre; check() turns it into page
// inches using the item's laid-out position.
struct Probe
{
    QString what;
    int item;      // 1-based; 0 for the header line
    double dx, dy; // from the centre of the item's picture area, in inches
    QColor colour;
};

} // namespace

class TestGoldenPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previewPage();
    void pdfPage();

private:
    // Fills a fresh document with nine items and lays it out. Both slots call it, so the preview
    // and the PDF are checked against the same page.
    void build(DocControl &control);
    // Probes are placed from each item's own PrintX and PrintY, so they follow wherever the layout
    // puts the items.
    void check(const Sheet &sheet, const Doc &doc);
    QTemporaryDir m_dir;
};

void TestGoldenPage::initTestCase()
{
    // m_dir receives the PDF and its raster in pdfPage.
    QVERIFY(m_dir.isValid());
}

// 3 columns of 2.2 x 2 inch pictures with labels below.
void TestGoldenPage::build(DocControl &control)
{
    // Setup runs before aDoc() is used, so the settings made below are the ones PrepareLayout lays
    // out.
    control.Setup();
    Doc &doc = control.aDoc();
    doc.DocSetting().setSpacingX(0.2f);
    doc.DocSetting().setSpacingY(0.2f);
    doc.DefaultPhoto().setPrintWidth(2.2f);
    doc.DefaultPhoto().setPrintHeight(2.0f);
    doc.DefaultLabel().setStyle(ItemLabel::FileNameExt);
    doc.Header().setStyle(HeaderFooter::Text);
    doc.Header().setCaption(QStringLiteral("Golden page"));
    doc.Header().Font().setSize(14);
    doc.Footer().setStyle(HeaderFooter::PageNo);
    doc.Footer().setAlignment(1);

    // Every added item gets setAsDefault(false) before its clip shape and rotation are set. An
    // empty ItemRotation {} is passed where no turn is wanted.
    auto add = [&](const QString &file, PhotoItem::Clip shape, ItemRotation rotate) {
        PhotoItem *item = doc.Add(file, Fixtures);
        item->setAsDefault(false);
        item->setClipShape(shape);
        item->setRotate(rotate);
        return item;
    };
    // The order of these calls fixes the 1-based numbers that check() probes: 1 red rectangle, 2
    // framed green, 3 shadowed circle, 4 ellipse at 180, 5 at 90, 6 at -30, 7 blank, 8
    // vanished.png, 9 upper-left shadow with a text label.
    add("red_300x200.png", PhotoItem::Rectangle, {});
    PhotoItem *framed = add("green_200x300.jpg", PhotoItem::RoundedRectangle, {RotationKind::Auto});
    framed->setFrame(true);
    framed->setFrameExtend(9); // 0.125 inch
    framed->setFrameColor(Value(Navy));
    PhotoItem *shadowed = add("blue_100x100.png", PhotoItem::Circle, {});
    shadowed->setShadow(true);
    shadowed->setShadowExtend(14.4f); // 0.2 inch
    shadowed->setShadowDirection(PhotoItem::LowerRight);
    shadowed->setShadowColor(Value(Grey));
    add("halves_200x100.png", PhotoItem::Ellipse, {RotationKind::Rotate180});
    add("halves_200x100.png", PhotoItem::Rectangle, {RotationKind::Rotate90});
    add("red_300x200.png", PhotoItem::Rectangle, ItemRotation::FromStored(-30));
    // The blank cell gets a placeholder name and folder and the Blank style; check() expects no
    // ink in its label box.
    PhotoItem *blank = doc.Add(QStringLiteral("Blank"), QStringLiteral("Blank"));
    blank->setStyle(PhotoItem::Blank);
    add("vanished.png", PhotoItem::Rectangle, {});
    PhotoItem *upLeft = add("green_200x300.jpg", PhotoItem::Rectangle, {});
    upLeft->setShadow(true);
    upLeft->setShadowExtend(14.4f);
    upLeft->setShadowDirection(PhotoItem::UpperLeft);
    upLeft->setShadowColor(Value(Grey));
    // Only this item's label leaves the defaults, so it shows free text while the others show the
    // file name with its extension.
    upLeft->ItemLabel().setAsDefault(false);
    upLeft->ItemLabel().setStyle(ItemLabel::Text);
    upLeft->ItemLabel().setCaption(QStringLiteral("Upper left shadow"));
    upLeft->ItemLabel().setAlignment(0);
    // Three pictures of 2.2 inches with two 0.2-inch gaps take 7.0 inches across. Three columns
    // for nine items gives three rows, which must fit on one page.
    QVERIFY(control.PrepareLayout().ok());
    QCOMPARE(control.ColPerPage(), 3);
    QCOMPARE(doc.PageCount(), 1);
}

void TestGoldenPage::check(const Sheet &sheet, const Doc &doc)
{
    // White probes lie just beyond a shape, frame or shadow and check that drawing stops there.
    // Coloured probes check that each part is drawn at all.
    const QList<Probe> probes{
        {"plain picture", 1, 0, 0, Red},
        {"above the fitted picture", 1, 0, -0.85, White},
        {"turned picture lies across", 2, -0.8, 0, Green},
        {"frame band above", 2, 0, -0.71, Navy},
        {"frame band left", 2, -1.04, 0, Navy},
        {"nothing above the frame", 2, 0, -0.9, White},
        {"circle", 3, -0.1, -0.1, Blue},
        {"outside the circle", 3, -0.95, -0.85, White},
        {"shadow band right", 3, 0.95, 0.1, Grey},
        {"shadow band below", 3, -0.1, 0.95, Grey},
        {"180: left half magenta", 4, -0.5, 0, Magenta},
        {"180: right half yellow", 4, 0.5, 0, Yellow},
        {"ellipse cuts the corner", 4, -1.05, -0.5, White},
        {"user angle centre", 6, 0, 0, Red},
        {"user angle corner", 6, -1.05, -0.6, White},
        {"blank cell", 7, 0, 0, White},
        {"missing picture", 8, 0, 0, White},
        {"shadow up-left", 9, -0.55, -0.95, Grey},
        {"picture away from its shadow", 9, 0.5, 0.9, Green},
    };
    for (const Probe &probe : probes) {
        const PhotoItem *item = doc.Item(probe.item);
        // For an item at PrintX 2.4 with width 2.2, a dx of -0.8 gives 2.4 + 1.1 - 0.8 = 2.7
        // inches from the printable corner.
        const double cx = item->PrintX() + item->PrintWidth() / 2 + probe.dx;
        const double cy = item->PrintY() + item->PrintHeight() / 2 + probe.dy;
        const QColor seen = sheet.at(cx, cy);
        // On failure the message names the probe and both colours as #rrggbb.
        QVERIFY2(Close(seen, probe.colour),
                 qPrintable(QStringLiteral("%1: %2 where %3 belongs")
                                .arg(probe.what, seen.name(), probe.colour.name())));
    }
    // Rotated by 90: the halves lie above each other.
    const PhotoItem *turned = doc.Item(5);
    // Which half ends up on top depends on the turn direction. So the points 0.5 inch above and
    // below centre need only hold different half colours, and neither order is required.
    const double cx = turned->PrintX() + turned->PrintWidth() / 2;
    const double cy = turned->PrintY() + turned->PrintHeight() / 2;
    const QColor top = sheet.at(cx, cy - 0.5);
    const QColor bottom = sheet.at(cx, cy + 0.5);
    QVERIFY(Close(top, Yellow) || Close(top, Magenta));
    QVERIFY(Close(bottom, Yellow) || Close(bottom, Magenta));
    QVERIFY(!Close(top, bottom));

    // Labels are text: dark ink in the label box of the missing picture and
    // the free text, none in the blank cell's.
    auto inkIn = [&](const PhotoItem *item) {
        const ItemLabel &label = item->ItemLabel();
        const double height = label.LabelContainHeight();
        int ink = 0;
        // Walks the label box one pixel (1/72 inch) at a time in both directions and counts pixels
        // with lightness below 128. More than five dark pixels count as text; any dark pixel in
        // the blank cell fails.
        for (double x = label.X(); x < label.X() + label.LabelWidth(); x += 1.0 / Dpi)
            for (double y = label.Y(); y < label.Y() + height; y += 1.0 / Dpi)
                ink += sheet.at(x, y).lightness() < 128;
        return ink;
    };
    QVERIFY(inkIn(doc.Item(8)) > 5);
    QVERIFY(inkIn(doc.Item(9)) > 5);
    QCOMPARE(inkIn(doc.Item(7)), 0);
}

void TestGoldenPage::previewPage()
{
    // With no printer system, the page goes only to the preview picture, drawn at Dpi over the
    // printer's paper size in inches.
    NoPrinterSystem none;
    DocControl control(none);
    build(control);
    PreviewTarget page(Dpi);
    const DocPrinter &dp = control.DP();
    page.setSheet(dp.PaperWidth(Unit::Inch), dp.PaperHeight(Unit::Inch), Unit::Inch, 1);
    // The target is attached before PreviewPage, so page 1 is drawn into it.
    control.setPreviewTarget(&page);
    QVERIFY(control.PreviewPage(1, 1).ok());
    // If KELVORA_SHOTS names a folder, a copy of the drawn page is kept there; the checks do not
    // depend on it.
    const QString shots = qEnvironmentVariable("KELVORA_SHOTS");
    if (!shots.isEmpty())
        page.image().save(shots + QStringLiteral("/golden-preview.png"));
    check(Sheet{dp, page.image()}, control.aDoc());
}

void TestGoldenPage::pdfPage()
{
    // pdftoppm rasterises the PDF. Without it the test is skipped rather than failed.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QtPrinterSystem printers;
    const QString pdf = m_dir.filePath(QStringLiteral("golden.pdf"));
    // The PDF file is chosen before DocControl is built on this printer system, so Print writes
    // there.
    printers.selectPdfFile(pdf);
    DocControl control(printers);
    build(control);
    control.setJobTitle(QStringLiteral("golden"));
    QVERIFY(control.Print().ok());
    QVERIFY(QFile::exists(pdf));
    // Only the finished file: no temporary left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("golden.pdf")});

    // With -singlefile, pdftoppm writes base plus ".png" with no page number, at -r 72 so pixels
    // line up with Sheet::at.
    const QString base = m_dir.filePath(QStringLiteral("golden"));
    QProcess raster;
    raster.start(pdftoppm, {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, base});
    // Waits up to 60 seconds, so a hung pdftoppm fails the test instead of blocking it.
    QVERIFY(raster.waitForFinished(60000));
    QCOMPARE(raster.exitCode(), 0);
    const QImage image(base + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    const DocPrinter &dp = control.DP();
    // The width must equal paper inches times 72, the scale Sheet::at assumes; a sheet 8.5 inches
    // wide gives 612 pixels.
    QCOMPARE(image.width(), qRound(dp.PaperWidth(Unit::Inch) * Dpi));
    const QString shots = qEnvironmentVariable("KELVORA_SHOTS");
    if (!shots.isEmpty())
        image.save(shots + QStringLiteral("/golden-pdf.png"));
    // Converted to RGB32 so that pixelColor reads opaque colours, as it does from the preview
    // picture.
    check(Sheet{dp, image.convertToFormat(QImage::Format_RGB32)}, control.aDoc());
}

QTEST_MAIN(TestGoldenPage)
#include "tst_goldenpage.moc"
