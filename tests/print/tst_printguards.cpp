// SPDX-License-Identifier: GPL-3.0-or-later
// What guards a print: the resolution each picture prints at, the warnings
// built from it, the badges in the preview, and cutting marks between cells.
#include "CuttingMarks.h"
#include "DocControl.h"
#include "ImagePrinterSystem.h"
#include "PictureSize.h"
#include "PreviewTarget.h"
#include "PrintResolution.h"
#include "QtPrinterSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {
// KELVORA_FIXTURES comes from the build and is joined to the literal at compile time. Both paths
// end in a slash, so file names append directly.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");
const QString PictureFixtures = QStringLiteral(KELVORA_FIXTURES "/pictures/");

// Strongly red with little green or blue. White paper, the blue and dark green pictures and grey
// marks never count, so in these tests a hit stands for a badge.
bool Reddish(const QColor &c)
{
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

int CountReddish(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Reddish(image.pixelColor(x, y));
    return n;
}

// The darkest grey level in a square of side 2 * reach + 1 around a point.
int Darkest(const QImage &image, QPoint at, int reach)
{
    // Starts at white (255) and skips points off the image, so a sample near the sheet edge still
    // works. The window tolerates a mark lying a pixel or two off.
    int darkest = 255;
    for (int y = at.y() - reach; y <= at.y() + reach; ++y)
        for (int x = at.x() - reach; x <= at.x() + reach; ++x)
            if (image.rect().contains(x, y))
                darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

bool AllWhite(const QImage &image, const QRect &rect)
{
    // QRect's right() and bottom() are inclusive, so every pixel of rect is read; the grey
    // threshold of 250 leaves room for render noise.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 250)
                return false;
    return true;
}

// A plain document in inches: cells of size x size, spacing apart, no
// frame, shadow or label.
void Plain(Doc &doc, float size, float spacing)
{
    // The document and the default photo are both set to inches, so size and spacing are inch
    // values. With frame, shadow and label off, a picture fills its cell and its ppi is simply
    // pixels over inches.
    doc.setPrintScale(Unit::Inch);
    doc.DocSetting().setSpacingX(spacing);
    doc.DocSetting().setSpacingY(spacing);
    doc.DefaultPhoto().setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintWidth(size);
    doc.DefaultPhoto().setPrintHeight(size);
    doc.DefaultPhoto().setFrame(false);
    doc.DefaultPhoto().setShadow(false);
    doc.DefaultLabel().setStyle(ItemLabel::None);
    doc.DocSetting().setHAlignment(2); // centred: room around the grid
    doc.DocSetting().setVAlignment(2);
}

QString WritePicture(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString path = dir.filePath(name);
    // Returns an empty path when saving fails, which the callers check; the file extension picks
    // the format.
    return picture.save(path) ? path : QString();
}

// The cell of an item in pixels of a sheet whose origin is `origin` inches.
QRect CellPixels(const PhotoItem &item, QPointF origin, double dpi)
{
    // Adds the sheet origin to the item's inch position, then rounds each edge to whole pixels at
    // the given dpi.
    return QRect(qRound((origin.x() + item.ItemX()) * dpi),
                 qRound((origin.y() + item.ItemY()) * dpi), qRound(item.ItemWidth() * dpi),
                 qRound(item.ItemHeight() * dpi));
}

} // namespace

class TestPrintGuards : public QObject
{
    Q_OBJECT

private slots:
    void cellPpi_data();
    void cellPpi();
    void pixelSizeFromHeaders_data();
    void pixelSizeFromHeaders();
    void exifTurnedPictureCountsUpright();
    void checkListsSoftAndUnreadablePictures();
    void checkNamesDamagedAndTooLargePictures_data();
    void checkNamesDamagedAndTooLargePictures();
    void rendererAndCheckAgree();
    void badgesOnlyOnThePreview();
    void markLines_data();
    void markLines();
    void marksOnPaper_data();
    void marksOnPaper();
    void marksInThePdf();
};

void TestPrintGuards::cellPpi_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QRectF>("cell");
    QTest::addColumn<int>("unit");
    QTest::addColumn<PictureEffectFlags>("effects");
    QTest::addColumn<ItemRotation>("rotation");
    QTest::addColumn<double>("frame");
    QTest::addColumn<double>("ppi");

    const QRectF square(0.5, 1, 2, 2);
    const QRectF wide(0, 0, 3, 2);
    const PictureEffectFlags none;
    const ItemRotation upright;
    // 300 x 200 px in a 2 in square is limited by its width: 300 / 2 = 150 ppi.
    QTest::newRow("plain") << QSize(300, 200) << square << 5 << none << upright << 0.0 << 150.0;
    // 200 x 300 upright in a 3 x 2 in cell is limited by its height: 300 / 2 = 150.
    QTest::newRow("upright in a wide cell")
        << QSize(200, 300) << wide << 5 << none << upright << 0.0 << 150.0;
    // Turned, the picture is 300 x 200 in a 3 x 2 in cell, so 300 / 3 = 200 / 2 = 100. Auto picks
    // the same turn for this portrait picture in a landscape cell.
    QTest::newRow("turned a quarter") << QSize(200, 300) << wide << 5 << none
                                      << ItemRotation{RotationKind::Rotate90} << 0.0 << 100.0;
    QTest::newRow("turned back") << QSize(200, 300) << wide << 5 << none
                                 << ItemRotation{RotationKind::RotateMinus90} << 0.0 << 100.0;
    QTest::newRow("turned to fit")
        << QSize(200, 300) << wide << 5 << none << ItemRotation{RotationKind::Auto} << 0.0 << 100.0;
    // 100 px turned 45 degrees spans 141.4 px across 2 in.
    QTest::newRow("user angle") << QSize(100, 100) << square << 5 << none
                                << ItemRotation{RotationKind::UserAngle, 45} << 0.0 << 70.7107;
    // Clipping to a shape does not change the scale, so the ppi stays 150.
    QTest::newRow("clipped to a circle")
        << QSize(300, 200) << square << 5 << (PictureEffect::Circle | PictureEffect::HugPicture)
        << upright << 0.0 << 150.0;
    QTest::newRow("clipped to an ellipse")
        << QSize(300, 200) << square << 5 << PictureEffectFlags(PictureEffect::Ellipse) << upright
        << 0.0 << 150.0;
    // A 0.5 frame on each side leaves 1 in for 100 px, giving 100 ppi.
    QTest::newRow("frame takes room")
        << QSize(100, 100) << square << 5 << PictureEffectFlags(PictureEffect::Frame) << upright
        << 0.5 << 100.0;
    // 5.08 is 2 in when the unit is centimetres, so 300 / 2 = 150.
    QTest::newRow("centimetres") << QSize(300, 300) << QRectF(0, 0, 5.08, 5.08) << 7 << none
                                 << upright << 0.0 << 150.0;
    // A cell with no size yields 0 ppi.
    QTest::newRow("empty cell") << QSize(300, 300) << QRectF(0, 0, 0, 0) << 5 << none << upright
                                << 0.0 << 0.0;
}

void TestPrintGuards::cellPpi()
{
    QFETCH(QSize, pixels);
    QFETCH(QRectF, cell);
    QFETCH(int, unit);
    QFETCH(PictureEffectFlags, effects);
    QFETCH(ItemRotation, rotation);
    QFETCH(double, frame);
    QFETCH(double, ppi);
    PictureRequest request;
    request.cell = cell;
    // The unit column holds an int code, turned into a Unit here.
    request.unit = FromCode<Unit>(unit);
    request.effects = effects;
    request.rotation = rotation;
    request.frame = frame;
    // The result must be within 0.05 ppi; the message shows the value actually computed.
    QVERIFY2(qAbs(PrintResolution::CellPpi(request, pixels) - ppi) < 0.05,
             qPrintable(QString::number(PrintResolution::CellPpi(request, pixels))));
}

void TestPrintGuards::pixelSizeFromHeaders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    const int raster = int(PicturePixels::Kind::Raster);
    QTest::newRow("jpeg") << Fixtures + "green_200x300.jpg" << raster << QSize(200, 300);
    QTest::newRow("png") << Fixtures + "red_300x200.png" << raster << QSize(300, 200);
    // The reported size follows the EXIF orientation, not the stored one.
    QTest::newRow("jpeg turned by exif")
        << PictureFixtures + "exif_rot6.jpg" << raster << QSize(48, 32);
    QTest::newRow("old format") << PictureFixtures + "quad.pcx" << raster << QSize(48, 32);
    // A drawing has no pixel size; a missing file and a file that is no picture are both
    // Unreadable.
    QTest::newRow("drawing") << PictureFixtures + "drawing.eps" << int(PicturePixels::Kind::Drawing)
                             << QSize();
    QTest::newRow("missing") << Fixtures + "gone.png" << int(PicturePixels::Kind::Unreadable)
                             << QSize();
    QTest::newRow("no picture") << PictureFixtures + "make_gem.py"
                                << int(PicturePixels::Kind::Unreadable) << QSize();
}

void TestPrintGuards::pixelSizeFromHeaders()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    const PicturePixels pixels = ReadPicturePixels(path);
    QCOMPARE(int(pixels.kind), kind);
    // Only raster pictures carry a size worth comparing.
    if (pixels.kind == PicturePixels::Kind::Raster)
        QCOMPARE(pixels.size, size);
}

void TestPrintGuards::exifTurnedPictureCountsUpright()
{
    // Stored 32 x 48, shown 48 x 32: in a 3 x 2 in cell it fills the cell
    // at 16 ppi; read as stored it would fill only the height at 24 ppi.
    PictureRequest request;
    request.cell = QRectF(0, 0, 3, 2);
    request.unit = Unit::Inch;
    const PicturePixels pixels = ReadPicturePixels(PictureFixtures + "exif_rot6.jpg");
    // 48 / 3 = 16 and 32 / 2 = 16, so the exact value is 16.
    QCOMPARE(qRound(PrintResolution::CellPpi(request, pixels.size)), 16);
}

void TestPrintGuards::checkListsSoftAndUnreadablePictures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sharp = WritePicture(dir, QStringLiteral("sharp.png"), QSize(400, 400));
    QVERIFY(!sharp.isEmpty());
    ImagePrinterSystem printers;
    DocControl control(printers);
    control.Setup();
    Doc &doc = control.aDoc();
    Plain(doc, 2, 0.1f);
    doc.Add(QStringLiteral("sharp.png"), dir.path() + QLatin1Char('/')); // 200 ppi
    doc.Add(QStringLiteral("blue_100x100.png"), Fixtures);               // 50 ppi
    doc.Add(QStringLiteral("gone.png"), dir.path() + QLatin1Char('/'));
    doc.Add(QStringLiteral("drawing.eps"), PictureFixtures); // sharp at any size
    doc.Add(QStringLiteral("blue_100x100.png"), Fixtures);   // named once
    {
        QFile words(dir.filePath(QStringLiteral("words.heic")));
        // A file with a picture extension but only text inside, to be named as not a picture.
        QVERIFY(words.open(QIODevice::WriteOnly) && words.write("Only words here.\n") > 0);
    }
    doc.Add(QStringLiteral("words.heic"), dir.path() + QLatin1Char('/')); // named, not a picture
    PhotoItem *blank = doc.Add(QStringLiteral("gone.png"), dir.path() + QLatin1Char('/'));
    // The check skips a blank item even though its gone.png is missing.
    blank->setStyle(PhotoItem::Blank); // no picture to read
    // The layout fixes the cell sizes that the check measures against.
    QVERIFY(control.PrepareLayout().ok());

    const QList<PictureWarning> warnings = control.CheckPictures();
    // Three warnings are expected: the soft blue picture, named once although added twice, the
    // missing file and the text file. The sharp picture, the drawing and the blank item give none.
    QCOMPARE(warnings.size(), 3);
    QCOMPARE(warnings[0].path, Fixtures + "blue_100x100.png");
    // Its position is 2, the place of its first entry in the document.
    QCOMPARE(warnings[0].position, 2);
    QCOMPARE(warnings[0].problem, PictureWarning::Problem::LowResolution);
    QCOMPARE(warnings[0].ppi, 50);
    QCOMPARE(warnings[1].path, dir.filePath(QStringLiteral("gone.png")));
    QCOMPARE(warnings[1].problem, PictureWarning::Problem::Unreadable);
    // One line per warning, in document order, with the reason given for unreadable files.
    const QStringList lines = PictureWarningLines(warnings);
    QCOMPARE(lines, QStringList({Fixtures + "blue_100x100.png: 50 ppi",
                                 dir.filePath(QStringLiteral("gone.png")) +
                                     ": cannot be read (no such file)",
                                 dir.filePath(QStringLiteral("words.heic")) +
                                     ": cannot be read (not a picture)"}));

    // Smaller cells make the same picture sharp enough.
    Plain(doc, 0.6f, 0.1f);
    QVERIFY(control.PrepareLayout().ok());
    // At 0.6 in, 100 px gives about 167 ppi, which is no longer flagged; only the two unreadable
    // files remain.
    QCOMPARE(control.CheckPictures().size(), 2);
}

// Pictures that would print wrong whatever the cell: named with the reason,
// from the headers and the file's tail alone.
void TestPrintGuards::checkNamesDamagedAndTooLargePictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::newRow("JPEG cut short")
        << PictureFixtures + "truncated.jpg"
        << PictureFixtures + "truncated.jpg: damaged, prints only in part";
    QTest::newRow("20000 x 20000")
        << Fixtures + "huge_20000x20000.png"
        << Fixtures + "huge_20000x20000.png: too large (20000 x 20000 pixels)";
    QTest::newRow("whole JPEG") << PictureFixtures + "quad.jpg" << QString();
    QTest::newRow("whole PNG") << Fixtures + "wide_2000x1.png" << QString();
    // As phones store a short video behind the picture.
    QTest::newRow("JPEG with other data behind its end") << QString() << QString();
}

void TestPrintGuards::checkNamesDamagedAndTooLargePictures()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    QTemporaryDir dir;
    if (path.isEmpty()) {
        QFile source(PictureFixtures + "quad.jpg");
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray trailer;
        // A fixed seed makes the same 100000 trailer bytes on every run; each byte is the top byte
        // of the state.
        quint32 state = 12345;
        for (int i = 0; i < 100000; ++i) {
            state = state * 1103515245u + 12345u;
            trailer.append(char(state >> 24));
        }
        // Every FF D9 pair, the JPEG end-of-image marker, is changed so the trailer holds no
        // second end of image.
        trailer.replace(QByteArray("\xFF\xD9", 2), QByteArray("\xFF\xE9", 2));
        // The JPEG itself stays whole, and the row expects no warning, so data after its end must
        // not count as damage.
        const QByteArray bytes = source.readAll() + trailer;
        path = dir.filePath(QStringLiteral("video.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    NoPrinterSystem none;
    DocControl control(none);
    Doc &doc = control.aDoc();
    Plain(doc, 0.2f, 0.1f); // small cells: no picture here prints soft
    const QFileInfo file(path);
    // Added by file name and directory path, the directory with a trailing slash as in every other
    // Add call here.
    doc.Add(file.fileName(), file.path() + QLatin1Char('/'));
    QVERIFY(control.PrepareLayout().ok());
    const QStringList lines = PictureWarningLines(control.CheckPictures());
    // Expects either exactly the given line or no line at all.
    QCOMPARE(lines, line.isEmpty() ? QStringList() : QStringList{line});
}

void TestPrintGuards::rendererAndCheckAgree()
{
    // A turned, framed, EXIF-turned picture: the renderer's own ppi is the check's.
    NoPrinterSystem none;
    DocControl control(none);
    Doc &doc = control.aDoc();
    Plain(doc, 2.5f, 0.1f);
    PhotoItem *item = doc.Add(QStringLiteral("exif_rot6.jpg"), PictureFixtures);
    item->setAsDefault(false);
    item->setRotate({RotationKind::Rotate90, 0});
    item->setFrame(true);
    item->setFrameExtend(9);
    QVERIFY(control.PrepareLayout().ok());
    const QList<PictureWarning> warnings = control.CheckPictures();
    // Exactly one warning is expected for this picture.
    QCOMPARE(warnings.size(), 1);

    // A 72 dpi preview of page 1; rendering it records the ppi the renderer used for its last
    // picture.
    PreviewTarget page(72);
    page.setSheet(control.DP().PaperWidth(Unit::Inch), control.DP().PaperHeight(Unit::Inch),
                  Unit::Inch, 1);
    control.setPreviewTarget(&page);
    QVERIFY(control.PreviewPage(1, 1).ok());
    // The renderer's ppi, floored, must equal the warning's whole number, so warnings drop the
    // fraction rather than round it.
    QCOMPARE(int(std::floor(control.DP().LastPicture().ppi)), warnings[0].ppi);
}

void TestPrintGuards::badgesOnlyOnThePreview()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Printing goes to a PDF file, so the paper output can be rasterised and inspected.
    QtPrinterSystem printers;
    const QString pdf = dir.filePath(QStringLiteral("badges.pdf"));
    printers.selectPdfFile(pdf);
    DocControl control(printers);
    Doc &doc = control.aDoc();
    Plain(doc, 2, 0.2f);
    doc.Add(QStringLiteral("blue_100x100.png"), Fixtures); // 50 ppi
    const QString sharp = WritePicture(dir, QStringLiteral("sharp.png"), QSize(400, 400));
    doc.Add(QStringLiteral("sharp.png"), dir.path() + QLatin1Char('/'));
    QVERIFY(control.PrepareLayout().ok());

    const double dpi = 72;
    PreviewTarget page(dpi);
    page.setSheet(control.DP().PaperWidth(Unit::Inch), control.DP().PaperHeight(Unit::Inch),
                  Unit::Inch, 1);
    control.setPreviewTarget(&page);
    PreviewOutlines outlines;
    QVERIFY(control.PreviewPage(1, 1, outlines).ok());
    // Without badges the preview holds no reddish pixel, so any that appear next come from the
    // badges.
    QCOMPARE(CountReddish(page.image()), 0);
    outlines.resolutionBadges = true;
    QVERIFY(control.PreviewPage(1, 1, outlines).ok());
    const QImage shown = page.image();
    // If KELVORA_SHOTS names a directory, the preview is saved there for a look.
    const QString shots = qEnvironmentVariable("KELVORA_SHOTS");
    if (!shots.isEmpty())
        shown.save(shots + QStringLiteral("/badge-preview.png"));
    // The badge sits in the soft picture's corner, and only there.
    const QPointF origin(control.DP().PaperPrintableLeft(Unit::Inch),
                         control.DP().PaperPrintableTop(Unit::Inch));
    // Items are numbered from 1: item 1 is the 50 ppi picture and item 2 the sharp one.
    const QRect soft = CellPixels(*doc.Item(1), origin, dpi);
    const QRect good = CellPixels(*doc.Item(2), origin, dpi);
    // The badge is sought in the upper-left part of the soft cell, half its width and a quarter of
    // its height.
    const QRect corner(soft.topLeft(), QSize(soft.width() / 2, soft.height() / 4));
    QVERIFY(CountReddish(shown.copy(corner)) > 50);
    QCOMPARE(CountReddish(shown.copy(good)), 0);
    // Equal totals mean that no reddish pixel lies outside that corner.
    QCOMPARE(CountReddish(shown), CountReddish(shown.copy(corner)));

    // Paper never gets one, whatever the preview showed.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The preview checks have already run; only the paper part needs pdftoppm.
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QVERIFY(control.Print().ok());
    const QString base = dir.filePath(QStringLiteral("badges"));
    QProcess raster;
    // Rendered at the preview's 72 dpi, so the cell rectangles found above also apply to this
    // image, including the check that the soft cell's centre prints blue.
    raster.start(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, base});
    QVERIFY(raster.waitForFinished(60000));
    QCOMPARE(raster.exitCode(), 0);
    const QImage printed(base + QStringLiteral(".png"));
    QVERIFY(!printed.isNull());
    QCOMPARE(CountReddish(printed), 0);
    // The picture itself did print there.
    QVERIFY(qBlue(printed.pixel(soft.center())) > 200 && qRed(printed.pixel(soft.center())) < 60);
}

void TestPrintGuards::markLines_data()
{
    QTest::addColumn<QList<QRectF>>("cells");
    QTest::addColumn<QRectF>("room");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("longest");
    // The room spans x from -1 to 5 and y from -1 to 3, leaving at least 1 in beside every cell in
    // these rows.
    const QRectF room(-1, -1, 6, 4);
    // Apart: eight marks a cell; those between the cells stop short of the middle.
    QTest::newRow("apart") << QList<QRectF>{{0, 0, 1, 1}, {1.5, 0, 1, 1}} << room << 16 << 0.2;
    // Too close for marks between them, which would run into each other.
    QTest::newRow("close") << QList<QRectF>{{0, 0, 1, 1}, {1.1, 0, 1, 1}} << room << 12 << 0.2;
    // Touching: nothing between them; the marks along the shared edge are one.
    QTest::newRow("touching") << QList<QRectF>{{0, 0, 1, 1}, {1, 0, 1, 1}} << room << 10 << 0.2;
    // Four touching cells form three lines each way with two ends each, giving 12 marks. In the
    // touching row, the four marks between the cells are dropped and the two along the shared edge
    // merge: 16 - 4 - 2 = 10.
    QTest::newRow("grid of four touching")
        << QList<QRectF>{{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}} << room << 12
        << 0.2;
    // No room around the cell: no marks at all.
    QTest::newRow("no room") << QList<QRectF>{{0, 0, 1, 1}} << QRectF(0, 0, 1, 1) << 0 << 0.0;
    // 0.1 of room caps how far a mark can reach from its corner at 0.1; in the other rows the
    // reach is the full 0.2.
    QTest::newRow("little room") << QList<QRectF>{{0, 0, 1, 1}} << QRectF(-0.1, -0.1, 1.2, 1.2) << 8
                                 << 0.1;
}

void TestPrintGuards::markLines()
{
    QFETCH(QList<QRectF>, cells);
    QFETCH(QRectF, room);
    QFETCH(int, count);
    QFETCH(double, longest);
    // A mark's reach is its length plus the gap, so a full mark ends length = 0.2 from its corner.
    const double length = 0.2;
    const double gap = 0.04;
    const QList<QLineF> lines = CuttingMarks::Lines(cells, room, length, gap);
    QCOMPARE(lines.size(), count);
    double reach = 0;
    for (const QLineF &line : lines) {
        // Straight along one axis, starting a gap off a cell's corner.
        QVERIFY(line.dx() == 0 || line.dy() == 0);
        bool fromCorner = false;
        for (const QRectF &cell : cells)
            for (const QPointF &corner :
                 {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()})
                fromCorner |= qAbs(QLineF(corner, line.p1()).length() - gap) < 1e-9;
        QVERIFY(fromCorner);
        reach = qMax(reach, line.length() + gap);
        // Never into a cell, never off the room.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const QPointF p = line.pointAt(t);
            for (const QRectF &cell : cells)
                QVERIFY(!cell.adjusted(1e-9, 1e-9, -1e-9, -1e-9).contains(p));
            QVERIFY(room.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(p));
        }
        // Two marks never touch.
        for (const QLineF &other : lines)
            if (&other != &line)
                QVERIFY(line.intersects(other, nullptr) != QLineF::BoundedIntersection ||
                        (line.dx() == 0) != (other.dx() == 0));
    }
    // With no marks there is no reach to compare.
    QVERIFY2(qAbs(reach - longest) < 1e-9 || count == 0, qPrintable(QString::number(reach)));
}

void TestPrintGuards::marksOnPaper_data()
{
    QTest::addColumn<bool>("marks");
    QTest::addColumn<float>("spacing");
    QTest::newRow("on") << true << 0.5f;
    QTest::newRow("off") << false << 0.5f;
    QTest::newRow("on, cells touching") << true << 0.0f;
}

void TestPrintGuards::marksOnPaper()
{
    QFETCH(bool, marks);
    QFETCH(float, spacing);
    const double dpi = 100;
    ImagePrinterSystem printers(8.5, 11, 0.25, dpi);
    DocControl control(printers);
    control.Setup();
    QVERIFY(!control.CuttingMarks()); // off until chosen
    control.setCuttingMarks(marks);
    Doc &doc = control.aDoc();
    Plain(doc, 1.8f, spacing); // room beside the grid even when the cells touch
    // Blank items print empty cells, so on the sheet only the marks are dark.
    for (int i = 0; i < 4; ++i)
        doc.Add(QStringLiteral("gone.png"), Fixtures)->setStyle(PhotoItem::Blank);
    QVERIFY(control.PrepareLayout().ok());
    QVERIFY(control.Print().ok());
    // value(0) gives a null image when no sheet was finished, which the next check catches.
    const QImage sheet = printers.target().finished().value(0);
    QVERIFY(!sheet.isNull());

    // 5 mm at 100 dpi is 5 / 25.4 * 100 = 19.7, rounded to 20 px.
    const int markReach = qRound(5 / 25.4 * dpi);
    // No origin is added: the item positions are taken as sheet pixels directly.
    const QRect first = CellPixels(*doc.Item(1), {}, dpi);
    const QRect second = CellPixels(*doc.Item(2), {}, dpi);
    // The cells stay clean.
    for (const QRect &cell : {first, second})
        QVERIFY(AllWhite(sheet, cell.adjusted(1, 1, -1, -1)));
    // Above and left of the grid's outer corner, the edges go on as marks.
    const QPoint corner = first.topLeft();
    // Samples 10 px out from the outer corner, half a mark's reach, above and to the left, each in
    // a 3 x 3 window.
    const int above = Darkest(sheet, corner - QPoint(0, markReach / 2), 1);
    const int beside = Darkest(sheet, corner - QPoint(markReach / 2, 0), 1);
    QCOMPARE(above < 128, marks);
    QCOMPARE(beside < 128, marks);
    // Between two cells: marks only where there is spacing for them.
    const bool gapMarked = Darkest(sheet, QPoint(first.right() + 4, first.top()), 1) < 128;
    // The sample is 4 px right of the first cell on its top edge. With 0.5 in spacing this lies in
    // the gap where a mark runs; with touching cells it lies in the blank second cell and stays
    // white. The strip checked next runs above the first cell, 20 px clear of each corner, from
    // markReach to 3 px above its top.
    QCOMPARE(gapMarked, marks && spacing > 0);
    // Nothing but marks: far from every corner the sheet is white.
    QVERIFY(AllWhite(sheet, QRect(first.left() + 20, first.top() - markReach, first.width() - 40,
                                  markReach - 2)));
}

void TestPrintGuards::marksInThePdf()
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const double dpi = 150;
    QList<QImage> pages;
    // The same six-picture layout is printed with marks and without, so the two results can be
    // compared.
    for (const bool marks : {true, false}) {
        QtPrinterSystem printers;
        const QString pdf =
            dir.filePath(marks ? QStringLiteral("on.pdf") : QStringLiteral("off.pdf"));
        printers.selectPdfFile(pdf);
        DocControl control(printers);
        control.setCuttingMarks(marks);
        Doc &doc = control.aDoc();
        Plain(doc, 2.5f, 0.4f);
        for (int i = 0; i < 6; ++i)
            doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
        QVERIFY(control.PrepareLayout().ok());
        QVERIFY(control.Print().ok());
        const QString base = dir.filePath(marks ? QStringLiteral("on") : QStringLiteral("off"));
        QProcess raster;
        raster.start(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf, base});
        QVERIFY(raster.waitForFinished(60000));
        QCOMPARE(raster.exitCode(), 0);
        pages.append(QImage(base + QStringLiteral(".png")));
        QVERIFY(!pages.last().isNull());
        const QString shots = qEnvironmentVariable("KELVORA_SHOTS");
        if (!shots.isEmpty())
            pages.last().save(shots + QStringLiteral("/cutting-marks-") +
                              (marks ? QStringLiteral("on.png") : QStringLiteral("off.png")));

        const QPointF origin(control.DP().PaperPrintableLeft(Unit::Inch),
                             control.DP().PaperPrintableTop(Unit::Inch));
        // 3 mm at 150 dpi is 3 / 25.4 * 150 = 17.7, rounded to 18 px.
        const int reach = qRound(3 / 25.4 * dpi);
        for (int k = 1; k <= 6; ++k) {
            const QRect cell = CellPixels(*doc.Item(k), origin, dpi);
            // Each corner has a mark continuing one of its edges outward.
            for (const QPoint &c :
                 {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()}) {
                // dx and dy point outward from the corner, so the samples lie off the cell and not
                // on the red picture.
                const int dx = c.x() == cell.left() ? -1 : 1;
                const int dy = c.y() == cell.top() ? -1 : 1;
                // Each sample is a 5 x 5 window; grey under 160 counts as a mark.
                const bool marked = Darkest(pages.last(), c + QPoint(dx * reach, 0), 2) < 160 ||
                                    Darkest(pages.last(), c + QPoint(0, dy * reach), 2) < 160;
                QVERIFY2(marked == marks,
                         qPrintable(
                             QStringLiteral("cell %1 corner %2,%3").arg(k).arg(c.x()).arg(c.y())));
            }
        }
    }
    // Marks must not change the page size.
    QCOMPARE(pages[0].size(), pages[1].size());
}

QTEST_MAIN(TestPrintGuards)
#include "tst_printguards.moc"
