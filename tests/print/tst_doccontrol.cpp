// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocControl.h"
#include "ExifFixtures.h"
#include "ImagePrinterSystem.h"
#include "PreviewTarget.h"
#include "PrinterChoice.h"
#include "RegionalFormat.h"
#include "SettingsStore.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {
// Fixture folder, with a trailing slash so a file name can follow it.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");
// Named photo sizes in inches. Photo5x7.key() is also the value the paper-size setting is compared
// against.
const QPageSize Photo4x6(QSizeF(4, 6), QPageSize::Inch, QStringLiteral("4 x 6 in"));
const QPageSize Photo5x7(QSizeF(5, 7), QPageSize::Inch, QStringLiteral("5 x 7 in"));

// A picture printer (Letter) and a photo printer with A4 and two photo sizes.
void AddPhotoPrinter(ImagePrinterSystem &printers)
{
    // The photo printer's first size, A4, is what it falls back to: 8.27 x 11.69 inches in the
    // data rows. Without this call only the default "Picture printer" exists.
    printers.addPrinter(QStringLiteral("Photo printer"),
                        {QPageSize(QPageSize::A4), Photo4x6, Photo5x7});
}

// Removes the stored printer, paper size and orientation, so a test starts as a first run. It is
// called before each such test and again through a scope guard afterwards.
void ForgetChoice()
{
    RemoveSetting(AppName, PrinterChoice::Section, PrinterChoice::PrinterKey);
    RemoveSetting(AppName, PrinterChoice::Section, PrinterChoice::PaperSizeKey);
    RemoveSetting(AppName, QStringLiteral("AlbumPrinter\\Doc"), QStringLiteral("Orientation"));
}

// A control on an 8.5 x 11 inch printer (8 x 10.5 printable) with the
// stored defaults of a first run, in inches.
struct Setup
{
    // An 8.5 x 11 sheet with 0.25 margins. The finished page in
    // choiceIsStoredAndSharedByPreviewAndPrint comes out at 50 pixels per inch.
    ImagePrinterSystem printers{8.5, 11, 0.25, 50};
    // Declared after printers, so it is constructed after the printer system it is given.
    DocControl control{printers};
    Setup() { control.Setup(); }
    Doc &doc() { return control.aDoc(); }
    // Adds count copies of the same 300 x 200 fixture.
    void add(int count)
    {
        for (int i = 0; i < count; ++i)
            doc().Add(QStringLiteral("red_300x200.png"), Fixtures);
    }
};
} // namespace

class TestDocControl : public QObject
{
    Q_OBJECT

private slots:
    void firstRunDefaults();
    void sevenItemsOnTwoPages();
    void headerOfKindNoneTakesNoRoom();
    void headerAndFooterPlaces();
    void labelAboveOrBelow_data();
    void labelAboveOrBelow();
    void centredBlock();
    void orientationRereadsThePaper();
    void noCellFitsIsRefused();
    void storedPrinterChoice_data();
    void storedPrinterChoice();
    void choiceIsStoredAndSharedByPreviewAndPrint();
    void effectFlags_data();
    void effectFlags();
    void rotationCodes_data();
    void rotationCodes();
    void dateTakenFromPictures();
    void previewDecodesAheadToThePageEnd();
};

void TestDocControl::firstRunDefaults()
{
    Setup s;
    QCOMPARE(s.doc().PrintScale(), Unit::Inch);
    QCOMPARE(s.doc().DefaultPhoto().PrintWidth(), 3.0f);
    // 8.5 - 2 × 0.25 = 8 wide and 11 - 2 × 0.25 = 10.5 high.
    QCOMPARE(s.control.PrintableWidth(Unit::Inch), 8.0f);
    QCOMPARE(s.control.PrintableHeight(Unit::Inch), 10.5f);
}

void TestDocControl::sevenItemsOnTwoPages()
{
    Setup s;
    // With no label, the cell is just the 3.5 x 5 picture. The positions below show 0.1 spacing
    // between cells.
    s.doc().DefaultLabel().setStyle(ItemLabel::None);
    s.doc().DefaultPhoto().setPrintWidth(3.5f);
    s.doc().DefaultPhoto().setPrintHeight(5);
    s.add(7);
    QVERIFY(s.control.PrepareLayout().ok());
    // Columns: (8 + 0.1) / (3.5 + 0.1) = 2.25, so 2. Rows: (10.5 + 0.1) / (5 + 0.1) = 2.08, so 2.
    // That gives 4 per page, and 7 items fill page 1 and items 5 to 7 of page 2.
    QCOMPARE(s.control.ColPerPage(), 2);
    QCOMPARE(s.control.RowPerPage(), 2);
    QCOMPARE(s.doc().ItemPerPage(), 4);
    QCOMPARE(s.doc().PageCount(), 2);
    QCOMPARE(s.doc().PageStart(2), 5);
    QCOMPARE(s.doc().PageEnd(2), 7);
    const PhotoItem *three = s.doc().Item(3);
    const PhotoItem *seven = s.doc().Item(7);
    // Item 7 is third on page 2 and item 3 third on page 1, so they share a cell. That cell starts
    // the second row at y 5 + 0.1 = 5.1, and item 6 sits at 3.5 + 0.1 = 3.6.
    QCOMPARE(seven->ItemX(), three->ItemX());
    QCOMPARE(seven->ItemY(), three->ItemY());
    QCOMPARE(three->ItemX(), 0.0f);
    QCOMPARE(three->ItemY(), 5.1f);
    QCOMPARE(s.doc().Item(6)->ItemX(), 3.6f);
}

void TestDocControl::headerOfKindNoneTakesNoRoom()
{
    Setup s;
    s.add(1);
    // The 0.5 spacing is set while the style is None, to show that None ignores it and the first
    // row stays at y 0.
    s.doc().Header().setStyle(HeaderFooter::None);
    s.doc().Header().setSpacing(0.5f);
    QVERIFY(s.control.PrepareLayout().ok());
    QCOMPARE(s.doc().Item(1)->ItemY(), 0.0f);

    s.doc().Header().setStyle(HeaderFooter::PageNo);
    QVERIFY(s.control.PrepareLayout().ok());
    const float hh = s.doc().Header().Height();
    // The PageNo header height exceeds the 0.5 spacing alone, and the first row starts exactly at
    // that height.
    QVERIFY(hh > 0.5f);
    QCOMPARE(s.doc().Item(1)->ItemY(), hh);
}

void TestDocControl::headerAndFooterPlaces()
{
    Setup s;
    s.add(1);
    s.doc().Header().setStyle(HeaderFooter::Text);
    s.doc().Footer().setStyle(HeaderFooter::PageNo);
    QVERIFY(s.control.PrepareLayout().ok());
    QCOMPARE(s.doc().Header().X(), 0.0f);
    QCOMPARE(s.doc().Header().Y(), 0.0f);
    QCOMPARE(s.doc().Footer().X(), 0.0f);
    // The footer sits on the printable area's bottom edge: 10.5 minus its ContainHeight.
    QCOMPARE(s.doc().Footer().Y(), 10.5f - s.doc().Footer().ContainHeight());
    // Rows leave room for both lines: (10.5 + 0.1 - HH - FH) / (0.1 + CH).
    const float room = 10.5f + 0.1f - s.doc().Header().Height() - s.doc().Footer().Height();
    const float cell = 0.1f + s.doc().DefaultPhoto().ItemHeight();
    // int() truncates, so a partial row does not count.
    QCOMPARE(s.control.RowPerPage(), int(room / cell));
}

void TestDocControl::labelAboveOrBelow_data()
{
    QTest::addColumn<ItemLabel::Position>("position");
    QTest::newRow("above") << ItemLabel::Above;
    QTest::newRow("below") << ItemLabel::Below;
}

void TestDocControl::labelAboveOrBelow()
{
    // Each row runs once, with the label above and then below the picture.
    QFETCH(ItemLabel::Position, position);
    Setup s;
    s.doc().DefaultLabel().setLabelPosition(position);
    s.doc().DefaultLabel().setStyle(ItemLabel::FileNameExt);
    s.add(2);
    QVERIFY(s.control.PrepareLayout().ok());
    const PhotoItem *item = s.doc().Item(2);
    const ItemLabel &label = item->ItemLabel();
    const float labelHeight = label.LabelHeight();
    QVERIFY(labelHeight > 0.1f);
    if (position == ItemLabel::Above) {
        // Above: the picture is pushed down by the label's height, and the label takes the cell's
        // top.
        QCOMPARE(item->PrintY(), item->ItemY() + labelHeight);
        QCOMPARE(label.Y(), item->ItemY());
    } else {
        // Below: the picture stays at the cell's top, and the label follows after the picture and
        // the label spacing.
        QCOMPARE(item->PrintY(), item->ItemY());
        QCOMPARE(label.Y(), item->ItemY() + item->PrintHeight() + label.Spacing());
    }
    // The whole cell: picture and label.
    QCOMPARE(item->ItemHeight(), item->PrintHeight() + labelHeight);
}

void TestDocControl::centredBlock()
{
    Setup s;
    s.doc().DocSetting().setSpacingX(0.25f);
    s.doc().DocSetting().setHAlignment(2);
    s.doc().DefaultPhoto().setPrintWidth(2);
    s.add(4);
    QVERIFY(s.control.PrepareLayout().ok());
    // (8 + 0.25) / 2.25 = 3.67: 3 columns, (8 - 0.5 - 6) / 2 = 0.75 to the left.
    QCOMPARE(s.control.ColPerPage(), 3);
    // Item 4 starts the second row at the same 0.75 offset; item 3 is at 0.75 + 2 × (2 + 0.25) =
    // 5.25.
    QCOMPARE(s.doc().Item(1)->ItemX(), 0.75f);
    QCOMPARE(s.doc().Item(4)->ItemX(), 0.75f);
    QCOMPARE(s.doc().Item(3)->ItemX(), 5.25f);
}

void TestDocControl::orientationRereadsThePaper()
{
    Setup s;
    s.control.setOrientation(PageOrientation::Landscape);
    // Landscape reaches the printer system as orientation 2, and the printable area swaps to 10.5
    // x 8.
    QCOMPARE(s.printers.orientation(), 2);
    QCOMPARE(s.control.PrintableWidth(Unit::Inch), 10.5f);
    QCOMPARE(s.control.PrintableHeight(Unit::Inch), 8.0f);
    s.control.setOrientation(PageOrientation::Portrait);
    QCOMPARE(s.control.PrintableWidth(Unit::Inch), 8.0f);
}

void TestDocControl::noCellFitsIsRefused()
{
    Setup s;
    // A 9 inch picture cannot fit the 8 inch printable width, so no cell fits.
    s.doc().DefaultPhoto().setPrintWidth(9);
    s.add(3);
    const PrintResult layout = s.control.PrepareLayout();
    QCOMPARE(layout.status, PrintResult::Refused);
    QVERIFY(!layout.error.isEmpty());
    QCOMPARE(s.doc().ItemPerPage(), 0);
    const PrintResult print = s.control.Print();
    QCOMPARE(print.status, PrintResult::Refused);
    // The refused print starts no page on the target: begun() stays 0.
    QCOMPARE(s.printers.target().begun(), 0);
}

void TestDocControl::effectFlags_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<PictureEffectFlags>("flags");
    using E = PictureEffect;
    // Shape codes 0 to 3 map to Rectangle, RoundRect, Circle and Ellipse. HugPicture is in every
    // expected set, and shadow and frame each add their own flag.
    QTest::newRow("rectangle") << 0 << false << false << (E::Rectangle | E::HugPicture);
    QTest::newRow("rounded, shadow")
        << 1 << true << false << (E::RoundRect | E::HugPicture | E::Shadow);
    QTest::newRow("circle, frame") << 2 << false << true << (E::Circle | E::HugPicture | E::Frame);
    QTest::newRow("ellipse, both")
        << 3 << true << true << (E::Ellipse | E::HugPicture | E::Shadow | E::Frame);
}

void TestDocControl::effectFlags()
{
    QFETCH(PictureEffectFlags, flags);
    QFETCH(int, shape);
    QFETCH(bool, shadow);
    QFETCH(bool, frame);
    PhotoItem item;
    item.setClipShape(FromCode<PhotoItem::Clip>(shape));
    item.setShadow(shadow);
    item.setFrame(frame);
    QCOMPARE(DocControl::EffectFlags(item), flags);
}

void TestDocControl::rotationCodes_data()
{
    QTest::addColumn<int>("rotate"); // the stored number
    QTest::addColumn<int>("angle");  // a landscape picture in a portrait cell
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("auto") << 1 << 90;
    QTest::newRow("90") << 2 << 90;
    // A stored 3 turns by -90, which is reported as 270.
    QTest::newRow("-90") << 3 << 270;
    QTest::newRow("180") << 4 << 180;
    // A negative stored number is a user angle with its sign flipped: -30 gives 30. A number with
    // no name, like 9, does not turn the picture.
    QTest::newRow("user 30") << -30 << 30;
    QTest::newRow("unnamed number") << 9 << 0;
}

void TestDocControl::rotationCodes()
{
    QFETCH(int, angle);
    QFETCH(int, rotate);
    PhotoItem item;
    item.setRotate(ItemRotation::FromStored(rotate));
    // The 0.5 and 2.0 ratios describe a landscape picture in a portrait cell, which is why Auto
    // gives 90.
    QCOMPARE(PictureLayout::RotationAngle(DocControl::Effects(item).rotation, 0.5, 2.0), angle);
}

void TestDocControl::storedPrinterChoice_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("paper"); // the stored key
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QSizeF>("inches");
    QTest::newRow("nothing stored")
        << QString() << QString() << "Picture printer" << QSizeF(8.5, 11);
    // The stored Photo5x7 key on the photo printer gives a 5 x 7 inch sheet.
    QTest::newRow("photo printer, 5 x 7")
        << "Photo printer" << Photo5x7.key() << "Photo printer" << QSizeF(5, 7);
    QTest::newRow("photo printer, its own default")
        << "Photo printer" << QString() << "Photo printer" << QSizeF(8.27, 11.69);
    // A stored paper the printer lacks falls back to that printer's own first size, A4.
    QTest::newRow("a paper it does not have")
        << "Photo printer" << QStringLiteral("Legal") << "Photo printer" << QSizeF(8.27, 11.69);
    // A stored printer that no longer exists falls back to the default printer and its Letter
    // sheet.
    QTest::newRow("printer gone") << "Removed printer" << QStringLiteral("Letter")
                                  << "Picture printer" << QSizeF(8.5, 11);
}

void TestDocControl::storedPrinterChoice()
{
    QFETCH(QString, printer);
    QFETCH(QString, paper);
    QFETCH(QString, chosen);
    QFETCH(QSizeF, inches);
    ForgetChoice();
    // The guard clears the settings again when the row ends, even after a failed check, so rows do
    // not leak into each other.
    const auto forget = qScopeGuard(ForgetChoice);
    if (!printer.isEmpty())
        WriteSetting(AppName, PrinterChoice::Section, PrinterChoice::PrinterKey, printer);
    if (!paper.isEmpty())
        WriteSetting(AppName, PrinterChoice::Section, PrinterChoice::PaperSizeKey, paper);
    ImagePrinterSystem printers(8.5, 11, 0.25, 50);
    AddPhotoPrinter(printers);
    DocControl control(printers);
    // Setup returns a message, and an empty one means nothing went wrong.
    QVERIFY(control.Setup().isEmpty());
    QCOMPARE(printers.currentPrinterName(), chosen);
    // Compared in hundredths of an inch, so A4's 210 x 297 mm (8.27 x 11.69 in) matches despite
    // rounding.
    QCOMPARE(qRound(control.DP().PaperWidth(Unit::Inch) * 100), qRound(inches.width() * 100));
    QCOMPARE(qRound(control.DP().PaperHeight(Unit::Inch) * 100), qRound(inches.height() * 100));
}

void TestDocControl::choiceIsStoredAndSharedByPreviewAndPrint()
{
    ForgetChoice();
    const auto forget = qScopeGuard(ForgetChoice);
    {
        ImagePrinterSystem printers(8.5, 11, 0.25, 50);
        AddPhotoPrinter(printers);
        DocControl control(printers);
        control.Setup();
        // 5 x 7 in landscape is 7 wide.
        control.setPrinterChoice(QStringLiteral("Photo printer"), Photo5x7,
                                 PageOrientation::Landscape);
        QCOMPARE(control.DP().PaperWidth(Unit::Inch), 7.0f);
    }
    // Read after the first control is destroyed: the choice must already be stored by then.
    QCOMPARE(ReadSetting(AppName, PrinterChoice::Section, PrinterChoice::PrinterKey),
             QStringLiteral("Photo printer"));
    QCOMPARE(ReadSetting(AppName, PrinterChoice::Section, PrinterChoice::PaperSizeKey),
             Photo5x7.key());

    // The next start comes back to it, and preview and print use the same sheet.
    ImagePrinterSystem printers(8.5, 11, 0.25, 50);
    AddPhotoPrinter(printers);
    DocControl control(printers);
    control.Setup();
    // The stored landscape orientation is restored together with the printer and paper.
    QCOMPARE(control.Orientation(), PageOrientation::Landscape);
    for (int i = 0; i < 2; ++i)
        control.aDoc().Add(QStringLiteral("red_300x200.png"), Fixtures);
    QVERIFY(control.PrepareLayout().ok());
    PreviewTarget preview(50);
    const Unit unit = control.aDoc().PrintScale();
    // The preview sheet uses the paper's full size in the document's unit, at zoom 1.0.
    preview.setSheet(control.DP().PaperWidth(unit), control.DP().PaperHeight(unit), unit, 1.0);
    control.setPreviewTarget(&preview);
    QVERIFY(control.PreviewPage(1, 1.0f).ok());
    QCOMPARE(preview.image().size(), QSize(350, 250)); // 7 x 5 in landscape
    QVERIFY(control.Print().ok());
    // 7 - 0.5 = 6.5 and 5 - 0.5 = 4.5 inches printable, at 50 pixels per inch, give 325 x 225.
    QCOMPARE(printers.target().finished().first().size(), QSize(325, 225)); // less the margins
}

// The control reads the pictures' EXIF for date-taken labels, follows a
// changed file, and never falls back to the file's own times.
void TestDocControl::dateTakenFromPictures()
{
    using namespace kelvora::test;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const QString dated = dir.filePath(QStringLiteral("dated.jpg"));
    // The date is written in the EXIF text form, year:month:day hour:minute:second.
    QVERIFY(WriteFile(dated, JpegWithExif(ExifTiff("2019:07:21 14:05:09"))));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("plain.jpg")), Encode(SamplePicture(), "JPEG")));

    Setup s;
    ItemLabel &withDate = s.doc().Add(QStringLiteral("dated.jpg"), folder)->ItemLabel();
    ItemLabel &without = s.doc().Add(QStringLiteral("plain.jpg"), folder)->ItemLabel();
    withDate.setStyle(ItemLabel::DateTimeTaken);
    // The expected text is formatted through RegionalFormat, so the check holds in any locale.
    QCOMPARE(withDate.GetText(),
             RegionalFormat::GeneralDate(QDateTime(QDate(2019, 7, 21), QTime(14, 5, 9))));
    withDate.setStyle(ItemLabel::DateTaken);
    QCOMPARE(withDate.GetText(), RegionalFormat::ShortDate(QDate(2019, 7, 21)));
    for (const ItemLabel::Kind kind : {ItemLabel::DateTaken, ItemLabel::DateTimeTaken}) {
        without.setStyle(kind);
        // A picture without EXIF gives empty text for both kinds, not the file's own dates.
        QCOMPARE(without.GetText(), QString());
    }

    // Same size, new time stamp: read again, not taken from the cache.
    QVERIFY(WriteFile(dated, JpegWithExif(ExifTiff("2020:01:02 03:04:05"))));
    QFile file(dated);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Moving the modification time 60 seconds ahead makes the change visible even when the file
    // system stores times coarsely.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(withDate.GetText(), RegionalFormat::ShortDate(QDate(2020, 1, 2)));
    QVERIFY(QFile::remove(dated));
    // Once the file is gone, the label is empty.
    QCOMPARE(withDate.GetText(), QString());
}

// While the preview draws a cell, the next ones are already being decoded on
// the workers, to the page's last cell, not only the first few.
void TestDocControl::previewDecodesAheadToThePageEnd()
{
    Setup s;
    s.doc().DefaultPhoto().setPrintScale(Unit::Inch);
    // Small cells, so that a page holds at least the 8 cells checked below.
    s.doc().DefaultPhoto().setPrintWidth(1.4f);
    s.doc().DefaultPhoto().setPrintHeight(1.6f);
    // Adds two more items than ItemPerPage reports before the layout runs, so the document goes
    // past the first page.
    s.add(s.control.ItemPerPage() + 2);
    QVERIFY(s.control.PrepareLayout().ok());
    const int perPage = s.doc().ItemPerPage();
    QVERIFY(perPage >= 8);

    // Asked between cells: is the cell after the one just drawn queued?
    struct AheadCheck : PrintMonitor
    {
        DocControl &control;
        DrawingTarget &target;
        int drawn = 0;
        QList<int> notQueued;
        AheadCheck(DocControl &c, DrawingTarget &t) : control(c), target(t) {}
        void itemPrinted(int, const QString &, int) override {}
        // Used as a hook that the preview calls between cells. For each drawn cell before page 1's
        // end, it builds the request the next cell will make and records that cell if it is not
        // prefetched. It always returns false, so the preview carries on.
        bool cancelRequested() override
        {
            ++drawn;
            const PhotoItem *next = control.aDoc().Item(drawn + 1);
            // The short-circuit keeps next from being dereferenced after the page's last cell.
            if (drawn < control.aDoc().PageEnd(1) &&
                !control.DP().IsPrefetched(
                    control.DP().MakePictureRequest(target, control.Cell(*next), 1.0f, false)))
                notQueued.append(drawn + 1);
            return false;
        }
    };
    PreviewTarget page(50);
    const Unit unit = s.doc().PrintScale();
    page.setSheet(s.control.DP().PaperWidth(unit), s.control.DP().PaperHeight(unit), unit, 1.0);
    AheadCheck check(s.control, page);
    QVERIFY(s.control.PreviewPage(page, 1, 1.0f, {}, &check).ok());
    // One poll per cell: the count equals the cells on page 1.
    QCOMPARE(check.drawn, perPage);
    QCOMPARE(check.notQueued, QList<int>());
}

QTEST_MAIN(TestDocControl)
#include "tst_doccontrol.moc"
