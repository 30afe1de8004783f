// SPDX-License-Identifier: GPL-3.0-or-later
// The document file: layout of the lines, round trips, locales, failures.
#include "Doc.h"
#include "DocFile.h"
#include "DocLineReader.h"
#include "SmallDisk.h"
#include "TestDoubles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kelvora;
using kelvora::test::FakeMeasurer;
using kelvora::test::FakePrinter;

namespace {

// The layout a first run stores.
void storedDefaults(Doc &doc)
{
    // The page setting, header, footer, default photo and default label all get fixed values here,
    // so documents built from this in different tests save to the same bytes for the same items.
    DocSetting &s = doc.DocSetting();
    s.setSpacingX(0.1f);
    s.setSpacingY(0.1f);
    s.setPrintScale(Unit::Inch);
    s.setHAlignment(1);
    s.setVAlignment(1);
    // The header and footer get identical values through one loop over their addresses. The
    // references point at the document's own objects, so the changes stay on the document.
    for (HeaderFooter *hf : {&doc.Header(), &doc.Footer()}) {
        hf->setAlignment(2);
        hf->setSpacing(0.1f);
        hf->setPrintScale(Unit::Inch);
    }
    PhotoItem &d = doc.DefaultPhoto();
    d.setPrintScale(Unit::Inch);
    d.setItemWidth(3);
    d.setItemHeight(2);
    d.setFrameExtend(3);
    d.setShadowExtend(20);
    d.setShadowDirection(PhotoItem::LowerRight);
    d.setShadowColor(5592405);
    ItemLabel &l = doc.DefaultLabel();
    l.setStyle(ItemLabel::FileNameOnly);
    l.setAlignment(2);
    l.setSpacing(0.1f);
    l.setLabelPosition(ItemLabel::Below);
    l.setLabelHeight(-1000);
    l.setPrintScale(Unit::Inch);
}

// Writes the document into an in-memory buffer and returns whatever bytes reached it. A failed
// write only prints a warning, so callers compare bytes rather than a status. The C locale default
// writes decimals with a point, as in 0.1, while a German locale writes 0,25.
QByteArray save(const Doc &doc, const QLocale &locale = QLocale::c())
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const DocFileResult r = DocFile::Write(doc, buffer, locale);
    if (!r)
        qWarning() << r.message;
    return buffer.data();
}

// Reads the bytes through a read-only buffer and returns the DocFile result. Callers can then
// check the status and, by saving the Doc again, whether anything changed.
DocFileResult load(Doc &doc, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DocFile::Read(doc, buffer);
}

// Splits on LF only, so each element keeps its trailing CR, which is why firstLines compares
// against entries ending in \r. The empty piece after the last line end is dropped: "a\r\nb\r\n"
// gives {"a\r", "b\r"}.
QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> result = bytes.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// Replaces the value line after the n-th (0-based) occurrence of a tag line.
QByteArray withValue(QByteArray bytes, const QByteArray &tag, const QByteArray &value, int n = 0)
{
    // Each search starts one byte past the previous hit. Since at starts at -1, the first search
    // starts at 0, so n = 1 lands on the second occurrence of the tag.
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i)
        at = bytes.indexOf(tag + "\r\n", at + 1);
    // The tag must occur at least n + 1 times before the offsets below are taken from at.
    Q_ASSERT(at >= 0);
    // The value starts right after the tag and its two-byte CR LF. Only bytes up to the next CR LF
    // are replaced, so the line end stays and the line count is unchanged. An empty value leaves
    // an empty value line.
    const qsizetype start = at + tag.size() + 2;
    const qsizetype end = bytes.indexOf("\r\n", start);
    return bytes.replace(start, end - start, value);
}

// Sets every style flag together with the name and size, so each saved font line carries a value
// set by the test.
void fillFont(FontDesc &f, const QString &name, double size)
{
    f.Name = name;
    f.setSize(size);
    f.Bold = true;
    f.Italic = true;
    f.Strikethrough = true;
    f.Underline = true;
}

// Every saved property away from its default.
void everythingSet(Doc &doc)
{
    // The values differ from storedDefaults and mostly use fractions a float holds exactly, such
    // as 0.375, 8.75 and 12.5. The exact comparisons after a round trip can then use plain
    // equality.
    DocSetting &s = doc.DocSetting();
    s.setSpacingX(0.25f);
    s.setSpacingY(0.375f);
    s.setPrintScale(Unit::Centimetre);
    s.setOrientation(PageOrientation::Landscape);
    s.setHAlignment(3);
    s.setVAlignment(2);

    HeaderFooter &h = doc.Header();
    fillFont(h.Font(), QStringLiteral("DejaVu Serif"), 12.5);
    h.setFontColor(0x123456);
    // A caption holding a comma and double quotes must come back unchanged, as
    // everyPropertyRoundTrips checks after loading.
    h.setCaption(QStringLiteral("Holiday, \"2020\""));
    h.setAlignment(1);
    h.setStyle(HeaderFooter::Text);
    h.setSpacing(0.5f);
    h.setPrintScale(Unit::Centimetre);
    HeaderFooter &f = doc.Footer();
    fillFont(f.Font(), QStringLiteral("DejaVu Sans Mono"), 9.75);
    f.setFontColor(42);
    // The two leading spaces must survive reading, so value lines come back untrimmed.
    f.setCaption(QStringLiteral("  leading spaces"));
    f.setAlignment(0);
    f.setStyle(HeaderFooter::DateAndTime);
    f.setSpacing(0.125f);
    f.setPrintScale(Unit::Centimetre);

    PhotoItem &d = doc.DefaultPhoto();
    d.setFrame(true);
    d.setFrameType(3);
    d.setFrameExtend(2.5f);
    d.setFrameColor(255);
    d.setItemHeight(6.5f);
    d.setItemWidth(8.75f);
    d.setPrintScale(Unit::Centimetre);
    d.setRotate(ItemRotation::FromStored(-30));
    d.setShadow(true);
    d.setClipShape(PhotoItem::Circle);
    d.setStyle(FromCode<PhotoItem::Kind>(2)); // a number no style names
    d.setShadowScale(Unit::Millimetre);
    d.setFrameScale(Unit::Twip);
    d.setShadowExtend(1.5f);
    d.setShadowDirection(PhotoItem::UpperLeft);
    d.setShadowColor(0x00AABBCC);
    d.setAsDefault(false);
    ItemLabel &l = doc.DefaultLabel();
    fillFont(l.Font(), QStringLiteral("Noto Sans"), 8.25);
    l.setFontColor(7);
    l.setCaption(QStringLiteral("default caption"));
    l.setAlignment(0);
    l.setStyle(ItemLabel::CreationDateTime);
    l.setSpacing(0.3f);
    l.setLabelPosition(ItemLabel::Above);
    l.setLabelHeight(0.875f);
    l.setPrintScale(Unit::Centimetre);
    l.setAsDefault(false);

    // With AsDefault false on the item and on its label, the item keeps its own frame, colour,
    // shadow direction, rotation and caption through a save and load. It is Item(1) in the spot
    // checks.
    PhotoItem *own = doc.Add(QStringLiteral("own look.png"), QStringLiteral("/home/ann/Pictures/"));
    own->setAsDefault(false);
    own->setFrame(false);
    own->setFrameColor(1);
    own->setShadowDirection(PhotoItem::LowerLeft);
    own->setRotate({RotationKind::Rotate180});
    own->ItemLabel().setAsDefault(false);
    own->ItemLabel().setStyle(ItemLabel::Text);
    own->ItemLabel().setCaption(QStringLiteral("a, \"quoted\" caption"));
    own->ItemLabel().setFontColor(99);
    own->ItemLabel().setAlignment(1);
    // A blank cell is added with both name and folder "Blank". blankCellStaysBlank shows it is
    // written as BlankBlank. and reads back with no folder.
    doc.Add(QStringLiteral("Blank"), QStringLiteral("Blank"))->setStyle(PhotoItem::Blank);
    // The folder has a leading space and a comma, and the name has accents and a comma. This item
    // is Item(3), whose folder and extension-less name are checked after loading.
    doc.Add(QStringLiteral("Été, à la mer.jpeg"), QStringLiteral("/home/ann/ Photos, 2020/"));
    doc.ApplyToAll(false);
}

} // namespace

// Qt Test runs each private slot as a test case in declaration order. A slot named X_data supplies
// rows that X reads with QFETCH, once per row.
class TestDocFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineCount_data();
    void lineCount();
    void firstLines();
    void emptyDocumentRoundTrip();
    void everyPropertyRoundTrips();
    void unnamedCodesWriteBackAsRead_data();
    void unnamedCodesWriteBackAsRead();
    void blankCellStaysBlank();
    void dateTakenKindsRoundTrip_data();
    void dateTakenKindsRoundTrip();
    void freeLabelComesBackAtZero();
    void awkwardTextsSurvive_data();
    void awkwardTextsSurvive();
    void commaLocaleReadUnderPointLocale();
    void fixtures_data();
    void fixtures();
    void failuresLeaveDocumentUnchanged_data();
    void failuresLeaveDocumentUnchanged();
    void emptyFileEmptiesList();
    void pictureList_data();
    void pictureList();
    void toleratedOddities();
    void orientationTurnsPrinterWhileReading();
    void asDefaultDecidesLookAfterLoad();
    void interruptedSaveKeepsOldFile();
    void fileErrors();
    void outOfRoomKeepsOldFile_data();
    void outOfRoomKeepsOldFile();
    void lineReader_data();
    void lineReader();
};

// Runs once before every other slot. If this check fails, Qt Test stops the run, because later
// tests compare against saves made in QLocale::system().
void TestDocFile::initTestCase()
{
    // main() pins the reading user's locale to one with a decimal point.
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral("."));
}

// One row with no items, one with a single item and one with several, so the per-item line count
// is shown to add up linearly.
void TestDocFile::lineCount_data()
{
    QTest::addColumn<int>("items");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
}

// Only the item count varies between rows; the layout is always the one from storedDefaults.
void TestDocFile::lineCount()
{
    QFETCH(int, items);
    Doc doc;
    storedDefaults(doc);
    for (int i = 0; i < items; ++i)
        doc.Add(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("/x/"));
    const QByteArray bytes = save(doc);
    // The file ends with a full CR LF, so lines() drops exactly one empty tail piece.
    QVERIFY(bytes.endsWith("\r\n"));
    // One mark line, 124 lines for the page, header, footer and defaults, and 66 per item. For 5
    // items that is 1 + 124 + 330 = 455 LF characters.
    QCOMPARE(bytes.count('\n'), 1 + 124 + 66 * items);
    // Equal counts of CR and LF mean no line ends in a bare LF.
    QCOMPARE(bytes.count('\r'), bytes.count('\n'));
}

void TestDocFile::firstLines()
{
    Doc doc;
    storedDefaults(doc);
    doc.Add(QStringLiteral("beach.jpg"), QStringLiteral("/home/ann/"));
    const QList<QByteArray> l = lines(save(doc));
    // The mark line is followed by tag and value pairs. The inch scale set in storedDefaults is
    // written as its number, 5.
    const QList<QByteArray> head = {"<[Kelvora Printer DOC]>\r",
                                    "<[Printer DOC]|[SpacingX]>\r",
                                    "0.1\r",
                                    "<[Printer DOC]|[SpacingY]>\r",
                                    "0.1\r",
                                    "<[Printer DOC]|[PrintScale]>\r",
                                    "5\r"};
    // Indices 0 to 6 hold the mark and the first three page pairs.
    QCOMPARE(l.mid(0, 7), head);
    const QList<QByteArray> item = {"<[Printer Item]|[AddNew]>\r", "/home/ann/beach.jpg\r",
                                    "<[Printer Item]|[Frame]>\r", "False\r"};
    // Index 125 is 1 mark line plus 124 layout lines, where the first item begins. AddNew's value
    // joins the folder and name, and Frame follows as False.
    QCOMPARE(l.mid(125, 4), item);
    // The key orders of the blocks.
    QCOMPARE(l.at(13), QByteArray("<[Printer DOC Header]|[FontName]>\r"));
    QCOMPARE(l.at(35), QByteArray("<[Printer DOC Header]|[PrintScale]>\r"));
    QCOMPARE(l.at(61), QByteArray("<[Printer Item Default]|[Frame]>\r"));
    QCOMPARE(l.at(93), QByteArray("<[Printer Item Default]|[AsDefault]>\r"));
    QCOMPARE(l.at(121), QByteArray("<[Printer Item Default Label]|[PrintScale]>\r"));
    QCOMPARE(l.at(123), QByteArray("<[Printer Item Default Label]|[AsDefault]>\r"));
    QCOMPARE(l.at(161), QByteArray("<[Printer Item Label]|[FontName]>\r"));
    QCOMPARE(l.last(), QByteArray("True\r"));
}

void TestDocFile::emptyDocumentRoundTrip()
{
    Doc doc;
    storedDefaults(doc);
    doc.Header().setCaption(QStringLiteral("Title"));
    doc.Header().setStyle(HeaderFooter::Text);
    const QByteArray bytes = save(doc);
    // 125 is the mark line plus the 124 layout lines, with no item block at all.
    QCOMPARE(bytes.count('\n'), 125);

    Doc loaded;
    // An item already in the target shows that loading a file with no items empties the list.
    loaded.Add(QStringLiteral("old.jpg"), QStringLiteral("/"));
    const HeaderFooter *header = &loaded.Header();
    const ItemLabel *label = &loaded.DefaultLabel();
    QVERIFY(load(loaded, bytes));
    QCOMPARE(loaded.Count(), 0);
    // Whoever holds the shared objects keeps holding the loaded ones.
    QCOMPARE(&loaded.Header(), header);
    QCOMPARE(&loaded.DefaultLabel(), label);
    QCOMPARE(loaded.Header().Caption(), QStringLiteral("Title"));
    // Saving the loaded document gives the same bytes, so reading and writing again loses nothing.
    QCOMPARE(save(loaded), bytes);
}

void TestDocFile::everyPropertyRoundTrips()
{
    FakeMeasurer measurer;
    Doc doc;
    doc.setMeasurer(&measurer);
    everythingSet(doc);
    const QByteArray bytes = save(doc);
    // The three items from everythingSet give 1 + 124 + 3 × 66 = 323 LF characters.
    QCOMPARE(bytes.count('\n'), 1 + 124 + 66 * 3);

    FakeMeasurer measurer2;
    Doc loaded;
    loaded.setMeasurer(&measurer2);
    QVERIFY(load(loaded, bytes));
    // A byte-for-byte match covers every property at once. The spot checks below show that values
    // did not swap places while keeping the bytes equal.
    QCOMPARE(save(loaded), bytes);

    // Spot checks that the values landed on the right properties.
    QCOMPARE(loaded.DocSetting().Orientation(), PageOrientation::Landscape);
    QCOMPARE(loaded.DocSetting().SpacingY(), 0.375f);
    QCOMPARE(loaded.Header().Caption(), QStringLiteral("Holiday, \"2020\""));
    QCOMPARE(loaded.Header().Font().Size, 12.5);
    QVERIFY(loaded.Footer().Font().Strikethrough);
    QCOMPARE(loaded.Footer().Caption(), QStringLiteral("  leading spaces"));
    QCOMPARE(loaded.DefaultPhoto().FrameScale(), Unit::Twip);
    QCOMPARE(loaded.DefaultPhoto().ShadowColor(), 0x00AABBCC);
    QVERIFY(!loaded.DefaultPhoto().AsDefault());
    QCOMPARE(loaded.DefaultLabel().StoredLabelHeight(), 0.875f);
    QVERIFY(!loaded.DefaultLabel().AsDefault());
    // Items are numbered from 1 in the order they were added, so Item(1) is the item with its own
    // look.
    const PhotoItem &own = *loaded.Item(1);
    QVERIFY(!own.AsDefault());
    QCOMPARE(own.FrameColor(), 1);
    QCOMPARE(own.Rotate().kind, RotationKind::Rotate180);
    QCOMPARE(own.ItemLabel().Caption(), QStringLiteral("a, \"quoted\" caption"));
    QCOMPARE(own.ItemLabel().Alignment(), 1);
    QCOMPARE(own.PrintWidth(), 8.75f);
    QCOMPARE(loaded.Item(3)->FilePath(), QStringLiteral("/home/ann/ Photos, 2020/"));
    // The name reads back without its .jpeg extension, while the comma and accents stay.
    QCOMPARE(loaded.Item(3)->FileName(), QStringLiteral("Été, à la mer"));
}

void TestDocFile::dateTakenKindsRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Date Taken") << ToCode(ItemLabel::DateTaken);
    QTest::newRow("Date and Time Taken") << ToCode(ItemLabel::DateTimeTaken);
}

// Stored as their numbers, like every other kind.
void TestDocFile::dateTakenKindsRoundTrip()
{
    QFETCH(int, kind);
    Doc doc;
    storedDefaults(doc);
    doc.DefaultLabel().setStyle(FromCode<ItemLabel::Kind>(kind));
    PhotoItem *item = doc.Add(QStringLiteral("beach.jpg"), QStringLiteral("/photos/"));
    // Without AsDefault false, the item label would follow the default label instead of carrying
    // its own style.
    item->ItemLabel().setAsDefault(false);
    item->ItemLabel().setStyle(FromCode<ItemLabel::Kind>(kind));
    const QByteArray bytes = save(doc);
    // The item label and the default label tags both end in |[Style]>, so one suffix checks both.
    const QByteArray line = "]|[Style]>\r\n" + QByteArray::number(kind) + "\r\n";
    QVERIFY(bytes.contains("<[Printer Item Default Label" + line));
    QVERIFY(bytes.contains("<[Printer Item Label" + line));

    Doc loaded;
    QVERIFY(load(loaded, bytes));
    QCOMPARE(ToCode(loaded.DefaultLabel().Style()), kind);
    QCOMPARE(ToCode(loaded.Item(1)->ItemLabel().Style()), kind);
    QCOMPARE(save(loaded), bytes);
}

// Each row pairs a layout tag with a number written in place of its value; one of the numbers is
// negative.
void TestDocFile::unnamedCodesWriteBackAsRead_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("number");
    QTest::newRow("page unit") << QByteArray("<[Printer DOC]|[PrintScale]>") << QByteArray("3");
    QTest::newRow("header kind") << QByteArray("<[Printer DOC Header]|[Style]>") << QByteArray("8");
    QTest::newRow("label kind") << QByteArray("<[Printer Item Default Label]|[Style]>")
                                << QByteArray("-4");
    QTest::newRow("label position")
        << QByteArray("<[Printer Item Default Label]|[LabelPosition]>") << QByteArray("5");
    QTest::newRow("clip shape") << QByteArray("<[Printer Item Default]|[ClipShape]>")
                                << QByteArray("9");
    QTest::newRow("shadow direction")
        << QByteArray("<[Printer Item Default]|[ShadowDirection]>") << QByteArray("7");
    QTest::newRow("frame unit") << QByteArray("<[Printer Item Default]|[FrameScale]>")
                                << QByteArray("4");
}

// A number no code names is kept as read and saved back as it was (the
// items that take the defaults follow it, as they follow any default).
void TestDocFile::unnamedCodesWriteBackAsRead()
{
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, number);
    FakeMeasurer measurer;
    Doc doc;
    doc.setMeasurer(&measurer);
    everythingSet(doc);
    QList<QByteArray> lines = save(doc).split('\n');
    // The split lines keep their CR, so the tag is looked up with '\r' appended; its value is the
    // next element.
    const qsizetype at = lines.indexOf(tag + '\r');
    QVERIFY(at > 0);
    // The number must differ from what everythingSet wrote, or the round trip would pass without
    // the replacement taking part.
    QVERIFY(lines[at + 1] != number + '\r');
    lines[at + 1] = number + '\r';
    // Joining with LF restores CR LF ends, since each element still ends in its CR.
    const QByteArray odd = lines.join('\n');

    FakeMeasurer measurer2;
    Doc loaded;
    loaded.setMeasurer(&measurer2);
    QVERIFY(load(loaded, odd));
    const QList<QByteArray> saved = save(loaded).split('\n');
    // The same line count shows the unnamed value neither added nor dropped lines.
    QCOMPARE(saved.size(), lines.size());
    QCOMPARE(saved[at + 1], number + '\r');
}

void TestDocFile::blankCellStaysBlank()
{
    Doc doc;
    storedDefaults(doc);
    doc.Add(QStringLiteral("Blank"), QStringLiteral("Blank"))->setStyle(PhotoItem::Blank);
    const QByteArray bytes = save(doc);
    // A blank cell is written as its name and folder run together with a trailing dot, and its
    // style as 1.
    QVERIFY(bytes.contains("<[Printer Item]|[AddNew]>\r\nBlankBlank.\r\n"));
    QVERIFY(bytes.contains("<[Printer Item]|[Style]>\r\n1\r\n"));

    Doc loaded;
    QVERIFY(load(loaded, bytes));
    const PhotoItem &blank = *loaded.Item(1);
    QCOMPARE(blank.Style(), PhotoItem::Blank);
    // On reading, the folder part is empty and the whole BlankBlank becomes the name, with no
    // label text.
    QCOMPARE(blank.FilePath(), QString());
    QCOMPARE(blank.FileName(), QStringLiteral("BlankBlank"));
    QCOMPARE(blank.FileNameFull(), QStringLiteral("BlankBlank."));
    QCOMPARE(blank.ItemLabel().GetText(), QString());
}

void TestDocFile::freeLabelComesBackAtZero()
{
    Doc doc;
    storedDefaults(doc);
    PhotoItem *item = doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/p/"));
    item->setItemX(1);
    item->ItemLabel().setX(2.5f);
    item->ItemLabel().setY(3.5f);
    // The document's layout keeps the item's free position.
    doc.DefaultLabel().setLabelPosition(ItemLabel::Free);
    doc.ApplyToAll(false);

    Doc loaded;
    QVERIFY(load(loaded, save(doc)));
    const ItemLabel &label = loaded.Item(1)->ItemLabel();
    QCOMPARE(label.LabelPosition(), ItemLabel::Free);
    // The label position 2.5 and 3.5 and the item X of 1 do not come back; each reads as 0.
    QCOMPARE(label.X(), 0.0f);
    QCOMPARE(label.Y(), 0.0f);
    QCOMPARE(loaded.Item(1)->ItemX(), 0.0f);
}

// Each row puts characters that could upset line-based reading into a folder, a name and a
// caption.
void TestDocFile::awkwardTextsSurvive_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("commas") << "/a,b/"
                            << "c,d.jpg"
                            << "one, two";
    QTest::newRow("quotes") << "/\"q\"/"
                            << "it's \"x\".png"
                            << "\"quoted\"";
    QTest::newRow("leading spaces") << "/  sp/"
                                    << "  lead.jpg"
                                    << "   indented";
    // Text shaped like the file's own tags must come back as plain values.
    QTest::newRow("tags in text") << "/]>/"
                                  << "<[Printer Item]|[End]>.gif"
                                  << "<[Printer DOC]";
    QTest::newRow("non-ASCII") << "/Bilder/Müll/"
                               << "日本.jpg"
                               << "Ærø – ½";
}

// FileNameFull joins the folder and the name, so it must equal folder + name exactly.
void TestDocFile::awkwardTextsSurvive()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Doc doc;
    storedDefaults(doc);
    PhotoItem *item = doc.Add(name, folder);
    item->ItemLabel().setCaption(caption);
    Doc loaded;
    QVERIFY(load(loaded, save(doc)));
    QCOMPARE(loaded.Item(1)->FileNameFull(), folder + name);
    QCOMPARE(loaded.Item(1)->ItemLabel().Caption(), caption);
}

void TestDocFile::commaLocaleReadUnderPointLocale()
{
    FakeMeasurer measurer;
    Doc doc;
    doc.setMeasurer(&measurer);
    everythingSet(doc);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The German locale writes 0,25 where the C locale writes 0.25.
    const QByteArray commas = save(doc, german);
    QVERIFY(commas.contains("<[Printer DOC]|[SpacingX]>\r\n0,25\r\n"));
    QVERIFY(commas.contains("<[Printer DOC Footer]|[FontSize]>\r\n9,75\r\n"));

    Doc loaded;
    loaded.setMeasurer(&measurer);
    // The reader runs under the point locale pinned in main and still has to accept 0,25 and 9,75.
    QVERIFY(load(loaded, commas));
    // Comparing against a C-locale save shows the comma decimals were read as the same numbers. A
    // value cut short at the comma would change the bytes.
    QCOMPARE(save(loaded), save(doc));
}

// Each fixture file holds one item and the same layout values, stored with comma decimals or with
// LF-only line ends.
void TestDocFile::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::newRow("comma decimals") << "comma-decimals.kvd"
                                    << "/home/ann/Pictures/Beach, day 1.jpg";
    QTest::newRow("LF line ends") << "lf-only.kvd"
                                  << "/home/ann/Pictures/Café.jpg";
}

void TestDocFile::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    Doc doc;
    // KELVORA_FIXTURES names the folder that holds the fixture files.
    const DocFileResult r =
        DocFile::LoadDOCFile(doc, QStringLiteral(KELVORA_FIXTURES "/document/") + file);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(doc.Count(), 1);
    QCOMPARE(doc.DocSetting().SpacingX(), 0.25f);
    QCOMPARE(doc.DocSetting().SpacingY(), 0.125f);
    QCOMPARE(doc.Header().Font().Size, 12.5);
    QCOMPARE(doc.Header().Caption(), QStringLiteral("Holiday, 2020"));
    QCOMPARE(doc.DefaultLabel().Font().Size, 8.25);
    QCOMPARE(doc.DefaultLabel().StoredLabelHeight(), 0.3f);
    const PhotoItem &item = *doc.Item(1);
    QCOMPARE(item.FileNameFull(), path);
    QCOMPARE(item.PrintWidth(), 3.75f);
    QCOMPARE(item.ShadowExtend(), 7.25f);
    QCOMPARE(item.FrameExtend(), 4.5f);
}

void TestDocFile::failuresLeaveDocumentUnchanged_data()
{
    Doc source;
    storedDefaults(source);
    source.Add(QStringLiteral("a.jpg"), QStringLiteral("/p/"));
    source.Add(QStringLiteral("b.jpg"), QStringLiteral("/p/"));
    // SpacingX 0.5 differs from the target's 0.1, so a load that had applied the page block before
    // failing would change the target's saved bytes.
    source.DocSetting().setSpacingX(0.5f);
    const QByteArray good = save(source);

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    // The mark line must match exactly: another letter case or a trailing space makes it a file
    // type error.
    QTest::newRow("mark in other case")
        << QByteArray(good).replace("<[Kelvora Printer DOC]>", "<[kelvora printer doc]>")
        << int(DocFileResult::FileTypeError);
    QTest::newRow("mark with trailing space")
        << QByteArray(good).replace("<[Kelvora Printer DOC]>", "<[Kelvora Printer DOC]> ")
        << int(DocFileResult::FileTypeError);
    QTest::newRow("another file") << QByteArray("hello\r\nworld\r\n")
                                  << int(DocFileResult::FileTypeError);
    QTest::newRow("letters in a page real")
        << withValue(good, "<[Printer DOC]|[SpacingX]>", "wide") << int(DocFileResult::ValueError);
    // n = 1 picks the second item's PrintWidth, so the failure comes after the first item has
    // already been read.
    QTest::newRow("letters in the last item's width")
        << withValue(good, "<[Printer Item]|[PrintWidth]>", "3 in", 1)
        << int(DocFileResult::ValueError);
    QTest::newRow("colour beyond 32 bits")
        << withValue(good, "<[Printer Item]|[FrameColor]>", "99999999999")
        << int(DocFileResult::ValueError);
    QTest::newRow("not a boolean") << withValue(good, "<[Printer Item Default]|[Frame]>", "Maybe")
                                   << int(DocFileResult::ValueError);
    QTest::newRow("empty font size") << withValue(good, "<[Printer Item Label]|[FontSize]>", "")
                                     << int(DocFileResult::ValueError);
}

void TestDocFile::failuresLeaveDocumentUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    Doc doc;
    storedDefaults(doc);
    doc.Header().setCaption(QStringLiteral("keep me"));
    // The third argument is a key, used below to fetch the item after the failed load.
    doc.Add(QStringLiteral("mine.jpg"), QStringLiteral("/mine/"), QStringLiteral("k"));
    const QByteArray before = save(doc);

    const DocFileResult r = load(doc, bytes);
    QCOMPARE(int(r.status), status);
    QVERIFY(!r.message.isEmpty());
    // Only file type errors have a fixed message; the other statuses are only checked for a
    // non-empty one.
    if (status == DocFileResult::FileTypeError)
        QCOMPARE(r.message, QStringLiteral("File type error!"));
    // Comparing saves covers the page, header, footer, defaults and items in one check.
    QCOMPARE(save(doc), before);
    QCOMPARE(doc.Item(QStringLiteral("k"))->FileName(), QStringLiteral("mine"));
}

void TestDocFile::emptyFileEmptiesList()
{
    Doc doc;
    storedDefaults(doc);
    doc.Header().setCaption(QStringLiteral("stays"));
    doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    // An empty file loads with success rather than a file type error. It clears the items but
    // keeps the header caption.
    QVERIFY(load(doc, QByteArray()));
    QCOMPARE(doc.Count(), 0);
    QCOMPARE(doc.Header().Caption(), QStringLiteral("stays"));
}

void TestDocFile::pictureList_data()
{
    Doc source;
    storedDefaults(source);
    source.Add(QStringLiteral("b.jpg"), QStringLiteral("/p/"));
    source.Add(QStringLiteral("Blank"), QStringLiteral("Blank"))->setStyle(PhotoItem::Blank);
    source.Add(QStringLiteral("a.jpg"), QStringLiteral("/q r/"));
    const QByteArray good = save(source);

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("pictures");
    // Entries keep file order, not sorted order, and a blank cell appears as BlankBlank.
    QTest::newRow("saved document, list order")
        << good << int(DocFileResult::Ok) << QStringList{"/p/b.jpg", "BlankBlank.", "/q r/a.jpg"};
    // A value the full reader refuses does not matter to the slide show.
    QTest::newRow("bad value elsewhere")
        << withValue(good, "<[Printer DOC]|[SpacingX]>", "wide") << int(DocFileResult::Ok)
        << QStringList{"/p/b.jpg", "BlankBlank.", "/q r/a.jpg"};
    QTest::newRow("empty file") << QByteArray() << int(DocFileResult::Ok) << QStringList{};
    // Without the mark line this is a file type error, even though the file holds an AddNew pair.
    QTest::newRow("another file") << QByteArray("<[Printer Item]|[AddNew]>\r\nx.jpg\r\n")
                                  << int(DocFileResult::FileTypeError) << QStringList{};
}

void TestDocFile::pictureList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The list starts with a left-over entry, and every row, including the failing one, expects it
    // gone.
    QStringList pictures{QStringLiteral("left over")};
    const DocFileResult r = DocFile::ReadPictureList(buffer, pictures);
    QCOMPARE(int(r.status), status);
    // QTEST compares against the row's pictures column.
    QTEST(pictures, "pictures");
}

void TestDocFile::toleratedOddities()
{
    Doc doc;
    storedDefaults(doc);
    const QByteArray text = "<[Kelvora Printer DOC]>\n"
                            "<[Printer Item]|[Frame]>\n" // item key before any AddNew
                            "True\n"
                            "<[Somebody Else]|[Key]>\n" // no section of ours
                            "x\n"
                            "<[Printer DOC Header]|[Colour]>\n" // a key the class lacks
                            "x\n"
                            "<[Printer DOC]|[SpacingXY]>\n" // not one of the page tags
                            "x\n"
                            "<[Printer Item]|[AddNew]>\n"
                            "/p/one.jpg\n"
                            "<[Printer Item]|[Rotate]>\n"
                            "2\n"
                            "<[Printer Item]|[End]>\n"
                            "ignored\n"
                            "<[Printer Item]|[Rotate]>\n" // after End: no current item
                            "3\n"
                            "<[Printer Item Label]|[Style]>\n"
                            "4\n"
                            "<[Printer Item]|[AddNew]>\n"
                            "two.jpg\n"
                            "<[Printer Item]|[ClipShape]>\n"
                            "2.5\n"                        // whole numbers round halves to even
                            "<[Printer Item]|[Shadow]>\n"; // a last tag without value
    // None of the oddities fails the load. Unknown sections and keys, keys with no current item
    // and a last tag without a value are all passed over.
    QVERIFY(load(doc, text));
    QCOMPARE(doc.Count(), 2);
    QCOMPARE(doc.Item(1)->FilePath(), QStringLiteral("/p/"));
    // The Frame True before any AddNew had no item to land on, so the first item's frame is off.
    QVERIFY(!doc.Item(1)->Frame());
    QCOMPARE(doc.Item(1)->Rotate().kind,
             RotationKind::None); // the defaults came back with ApplyToAll
    // The label style 4 read after End did not reach the item, which shows the FileNameOnly
    // default instead.
    QCOMPARE(doc.Item(1)->ItemLabel().Style(), ItemLabel::FileNameOnly);
    // A name without a folder gives an empty FilePath and the name without extension.
    QCOMPARE(doc.Item(2)->FilePath(), QString());
    QCOMPARE(doc.Item(2)->FileName(), QStringLiteral("two"));
    // SpacingXY is not a page tag, so the 0.1 from storedDefaults stays.
    QCOMPARE(doc.DocSetting().SpacingX(), 0.1f);

    Doc custom;
    storedDefaults(custom);
    // AsDefault False comes before the two values, so the item keeps them. Halves round to even:
    // 2.5 becomes 2 and 3.5 becomes 4, which the checks show are Circle and Rotate180.
    QVERIFY(load(custom, "<[Kelvora Printer DOC]>\r\n<[Printer Item]|[AddNew]>\r\n/a.jpg\r\n"
                         "<[Printer Item]|[AsDefault]>\r\nFalse\r\n"
                         "<[Printer Item]|[ClipShape]>\r\n2.5\r\n"
                         "<[Printer Item]|[Rotate]>\r\n3.5\r\n"));
    QCOMPARE(custom.Item(1)->ClipShape(), PhotoItem::Circle);
    QCOMPARE(custom.Item(1)->Rotate().kind, RotationKind::Rotate180);
}

void TestDocFile::orientationTurnsPrinterWhileReading()
{
    Doc source;
    storedDefaults(source);
    source.DocSetting().setOrientation(PageOrientation::Landscape);
    source.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    const QByteArray landscape = save(source);

    FakePrinter printer;
    Doc doc;
    // The fake printer records each orientation it is given in calls, and the latest in current.
    doc.setPrinterOrientation(&printer);
    QVERIFY(load(doc, landscape));
    QCOMPARE(doc.DocSetting().Orientation(), PageOrientation::Landscape);
    QCOMPARE(printer.current, PageOrientation::Landscape);

    // A file that fails after its page block turns the printer back.
    printer.calls.clear();
    Doc other;
    other.setPrinterOrientation(&printer);
    other.DocSetting().setOrientation(PageOrientation::Portrait);
    // Clearing again drops any calls made while the portrait document was set up, so only the
    // load's calls remain.
    printer.calls.clear();
    const DocFileResult r =
        load(other, withValue(landscape, "<[Printer Item]|[PrintWidth]>", "broad"));
    QCOMPARE(int(r.status), int(DocFileResult::ValueError));
    QCOMPARE(other.DocSetting().Orientation(), PageOrientation::Portrait);
    // Reading the page block turns the printer to the file's orientation. When a later item value
    // fails, the document's own orientation is sent back, giving two calls.
    QCOMPARE(printer.calls, (QList<std::int32_t>{1, 0}));
}

void TestDocFile::asDefaultDecidesLookAfterLoad()
{
    Doc doc;
    storedDefaults(doc);
    PhotoItem *own = doc.Add(QStringLiteral("own.jpg"), QStringLiteral("/"));
    PhotoItem *follows = doc.Add(QStringLiteral("follows.jpg"), QStringLiteral("/"));
    for (PhotoItem *p : {own, follows}) {
        p->setFrame(true);
        p->setShadow(true);
        p->setFrameColor(255);
    }
    // Only own leaves the defaults. follows keeps AsDefault and after loading takes the default
    // look: no frame, no shadow, frame colour 0.
    own->setAsDefault(false);
    Doc loaded;
    QVERIFY(load(loaded, save(doc)));
    QVERIFY(loaded.Item(1)->Frame());
    QVERIFY(loaded.Item(1)->Shadow());
    QCOMPARE(loaded.Item(1)->FrameColor(), 255);
    QVERIFY(!loaded.Item(2)->Frame());
    QVERIFY(!loaded.Item(2)->Shadow());
    QCOMPARE(loaded.Item(2)->FrameColor(), 0);
}

void TestDocFile::interruptedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("album.kvd"));

    Doc first;
    storedDefaults(first);
    for (int i = 0; i < 3; ++i)
        first.Add(QStringLiteral("old%1.jpg").arg(i), QStringLiteral("/old/"));
    QVERIFY(DocFile::SaveDOCFile(first, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    f.close();
    // The file on disk matches a save in the system locale, so SaveDOCFile writes the same bytes
    // as Write with that locale.
    QCOMPARE(old, save(first, QLocale::system()));

    Doc second;
    storedDefaults(second);
    for (int i = 0; i < 10; ++i)
        second.Add(QStringLiteral("new%1.jpg").arg(i), QStringLiteral("/new/"));
    int written = 0;
    const DocFileResult r =
        DocFile::SaveDOCFile(second, path, QLocale::system(), [&](std::int32_t position) {
            written = position - 1;
            return position <= 5;
        });
    QCOMPARE(int(r.status), int(DocFileResult::Abandoned));
    QCOMPARE(written, 5);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    f.close();
    // Listing hidden files too shows that the abandoned save left no other file beside album.kvd.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("album.kvd")});

    // A completed save replaces it.
    QVERIFY(DocFile::SaveDOCFile(second, path));
    Doc back;
    QVERIFY(DocFile::LoadDOCFile(back, path));
    QCOMPARE(back.Count(), 10);
}

void TestDocFile::fileErrors()
{
    QTemporaryDir dir;
    Doc doc;
    storedDefaults(doc);
    doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    const QByteArray before = save(doc);

    DocFileResult r = DocFile::LoadDOCFile(doc, dir.filePath(QStringLiteral("missing.kvd")));
    QCOMPARE(int(r.status), int(DocFileResult::OpenError));
    QVERIFY(r.message.contains(QStringLiteral("missing.kvd")));
    // Reading a folder path has to fail; only the failure is checked, not which status.
    r = DocFile::LoadDOCFile(doc, dir.path()); // a folder
    QVERIFY(!r);
    // Neither failed load changed the document.
    QCOMPARE(save(doc), before);

    // A path through folders that don't exist fails to open, with a message.
    r = DocFile::SaveDOCFile(doc, dir.filePath(QStringLiteral("no/such/folder/a.kvd")));
    QCOMPARE(int(r.status), int(DocFileResult::OpenError));
    QVERIFY(!r.message.isEmpty());
}

void TestDocFile::outOfRoomKeepsOldFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("reason");
    const QString full = QStringLiteral("the disk is full");
    const QString large = QStringLiteral("the file is too large");
    // A document that fits the write buffer fails only in the last flush.
    QTest::newRow("full disk, in the last flush") << true << 6 << full;
    // 400 items need far more than the 8 KiB limit, so the write fails before the last flush.
    QTest::newRow("full disk, mid-way") << true << 400 << full;
    QTest::newRow("file size limit, in the last flush") << false << 6 << large;
    QTest::newRow("file size limit, mid-way") << false << 400 << large;
}

// A save that runs out of room is reported, naming the file and why, and the
// old document stays as it was.
void TestDocFile::outOfRoomKeepsOldFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(int, items);
    QFETCH(QString, reason);
    QTemporaryDir plain;
    // The 256 KiB file system is created in every row but only used when fullDisk is set.
    test::SmallDisk disk(256 * 1024);
    if (fullDisk && !disk.isValid())
        QSKIP("no private mount namespace here to make a small file system in");
    const QString folder = fullDisk ? disk.path() : plain.path();
    const QString path = folder + QStringLiteral("/album.kvd");

    Doc first;
    storedDefaults(first);
    first.Add(QStringLiteral("old.jpg"), QStringLiteral("/old/"));
    QVERIFY(DocFile::SaveDOCFile(first, path));
    const QByteArray old = save(first, QLocale::system());
    if (fullDisk)
        QVERIFY(disk.fill(8 * 1024));
    // The folder listing is taken before the failing save, so any file it leaves behind would show
    // in the last check.
    const QStringList entries = test::Entries(folder);

    Doc second;
    storedDefaults(second);
    for (int i = 0; i < items; ++i)
        second.Add(QStringLiteral("new%1.jpg").arg(i), QStringLiteral("/new/"));
    DocFileResult r;
    {
        // The size limit exists only inside this block, so reading the old file afterwards is not
        // limited.
        std::unique_ptr<test::FileSizeLimit> limit;
        if (!fullDisk)
            limit = std::make_unique<test::FileSizeLimit>(8 * 1024);
        r = DocFile::SaveDOCFile(second, path);
    }
    QCOMPARE(int(r.status), int(DocFileResult::WriteError));
    // The message must contain both the file's path and the reason for the row.
    QVERIFY2(r.message.contains(path) && r.message.contains(reason), qPrintable(r.message));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(test::Entries(folder), entries);
}

void TestDocFile::lineReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("mixed, no final end") << QByteArray("a\r\nb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    // Only LF ends a line; a lone CR stays in the text.
    QTest::newRow("lone CR stays") << QByteArray("a\rb\n") << QStringList{"a\rb"};
    // A leading UTF-8 byte order mark is dropped from the first line.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFmark\r\n") << QStringList{"mark"};
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9\n") << QStringList{QStringLiteral("Café")};
    // Bytes that are not valid UTF-8 are read as 8-bit text, so this row also gives Café.
    QTest::newRow("8-bit text") << QByteArray("Caf\xE9\r\n") << QStringList{QStringLiteral("Café")};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
}

void TestDocFile::lineReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    DocLineReader reader(buffer);
    QStringList got;
    QString line;
    while (reader.readLine(line))
        got.append(line);
    QCOMPARE(got, expected);
    QVERIFY(reader.atEnd());
    QVERIFY(!reader.hasError());
    // Once readLine returns false, the reader is at its end with no error. lineNumber then equals
    // the lines returned, e.g. 3 for the mixed row and 0 for nothing.
    QCOMPARE(reader.lineNumber(), qint64(expected.size()));
}

int main(int argc, char **argv)
{
    // The reading user's number format has a decimal point.
    qputenv("LC_ALL", "C");
    // Private mounts are entered before the application object is built and before any test runs.
    test::EnterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestDocFile test;
    // qExec runs every slot of the test object and returns zero only when all of them pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_docfile.moc"
