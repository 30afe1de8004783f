// SPDX-License-Identifier: GPL-3.0-or-later
// Units, items, labels, header/footer and the document's list and defaults.
#include "DateTakenReader.h"
#include "Doc.h"
#include "RegionalFormat.h"
#include "TestDoubles.h"
#include "Units.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace kelvora;
using kelvora::test::FakeMeasurer;
using kelvora::test::FakePrinter;

namespace {

// Dates taken for a fixed set of paths; remembers what it was asked.
class TableDateReader : public DateTakenReader
{
public:
    // Records every path before answering, so a test can check which path the label looked up. A
    // path with no entry yields a default-constructed, invalid QDateTime.
    QDateTime DateTaken(const QString &path) override
    {
        asked << path;
        return dates.value(path);
    }
    // Keyed by the full path exactly as the caller passes it: folder, name and extension in one
    // string.
    QHash<QString, QDateTime> dates;
    QStringList asked;
};

} // namespace

// QTest runs each private slot as one test, in declaration order. A slot whose name ends in _data
// fills a table of rows, and the slot of the same name without the suffix reads each row through
// QFETCH.
class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void convertUnit_data();
    void convertUnit();
    void minOf();
    void truncatedCount_data();
    void truncatedCount();
    void sampleText_data();
    void sampleText();

    void fileNameWExt_data();
    void fileNameWExt();
    void clampToThirdOfShorterSide();
    void itemWidthDoesNotClamp();
    void itemConvScale();
    void itemHeightAndPrintY_data();
    void itemHeightAndPrintY();

    void labelText_data();
    void labelText();
    void labelFileDates();
    void labelDateTaken_data();
    void labelDateTaken();
    void labelPositionReadsAndWrites();
    void labelHeight_data();
    void labelHeight();

    void headerText_data();
    void headerText();
    void headerHeight();
    void regionalGeneralDate();

    void addTakesDefaultsThenName();
    void removeAndItemByPositionAndKey();
    void duplicateKeyAddsNothing();
    void itemUpAndDown_data();
    void itemUpAndDown();
    void clearKeepsSharedObjects();
    void pageStartAndEnd_data();
    void pageStartAndEnd();
    void applyToAll_data();
    void applyToAll();
    void labelNoneGetsTallerPicture();
    void printScaleConvertsSharedObjects();
    void pictureWidthSetsItems();
    void itemSettingSkipsBlank();
    void orientationTurnsPrinter_data();
    void orientationTurnsPrinter();
};

// ---- units ----

void TestModel::convertUnit_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // Unit codes as these rows use them are 1 twips, 2 points, 5 inch, 6 mm and 7 cm; 3 and 4 are
    // not lengths. Expected values go through twips: 1 inch is 1440 and 1 cm is 567, so 1 inch is
    // 1440/567 ≈ 2.5397 cm rather than 2.54.
    QTest::newRow("inch to cm") << 1.0f << 5 << 7 << 1440.0 / 567.0;
    // 10 cm is 5670 twips, and 5670 / 1440 = 3.9375 inch.
    QTest::newRow("cm to inch") << 10.0f << 7 << 5 << 3.9375;
    // A code that is not a length, on either side, yields 0 instead of a converted value.
    QTest::newRow("from non-unit") << 1.0f << 3 << 5 << 0.0;
    QTest::newRow("to non-unit") << 1.0f << 5 << 4 << 0.0;
    // 0.1 inch is 144 twips and 1 mm is 56.7 twips. On the next row, 3 points are 60 twips at 20
    // twips per point.
    QTest::newRow("inch to mm") << 0.1f << 5 << 6 << 144.0 / 56.7;
    QTest::newRow("points to inch") << 3.0f << 2 << 5 << 60.0 / 1440.0;
    QTest::newRow("twips to points") << 30.0f << 1 << 2 << 1.5;
    // 10 mm at 56.7 twips each gives exactly 567 twips, the same as 1 cm.
    QTest::newRow("mm to twips") << 10.0f << 6 << 1 << 567.0;
}

void TestModel::convertUnit()
{
    QFETCH(float, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    // FromCode turns the raw table integers into Unit values, which lets the rows pass codes that
    // name no unit.
    const float got = ConvertUnit(value, FromCode<Unit>(from), FromCode<Unit>(to));
    // The result is the quotient rounded to float.
    QCOMPARE(got, static_cast<float>(expected));
}

void TestModel::minOf()
{
    // Both a float pair and an int pair are checked, so MinOf is exercised on either type.
    QCOMPARE(MinOf(2.0f, 1.0f), 1.0f);
    QCOMPARE(MinOf(1, 2), 1);
    // Equal values give a: only the sign of zero tells which one came back.
    QVERIFY(std::signbit(MinOf(-0.0, 0.0)));
    // With the arguments reversed, the positive zero is the first argument, and it is the one
    // returned.
    QVERIFY(!std::signbit(MinOf(0.0, -0.0)));
}

void TestModel::truncatedCount_data()
{
    QTest::addColumn<double>("quotient");
    QTest::addColumn<int>("count");
    // 7.75 / 2.25 in inches: 3 columns.
    QTest::newRow("3.44") << 7.75 / 2.25 << 3;
    // PW 5, SX 0.1, CW 1.6 as floats: whole but for float error.
    const float pw = 5.0f, sx = 0.1f, cw = 1.6f;
    // The inputs are rounded to float before the sum and quotient are taken in double:
    // 5.1000000015 / 1.7000000477 ≈ 2.99999995617. That still counts as 3 columns, as a user would
    // expect from 5 + 0.1 over 1.7.
    QTest::newRow("2.99999995617") << (double(pw) + double(sx)) / (double(sx) + double(cw)) << 3;
    // 2.9999994 lies farther below 3 and truncates to 2. Only a gap about the size of float
    // rounding is absorbed.
    QTest::newRow("just below at 8 digits") << 2.9999994 << 2;
    QTest::newRow("zero") << 0.4 << 0;
    // Truncation goes toward zero, not downward: −1.5 gives −1, not −2.
    QTest::newRow("negative truncates toward zero") << -1.5 << -1;
}

void TestModel::truncatedCount()
{
    QFETCH(double, quotient);
    QFETCH(int, count);
    QCOMPARE(TruncatedCount(quotient), count);
}

void TestModel::sampleText_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("text");
    const QString s = QStringLiteral("AaBbCcXxYyZz");
    // Zero lines still yield one copy of the sample, the same as one line.
    QTest::newRow("0") << 0 << s;
    QTest::newRow("1") << 1 << s;
    // Further copies are joined with CR LF, with no break after the last.
    QTest::newRow("3") << 3 << s + "\r\n" + s + "\r\n" + s;
}

void TestModel::sampleText()
{
    QFETCH(int, lines);
    QFETCH(QString, text);
    QCOMPARE(MeasureSampleText(lines), text);
}

// ---- photo item ----

void TestModel::fileNameWExt_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("full");
    // Name and extension split at the last dot. FileNameFull is path + name + "." + extension.
    QTest::newRow("two dots") << "a.b.jpg"
                              << "a.b"
                              << "jpg"
                              << "/p/a.b.jpg";
    QTest::newRow("tar.gz") << "x.tar.gz"
                            << "x.tar"
                            << "gz"
                            << "/p/x.tar.gz";
    // With no dot the extension becomes empty, replacing the "old" one set beforehand. The full
    // name still gets a trailing dot.
    QTest::newRow("no dot") << "README"
                            << "README"
                            << ""
                            << "/p/README.";
    QTest::newRow("trailing dot") << "photo."
                                  << "photo"
                                  << ""
                                  << "/p/photo.";
    // A leading dot is also the last dot, so the rest becomes the extension and the name is empty.
    QTest::newRow("hidden file") << ".hidden"
                                 << ""
                                 << "hidden"
                                 << "/p/.hidden";
}

void TestModel::fileNameWExt()
{
    QFETCH(QString, input);
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QFETCH(QString, full);
    PhotoItem item;
    // Set first so each row shows that setFileNameWExt overwrites an earlier extension instead of
    // keeping it.
    item.setFileExt(QStringLiteral("old"));
    item.setFilePath(QStringLiteral("/p/"));
    item.setFileNameWExt(input);
    QCOMPARE(item.FileName(), name);
    QCOMPARE(item.FileExt(), ext);
    QCOMPARE(item.FileNameFull(), full);
}

void TestModel::clampToThirdOfShorterSide()
{
    PhotoItem item;
    item.setPrintScale(Unit::Inch);
    item.setFrameScale(Unit::Point);
    item.setFrameExtend(3);
    item.setShadowScale(Unit::Millimetre);
    item.setShadowExtend(5);
    item.setItemWidth(3);
    // With width 3 and print height 0.3 the shorter side is 0.3 inch, so a third of it is 0.1
    // inch.
    item.setPrintHeight(0.3f);
    // Limit 0.1 inch = 7.2 points = 2.54 mm.
    QCOMPARE(item.FrameExtend(), 3.0f);
    // 5 mm exceeds the 2.54 mm limit, so the shadow is cut to 0.1 inch expressed in mm. The
    // 3-point frame stays, since it is under 7.2 points.
    QCOMPARE(item.ShadowExtend(), ConvertUnit(0.3f / 3.0f, Unit::Inch, Unit::Millimetre));
    // Height 0.1 lowers the limit to 0.1/3 inch = 2.4 points, below the 3-point frame, so the
    // frame is cut to 2.4.
    item.setPrintHeight(0.1f);
    QVERIFY(qAbs(item.FrameExtend() - 2.4f) < 1e-5f);
    // Nothing raises them again when the picture grows.
    item.setPrintHeight(3);
    QVERIFY(qAbs(item.FrameExtend() - 2.4f) < 1e-5f);
}

void TestModel::itemWidthDoesNotClamp()
{
    PhotoItem item;
    item.setPrintScale(Unit::Inch);
    item.setFrameExtend(30);
    item.setShadowExtend(30);
    // Unlike setPrintHeight above, the item-size setters leave both extents at 30, even at 0.01
    // inch.
    item.setItemWidth(0.01f);
    item.setItemHeight(0.01f);
    QCOMPARE(item.FrameExtend(), 30.0f);
    QCOMPARE(item.ShadowExtend(), 30.0f);
    // Print width equals the item width here, so nothing is taken off the width for the label.
    QCOMPARE(item.PrintWidth(), 0.01f);
}

void TestModel::itemConvScale()
{
    PhotoItem item;
    item.setPrintScale(Unit::Inch);
    item.setPrintWidth(3);
    item.setPrintHeight(2);
    item.setItemX(1);
    item.setFrameExtend(0.5f);
    // Lengths in the print scale are multiplied by 1440/567: width 3 becomes ≈ 7.619 and X 1
    // becomes ≈ 2.540.
    item.ConvScale(Unit::Centimetre);
    QCOMPARE(item.PrintScale(), Unit::Centimetre);
    QCOMPARE(item.PrintWidth(), float(3 * 1440.0 / 567.0));
    QCOMPARE(item.ItemX(), float(1440.0 / 567.0));
    // The frame extent has its own scale, points by default, so it keeps 0.5 and that scale is
    // left unchanged.
    QCOMPARE(item.FrameExtend(), 0.5f);
    QCOMPARE(item.FrameScale(), Unit::Point);
}

void TestModel::itemHeightAndPrintY_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("style");
    QTest::addColumn<float>("printY");
    // 10-point font: 15 points = 0.2083 inch, plus 0.05 spacing.
    const float labelHeight = 15.0f / 72.0f + 0.05f;
    // Style 2 is a file-name label. Placed above, it pushes the picture down by the label height:
    // 1 + 0.2083 + 0.05 ≈ 1.2583.
    QTest::newRow("above") << 0 << 2 << 1.0f + labelHeight;
    // Labels below or free leave the picture at the item's Y.
    QTest::newRow("below") << 1 << 2 << 1.0f;
    QTest::newRow("free") << 2 << 2 << 1.0f;
    // A label of kind 0 takes no room, so even when placed above it does not move the picture.
    QTest::newRow("above, kind None") << 0 << 0 << 1.0f;
}

void TestModel::itemHeightAndPrintY()
{
    QFETCH(int, position);
    QFETCH(int, style);
    QFETCH(float, printY);
    // The fake measurer's line height is 1.5 times the font size in points, as labelHeight checks
    // through LabelContainHeight: 15 points for a 10-point font.
    FakeMeasurer measurer;
    // The measurer reaches the item and its label through the shared context, which the label
    // height depends on.
    auto context = std::make_shared<DocContext>();
    context->Measurer = &measurer;
    PhotoItem item(context);
    item.setPrintScale(Unit::Inch);
    item.setPrintHeight(2);
    item.setItemY(1);
    ItemLabel &label = item.ItemLabel();
    label.setPrintScale(Unit::Inch);
    label.setSpacing(0.05f);
    label.setStyle(FromCode<ItemLabel::Kind>(style));
    label.setLabelPosition(FromCode<ItemLabel::Position>(position));
    QVERIFY(qAbs(item.PrintY() - printY) < 1e-5f);
    // In every row, item height is print height plus label height, and the label height is 0 for
    // kind None.
    QVERIFY(qAbs(item.ItemHeight() - (2.0f + label.LabelHeight())) < 1e-6f);
    item.setItemHeight(3);
    // The reverse direction: setting the item height takes the label height off to get the picture
    // height.
    QVERIFY(qAbs(item.PrintHeight() - (3.0f - label.LabelHeight())) < 1e-6f);
}

// ---- label ----

void TestModel::labelText_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("fileNameWExt");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("text");
    const QString pic = QStringLiteral("holiday.jpg");
    // Style codes in these rows are 0 none, 1 caption, 2 name, 3 name with extension, 4 path and
    // name, and 5 path, name and extension.
    QTest::newRow("0 none") << 0 << pic << false << "";
    QTest::newRow("1 caption") << 1 << pic << false << "My caption";
    QTest::newRow("2 name") << 2 << pic << false << "holiday";
    QTest::newRow("3 name.ext") << 3 << pic << false << "holiday.jpg";
    // The name with extension follows FileNameFull's form, so a file with no extension still ends
    // in a dot.
    QTest::newRow("3 no extension") << 3 << "README" << false << "README.";
    QTest::newRow("4 path+name") << 4 << pic << false << "/photos/2020/holiday";
    QTest::newRow("5 path+name.ext") << 5 << pic << false << "/photos/2020/holiday.jpg";
    QTest::newRow("5 no extension") << 5 << "README" << false << "/photos/2020/README.";
    // Codes outside the known kinds, above or below the range, give empty text.
    QTest::newRow("12 unknown kind") << 12 << pic << false << "";
    QTest::newRow("-1 unknown kind") << -1 << pic << false << "";
    // A blank cell gives empty text for every kind from 0 to 11, captions and dates included.
    for (int kind = 0; kind <= 11; ++kind)
        QTest::addRow("blank cell, kind %d", kind) << kind << "Blank" << true << "";
}

void TestModel::labelText()
{
    QFETCH(int, style);
    QFETCH(QString, fileNameWExt);
    QFETCH(bool, blank);
    QFETCH(QString, text);
    PhotoItem item;
    item.setFileNameWExt(fileNameWExt);
    // Blank rows use "Blank" as the path, like the blank cells added elsewhere; the Blank style is
    // set separately.
    item.setFilePath(blank ? QStringLiteral("Blank") : QStringLiteral("/photos/2020/"));
    if (blank)
        item.setStyle(PhotoItem::Blank);
    // The caption is set on every row, so among picture rows only kind 1 shows it.
    item.ItemLabel().setCaption(QStringLiteral("My caption"));
    item.ItemLabel().setStyle(FromCode<ItemLabel::Kind>(style));
    QCOMPARE(item.ItemLabel().GetText(), text);
}

void TestModel::labelDateTaken_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<bool>("reader");
    QTest::addColumn<QString>("text");
    // Expected strings come from the system locale, so the rows match under any regional setting.
    const QLocale locale = QLocale::system();
    const QDate day(2019, 7, 21);
    const QString date = locale.toString(day, QLocale::ShortFormat);
    const QString afternoon =
        date + QLatin1Char(' ') + RegionalFormat::LongTime(QTime(14, 5, 9), locale);
    // Kind 10 is the date taken alone. Kind 11 adds the long time form after one space.
    QTest::newRow("date") << 10 << QTime(14, 5, 9) << true << true << date;
    QTest::newRow("date and time") << 11 << QTime(14, 5, 9) << true << true << afternoon;
    // A time of exactly 00:00:00 counts as no time, so kind 11 falls back to the date alone.
    QTest::newRow("midnight: date alone") << 11 << QTime(0, 0) << true << true << date;
    // The reader has no entry for the path, so the label is empty.
    QTest::newRow("picture states none") << 10 << QTime() << false << true << "";
    // Without a reader on the document, the date-taken kinds give empty text even though a date
    // exists.
    QTest::newRow("no reader") << 11 << QTime(14, 5, 9) << true << false << "";
}

// Formatted as the file-date kinds are; the date comes only from the reader.
void TestModel::labelDateTaken()
{
    QFETCH(int, style);
    QFETCH(QTime, time);
    QFETCH(bool, dated);
    QFETCH(bool, reader);
    QFETCH(QString, text);
    TableDateReader dates;
    const QString path = QStringLiteral("/photos/2019/beach.jpg");
    if (dated)
        dates.dates.insert(path, QDateTime(QDate(2019, 7, 21), time, Qt::UTC));
    Doc doc;
    // The reader is set on the document; the item made by Add uses it, as the recorded request
    // below shows.
    if (reader)
        doc.setDateTakenReader(&dates);
    PhotoItem *item = doc.Add(QStringLiteral("beach.jpg"), QStringLiteral("/photos/2019/"));
    item->ItemLabel().setStyle(FromCode<ItemLabel::Kind>(style));
    QCOMPARE(item->ItemLabel().GetText(), text);
    if (reader)
        QCOMPARE(dates.asked.value(0), path);
}

void TestModel::labelFileDates()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pic.jpg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();
    // The modification time is set to midnight first, to show that the date-and-time kind drops a
    // zero time.
    const QDateTime midnight(QDate(2021, 3, 14), QTime(0, 0));
    const QDateTime afternoon(QDate(2021, 3, 14), QTime(15, 4, 5, 678));
    // Set while the file is open, as QFileDevice::setFileTime requires. It is later reopened in
    // Append mode so the content is kept.
    QVERIFY(f.setFileTime(midnight, QFileDevice::FileModificationTime));
    f.close();

    const QLocale locale = QLocale::system();
    PhotoItem item;
    // The path ends in a separator because the item joins path and name directly.
    item.setFilePath(dir.path() + QLatin1Char('/'));
    item.setFileNameWExt(QStringLiteral("pic.jpg"));
    ItemLabel &label = item.ItemLabel();
    const QString date = locale.toString(QDate(2021, 3, 14), QLocale::ShortFormat);

    label.setStyle(ItemLabel::LastWrittenDate);
    QCOMPARE(label.GetText(), date);
    label.setStyle(ItemLabel::LastWrittenDateTime);
    QCOMPARE(label.GetText(), date); // midnight: the date alone

    QVERIFY(f.open(QIODevice::Append));
    QVERIFY(f.setFileTime(afternoon, QFileDevice::FileModificationTime));
    f.close();
    // The expected text comes from RegionalFormat::GeneralDate, which starts with the short date
    // and one space.
    QCOMPARE(label.GetText(), RegionalFormat::GeneralDate(afternoon));
    QVERIFY(label.GetText().startsWith(date + QLatin1Char(' ')));

    // Creation time where the file system records one, else nothing.
    const QDateTime born = QFileInfo(path).birthTime();
    label.setStyle(ItemLabel::CreationDate);
    // birthTime is invalid on file systems that record none; the label must match in either case.
    QCOMPARE(label.GetText(),
             born.isValid() ? locale.toString(born.date(), QLocale::ShortFormat) : QString());

    // Missing files and folders give nothing.
    for (int kind = 6; kind <= 9; ++kind) {
        // Kinds 6 to 9 are the file-date kinds. Each is checked against a path that does not exist
        // and one that is a folder.
        label.setStyle(FromCode<ItemLabel::Kind>(kind));
        item.setFileNameWExt(QStringLiteral("missing.jpg"));
        QCOMPARE(label.GetText(), QString());
        // mkpath also returns true when the folder already exists, so this check holds on every
        // pass.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.d")));
        item.setFileNameWExt(QStringLiteral("folder.d"));
        QCOMPARE(label.GetText(), QString());
    }

    // A file without extension is found although the full name has a dot.
    QFile plain(dir.filePath(QStringLiteral("noext")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // FileNameFull would end in "noext.", yet the lookup still finds the file.
    item.setFileNameWExt(QStringLiteral("noext"));
    label.setStyle(ItemLabel::LastWrittenDate);
    QVERIFY(!label.GetText().isEmpty());
}

void TestModel::labelPositionReadsAndWrites()
{
    PhotoItem item;
    item.setItemX(1.5f);
    item.setItemY(2);
    item.setPrintHeight(3);
    ItemLabel &label = item.ItemLabel();
    // Spacing separates the bottom of the picture from a label placed below.
    label.setSpacing(0.25f);

    label.setLabelPosition(ItemLabel::Above);
    QCOMPARE(label.X(), 1.5f);
    QCOMPARE(label.Y(), 2.0f);
    label.setLabelPosition(ItemLabel::Below);
    // Below: item Y 2 + print height 3 + spacing 0.25 = 5.25.
    QCOMPARE(label.Y(), 5.25f);
    // Code 7 is no known position: Y reads 0, while X still follows the item.
    label.setLabelPosition(FromCode<ItemLabel::Position>(7));
    QCOMPARE(label.Y(), 0.0f);
    QCOMPARE(label.X(), 1.5f);

    label.setLabelPosition(ItemLabel::Below);
    // Writing X or Y switches the label to Free and keeps the written value instead of the
    // item-based one.
    label.setX(4);
    QCOMPARE(label.LabelPosition(), ItemLabel::Free);
    QCOMPARE(label.X(), 4.0f);
    label.setLabelPosition(ItemLabel::Below);
    label.setY(6);
    QCOMPARE(label.LabelPosition(), ItemLabel::Free);
    QCOMPARE(label.Y(), 6.0f);
    // The label width is the picture's print width.
    QCOMPARE(label.LabelWidth(), item.PrintWidth());
}

void TestModel::labelHeight_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<float>("height");
    // Kind None takes no height, whatever the font size.
    QTest::newRow("none") << 0 << 10.0 << 0.0f;
    QTest::newRow("none, big font") << 0 << 72.0 << 0.0f;
    // A 10-point line is 15 points = 15/72 inch; with 0.1 spacing that gives ≈ 0.3083.
    QTest::newRow("name, 10pt") << 2 << 10.0 << 15.0f / 72.0f + 0.1f;
    QTest::newRow("date, 24pt") << 7 << 24.0 << 36.0f / 72.0f + 0.1f;
    // An unknown kind is sized like a text label, not like None.
    QTest::newRow("unknown kind") << 42 << 10.0 << 15.0f / 72.0f + 0.1f;
}

void TestModel::labelHeight()
{
    QFETCH(int, style);
    QFETCH(double, fontSize);
    QFETCH(float, height);
    FakeMeasurer measurer;
    auto context = std::make_shared<DocContext>();
    context->Measurer = &measurer;
    PhotoItem item(context);
    ItemLabel &label = item.ItemLabel();
    label.setPrintScale(Unit::Inch);
    label.setSpacing(0.1f);
    label.setStyle(FromCode<ItemLabel::Kind>(style));
    label.Font().setSize(fontSize);
    // The stored height shows that LabelHeight ignores it and computes from font and spacing,
    // while StoredLabelHeight still returns it.
    label.setLabelHeight(-1000);
    QVERIFY(qAbs(label.LabelHeight() - height) < 1e-6f);
    QCOMPARE(label.StoredLabelHeight(), -1000.0f);
    // Contain height is the measured line alone, 1.5 times the font size in points, converted to
    // inches, without spacing.
    QVERIFY(qAbs(label.LabelContainHeight() - float(fontSize * 1.5 / 72.0)) < 1e-6f);
}

// ---- header and footer ----

void TestModel::headerText_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    const QLocale l = QLocale::system();
    const QDateTime t(QDate(2022, 12, 31), QTime(23, 5, 9));
    const QDateTime midnight(QDate(2022, 12, 31), QTime(0, 0));
    QTest::newRow("none") << 0 << t << "";
    // Header kinds in these rows are 0 none, 1 page number, 2 caption, 3 short date, 4 long time
    // and 5 both; 6 is unknown and gives nothing.
    QTest::newRow("page") << 1 << t << "12";
    QTest::newRow("text") << 2 << t << "Summer";
    QTest::newRow("date") << 3 << t << l.toString(t.date(), QLocale::ShortFormat);
    QTest::newRow("time") << 4 << t << RegionalFormat::LongTime(t.time());
    QTest::newRow("date and time")
        << 5 << t
        << l.toString(t.date(), QLocale::ShortFormat) + " " + RegionalFormat::LongTime(t.time());
    QTest::newRow("date and time at midnight")
        << 5 << midnight << l.toString(midnight.date(), QLocale::ShortFormat);
    QTest::newRow("unknown") << 6 << t << "";
}

void TestModel::headerText()
{
    QFETCH(int, style);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    HeaderFooter header;
    header.setPageNumber(12);
    header.setCaption(QStringLiteral("Summer"));
    header.setStyle(FromCode<HeaderFooter::Kind>(style));
    // GetText takes the current time as an argument, so each row fixes "now".
    QCOMPARE(header.GetText(now), text);
}

void TestModel::headerHeight()
{
    FakeMeasurer measurer;
    auto context = std::make_shared<DocContext>();
    context->Measurer = &measurer;
    HeaderFooter header(context);
    header.setPrintScale(Unit::Inch);
    header.setSpacing(0.1f);
    header.setCaption(QStringLiteral("text"));
    header.setStyle(HeaderFooter::None);
    // None reserves no height.
    QCOMPARE(header.Height(), 0.0f);
    QCOMPARE(header.GetText(), QString());
    header.setStyle(FromCode<HeaderFooter::Kind>(9)); // no text, but the room is still reserved
    QCOMPARE(header.GetText(), QString());
    // The reserved room is the line height plus spacing: 15/72 + 0.1 inch.
    QVERIFY(qAbs(header.Height() - (15.0f / 72.0f + 0.1f)) < 1e-6f);

    // ConvScale converts spacing and the measured height to cm. 0.1 inch = 144 twips = 144/567 cm,
    // and 15 points = 300 twips = 300/567 cm.
    header.ConvScale(Unit::Centimetre);
    QCOMPARE(header.Spacing(), float(144.0 / 567.0));
    QVERIFY(qAbs(header.ContainHeight() - float(15 * 20 / 567.0)) < 1e-6f);
}

void TestModel::regionalGeneralDate()
{
    // A fixed US English locale makes the long time string predictable.
    const QLocale l(QLocale::English, QLocale::UnitedStates);
    const QString t = RegionalFormat::LongTime(QTime(14, 3, 7), l);
    QVERIFY2(t.startsWith(QLatin1String("2:03:07")), qPrintable(t));
    // The long time carries no zone name and no trailing space.
    QVERIFY2(!t.contains(QLatin1String("UTC")) && !t.endsWith(QLatin1Char(' ')), qPrintable(t));
    // Seconds count: one second past midnight is not midnight.
    QVERIFY(RegionalFormat::GeneralDate(QDateTime(QDate(2020, 1, 2), QTime(0, 0, 1)), l)
                .contains(QLatin1Char(' ')));
}

// ---- document ----

namespace {
// Sets two clearly different looks, on and off, so tests can tell which one an item ended up with.
// The rotation is given in its stored form.
void setLook(PhotoItem &p, bool on)
{
    p.setFrame(on);
    p.setFrameExtend(on ? 4 : 1);
    p.setFrameColor(on ? 255 : 0);
    p.setShadow(on);
    p.setShadowExtend(on ? 6 : 1);
    p.setShadowDirection(on ? PhotoItem::UpperRight : PhotoItem::LowerRight);
    p.setClipShape(on ? PhotoItem::Ellipse : PhotoItem::Rectangle);
    p.setRotate(ItemRotation::FromStored(on ? -45 : 0));
}

// Defaults as a first run leaves them: 3 x 2 inches, label below.
void firstRunDefaults(Doc &doc)
{
    doc.DocSetting().setPrintScale(Unit::Inch);
    PhotoItem &d = doc.DefaultPhoto();
    d.setPrintScale(Unit::Inch);
    d.setItemWidth(3);
    d.setItemHeight(2);
    d.setFrameExtend(3);
    // Frame and shadow extents are in their own scales, not in inches.
    d.setShadowExtend(20);
    ItemLabel &l = doc.DefaultLabel();
    l.setPrintScale(Unit::Inch);
    l.setStyle(ItemLabel::FileNameOnly);
    l.setAlignment(2);
    l.setLabelPosition(ItemLabel::Below);
    l.setSpacing(0.1f);
}
} // namespace

void TestModel::addTakesDefaultsThenName()
{
    Doc doc;
    firstRunDefaults(doc);
    setLook(doc.DefaultPhoto(), true);
    doc.DefaultPhoto().setFileNameWExt(QStringLiteral("default.png"));
    // Add copies the default photo and then sets name, extension and path, so "default.png" is
    // overwritten.
    PhotoItem *item = doc.Add(QStringLiteral("a.b.jpg"), QStringLiteral("/pics/"));
    QVERIFY(item);
    QCOMPARE(doc.Count(), 1);
    QCOMPARE(item->FileName(), QStringLiteral("a.b"));
    QCOMPARE(item->FileExt(), QStringLiteral("jpg"));
    QCOMPARE(item->FilePath(), QStringLiteral("/pics/"));
    QCOMPARE(item->PrintWidth(), 3.0f);
    QVERIFY(item->Frame());
    // Frame and rotation came from the default photo.
    QCOMPARE(item->Rotate().ToStored(), -45);
    QCOMPARE(item->ItemLabel().Style(), ItemLabel::FileNameOnly);
    // The copied label points back to its new item, not to the default photo.
    QCOMPARE(&item->ItemLabel().Parent()->ItemLabel(), &item->ItemLabel());
    // DefaultLabel is the default photo's own label, not a separate object.
    QCOMPARE(&doc.DefaultLabel(), &doc.DefaultPhoto().ItemLabel());
}

void TestModel::removeAndItemByPositionAndKey()
{
    Doc doc;
    // The third argument is an optional key; b is added without one.
    PhotoItem *a = doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"), QStringLiteral("ka"));
    PhotoItem *b = doc.Add(QStringLiteral("b.jpg"), QStringLiteral("/"));
    PhotoItem *c = doc.Add(QStringLiteral("c.jpg"), QStringLiteral("/"), QStringLiteral("kc"));
    // Positions are 1-based.
    QCOMPARE(doc.Item(1), a);
    QCOMPARE(doc.Item(QStringLiteral("kc")), c);
    // Position 0 and positions past Count give null.
    QCOMPARE(doc.Item(0), nullptr);
    QCOMPARE(doc.Item(4), nullptr);
    QCOMPARE(doc.Item(QStringLiteral("nope")), nullptr);
    // An empty key matches nothing, even though b has no key.
    QCOMPARE(doc.Item(QString()), nullptr);
    QVERIFY(!doc.Remove(0));
    QVERIFY(!doc.Remove(4));
    QVERIFY(!doc.Remove(QStringLiteral("nope")));
    QCOMPARE(doc.Count(), 3);
    // Removing by key shifts later items down, so b moves to position 1.
    QVERIFY(doc.Remove(QStringLiteral("ka")));
    QCOMPARE(doc.Item(1), b);
    QVERIFY(doc.Remove(2));
    QCOMPARE(doc.Count(), 1);
    QList<PhotoItem *> seen;
    // Range-for over the document visits the remaining items in order.
    for (PhotoItem &p : doc)
        seen.append(&p);
    QCOMPARE(seen, QList<PhotoItem *>{b});
}

void TestModel::duplicateKeyAddsNothing()
{
    Doc doc;
    QVERIFY(doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"), QStringLiteral("k")));
    // A duplicate key makes Add return null and leaves the list as it was.
    QCOMPARE(doc.Add(QStringLiteral("b.jpg"), QStringLiteral("/"), QStringLiteral("k")), nullptr);
    QCOMPARE(doc.Count(), 1);
    // Items without keys never clash.
    QVERIFY(doc.Add(QStringLiteral("c.jpg"), QStringLiteral("/")));
    QVERIFY(doc.Add(QStringLiteral("d.jpg"), QStringLiteral("/")));
    QCOMPARE(doc.Count(), 3);
}

void TestModel::itemUpAndDown_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("keys");
    // The keys column gives each position's key, with "-" where it is empty. Moving up at position
    // 1 changes nothing.
    QTest::newRow("up 1 unchanged") << 3 << true << 1 << "abc"
                                    << "abc";
    QTest::newRow("up 2 of 2 swaps") << 2 << true << 2 << "ba"
                                     << "-a";
    QTest::newRow("up 3") << 3 << true << 3 << "acb"
                          << "a-b";
    // A position past Count is ignored.
    QTest::newRow("up past end") << 3 << true << 9 << "abc"
                                 << "abc";
    // Moving down at Count or at 0 changes nothing.
    QTest::newRow("down Count unchanged") << 3 << false << 3 << "abc"
                                          << "abc";
    QTest::newRow("down 1") << 3 << false << 1 << "bac"
                            << "b-c";
    QTest::newRow("down 0 unchanged") << 3 << false << 0 << "abc"
                                      << "abc";
}

void TestModel::itemUpAndDown()
{
    QFETCH(int, count);
    QFETCH(bool, up);
    QFETCH(int, position);
    QFETCH(QString, order);
    QFETCH(QString, keys);
    Doc doc;
    for (int i = 0; i < count; ++i) {
        const QString n(QChar('a' + i));
        // Each item is named and keyed by its letter.
        doc.Add(n + ".jpg", QStringLiteral("/"), n);
    }
    up ? doc.ItemUp(position) : doc.ItemDown(position);
    QString gotOrder, gotKeys;
    for (int i = 1; i <= doc.Count(); ++i) {
        gotOrder += doc.Item(i)->FileName();
        gotKeys += doc.Key(i).isEmpty() ? QStringLiteral("-") : doc.Key(i);
    }
    QCOMPARE(gotOrder, order);
    QCOMPARE(gotKeys, keys);
}

void TestModel::clearKeepsSharedObjects()
{
    Doc doc;
    firstRunDefaults(doc);
    doc.Header().setCaption(QStringLiteral("head"));
    doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    doc.Add(QStringLiteral("b.jpg"), QStringLiteral("/"));
    // Clear empties only the list; the header and the defaults keep their settings.
    doc.Clear();
    QCOMPARE(doc.Count(), 0);
    QCOMPARE(doc.Header().Caption(), QStringLiteral("head"));
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), 3.0f);
}

void TestModel::pageStartAndEnd_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // Start is (page − 1) × per page + 1. End is the smaller of page × per page and Count, so page
    // 2 of 7 items at 4 per page runs from 5 to 7.
    QTest::newRow("first page") << 7 << 4 << 2 << 1 << 1 << 4;
    QTest::newRow("last, partly filled") << 7 << 4 << 2 << 2 << 5 << 7;
    QTest::newRow("last, full") << 8 << 4 << 2 << 2 << 5 << 8;
    // With no items and page 0, the formula gives (0 − 1) × 4 + 1 = −3 and end 0, with no
    // clamping.
    QTest::newRow("empty document") << 0 << 4 << 0 << 0 << -3 << 0;
}

void TestModel::pageStartAndEnd()
{
    QFETCH(int, count);
    QFETCH(int, perPage);
    QFETCH(int, pages);
    QFETCH(int, page);
    QFETCH(int, start);
    QFETCH(int, end);
    Doc doc;
    for (int i = 0; i < count; ++i)
        doc.Add(QStringLiteral("p.jpg"), QStringLiteral("/"));
    // The page count is set directly, not derived from the item count and the items per page.
    doc.setItemPerPage(perPage);
    doc.setPageCount(pages);
    QCOMPARE(doc.PageStart(page), start);
    QCOMPARE(doc.PageEnd(page), end);
    QCOMPARE(doc.PageStart(1), 1);
}

void TestModel::applyToAll_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("itemFollows");
    QTest::addColumn<bool>("labelFollows");
    QTest::addColumn<bool>("expectDefaultLook");
    QTest::addColumn<bool>("expectDefaultLabelKind");
    // With force, look and label kind reach even customised items, and the items become marked as
    // following.
    QTest::newRow("force, customised") << true << false << false << true << true;
    QTest::newRow("no force, customised") << false << false << false << false << false;
    QTest::newRow("no force, following") << false << true << true << true << true;
    // An item that follows but has its own label takes the look but keeps its label kind.
    QTest::newRow("no force, own label only") << false << true << false << true << false;
}

void TestModel::applyToAll()
{
    QFETCH(bool, force);
    QFETCH(bool, itemFollows);
    QFETCH(bool, labelFollows);
    QFETCH(bool, expectDefaultLook);
    QFETCH(bool, expectDefaultLabelKind);
    FakeMeasurer measurer;
    Doc doc;
    doc.setMeasurer(&measurer);
    firstRunDefaults(doc);
    PhotoItem *pic = doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    PhotoItem *blank = doc.Add(QStringLiteral("Blank"), QStringLiteral("Blank"));
    blank->setStyle(PhotoItem::Blank);
    // A picture and a blank cell get the same customisation, to show that blank cells are
    // synchronised too.
    for (PhotoItem *p : {pic, blank}) {
        p->setAsDefault(itemFollows);
        p->ItemLabel().setAsDefault(labelFollows);
        setLook(*p, false);
        p->ItemLabel().setStyle(ItemLabel::Text);
        p->ItemLabel().setCaption(QStringLiteral("typed"));
        p->ItemLabel().setFontColor(99);
    }
    // The defaults change after the items were added, so ApplyToAll must copy them over.
    setLook(doc.DefaultPhoto(), true);
    doc.DefaultPhoto().setPrintWidth(4);
    doc.DefaultLabel().Font().Name = QStringLiteral("Serif");
    doc.DefaultLabel().Font().setSize(14);
    doc.DefaultLabel().Font().Bold = true;

    doc.ApplyToAll(force);

    for (PhotoItem *p : {pic, blank}) {
        // Sizes and the label font always follow.
        QCOMPARE(p->PrintWidth(), 4.0f);
        QCOMPARE(p->ItemHeight(), doc.DefaultPhoto().ItemHeight());
        QCOMPARE(p->ItemLabel().Font().Name, QStringLiteral("Serif"));
        QCOMPARE(p->ItemLabel().Font().Size, 14.0);
        QVERIFY(p->ItemLabel().Font().Bold);
        // The caption the user typed stays in every row.
        QCOMPARE(p->ItemLabel().Caption(), QStringLiteral("typed"));
        QCOMPARE(p->Frame(), expectDefaultLook);
        QCOMPARE(p->ClipShape(), expectDefaultLook ? PhotoItem::Ellipse : PhotoItem::Rectangle);
        QCOMPARE(p->Rotate().ToStored(), expectDefaultLook ? -45 : 0);
        QCOMPARE(p->ItemLabel().Style(),
                 expectDefaultLabelKind ? ItemLabel::FileNameOnly : ItemLabel::Text);
        // Font colour follows together with the label kind; the default colour is 0 here.
        QCOMPARE(p->ItemLabel().FontColor(), expectDefaultLabelKind ? 0 : 99);
        // With force, each item is left marked as following.
        QCOMPARE(p->AsDefault(), force || itemFollows);
    }
    // Item styles survive: the blank cell stays blank.
    QCOMPARE(blank->Style(), PhotoItem::Blank);
    QCOMPARE(pic->Style(), PhotoItem::Picture);
}

void TestModel::labelNoneGetsTallerPicture()
{
    FakeMeasurer measurer;
    Doc doc;
    doc.setMeasurer(&measurer);
    firstRunDefaults(doc);
    doc.DefaultLabel().setStyle(ItemLabel::FileNameExt);
    PhotoItem *item = doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    item->ItemLabel().setAsDefault(false);
    item->ItemLabel().setStyle(ItemLabel::None);
    // The item's label has kind None and does not follow the default.
    doc.ApplyToAll(false);
    const float defLabel = doc.DefaultLabel().LabelHeight();
    QVERIFY(defLabel > 0.1f);
    // After synchronising, the picture takes the room the default label would have: default print
    // height plus default label height. The item height therefore equals the default's.
    QVERIFY(qAbs(item->PrintHeight() - (doc.DefaultPhoto().PrintHeight() + defLabel)) < 1e-6f);
    QCOMPARE(item->ItemHeight(), doc.DefaultPhoto().ItemHeight());
    // The stored label height records the default label's height.
    QCOMPARE(item->ItemLabel().StoredLabelHeight(), defLabel);
}

void TestModel::printScaleConvertsSharedObjects()
{
    Doc doc;
    firstRunDefaults(doc);
    doc.DocSetting().setSpacingX(0.1f);
    doc.Header().setPrintScale(Unit::Inch);
    doc.Header().setSpacing(0.1f);
    doc.Footer().setPrintScale(Unit::Inch);
    doc.Footer().setSpacing(0.2f);
    PhotoItem *item = doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    // Changing the document's print scale converts the settings, header, footer, default photo and
    // default label at once. For example, 0.1 inch spacing becomes 0.1 × 1440/567 ≈ 0.254 cm.
    doc.setPrintScale(Unit::Centimetre);
    const double f = 1440.0 / 567.0;
    QCOMPARE(doc.PrintScale(), Unit::Centimetre);
    QCOMPARE(doc.DocSetting().SpacingX(), float(double(0.1f) * f));
    QCOMPARE(doc.Header().Spacing(), float(double(0.1f) * f));
    QCOMPARE(doc.Footer().Spacing(), float(double(0.2f) * f));
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), float(3 * f));
    QCOMPARE(doc.DefaultLabel().Spacing(), float(double(0.1f) * f));
    QCOMPARE(doc.DefaultLabel().PrintScale(), Unit::Centimetre);
    // List items follow at the next synchronisation only.
    QCOMPARE(item->PrintWidth(), 3.0f);
    QCOMPARE(item->PrintScale(), Unit::Inch);
    doc.ApplyToAll(false);
    QCOMPARE(item->PrintWidth(), float(3 * f));
    QCOMPARE(item->PrintScale(), Unit::Centimetre);
}

void TestModel::pictureWidthSetsItems()
{
    Doc doc;
    firstRunDefaults(doc);
    PhotoItem *item = doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    item->setFrameExtend(30);
    // Picture width and height go to every list item through the print setters, so the frame
    // extent is clamped.
    doc.setPictureWidth(0.5f);
    doc.setPictureHeight(1.5f);
    QCOMPARE(doc.PictureWidth(), 0.5f);
    QCOMPARE(item->PrintWidth(), 0.5f);
    QCOMPARE(item->PrintHeight(), 1.5f);
    QVERIFY(item->FrameExtend() < 30.0f); // clamped
    // The default photo keeps its own width.
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), 3.0f);
}

void TestModel::itemSettingSkipsBlank()
{
    Doc doc;
    QList<PhotoItem *> opened;
    // The handler records which items would open a settings view.
    doc.setItemSettingHandler([&](PhotoItem &p) { opened.append(&p); });
    PhotoItem *pic = doc.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    doc.Add(QStringLiteral("Blank"), QStringLiteral("Blank"))->setStyle(PhotoItem::Blank);
    // Position 2 is blank, and 0 and 3 are out of range, so the handler is never called.
    doc.ItemSetting(2);
    doc.ItemSetting(0);
    doc.ItemSetting(3);
    QVERIFY(opened.isEmpty());
    doc.ItemSetting(1);
    QCOMPARE(opened, QList<PhotoItem *>{pic});
}

void TestModel::orientationTurnsPrinter_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("calls");
    // Orientation codes 0 and 1 are passed to the printer, once each; other codes reach no
    // printer.
    QTest::newRow("landscape") << 1 << QList<int>{1};
    QTest::newRow("portrait") << 0 << QList<int>{0};
    QTest::newRow("other value") << 2 << QList<int>{};
}

void TestModel::orientationTurnsPrinter()
{
    QFETCH(int, value);
    QFETCH(QList<int>, calls);
    FakePrinter printer;
    Doc doc;
    doc.setPrinterOrientation(&printer);
    doc.DocSetting().setOrientation(FromCode<PageOrientation>(value));
    // The stored value round-trips even for code 2, which the printer never receives.
    QCOMPARE(ToCode(doc.DocSetting().Orientation()), value);
    QCOMPARE(printer.calls, calls);
    // Without a printer only the value changes.
    Doc alone;
    alone.DocSetting().setOrientation(FromCode<PageOrientation>(value));
    QCOMPARE(ToCode(alone.DocSetting().Orientation()), value);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI. The moc include is
// needed because TestModel, a Q_OBJECT class, is declared in this .cpp.
QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
