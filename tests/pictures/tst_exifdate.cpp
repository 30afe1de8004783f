// SPDX-License-Identifier: GPL-3.0-or-later
// Date taken from EXIF headers: JPEG APP1, TIFF, PNG eXIf; corrupt input.
#include "ExifDateTaken.h"
#include "ExifFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;
using namespace kelvora::test;

namespace {

// Written in the EXIF form year:month:day hour:minute:second; TakenMoment is the same clock time
// tagged as UTC.
const QByteArray Taken("2019:07:21 14:05:09");
const QDateTime TakenMoment(QDate(2019, 7, 21), QTime(14, 5, 9), Qt::UTC);

// Overwrites four bytes at a TIFF offset inside a little-endian structure.
QByteArray Patched(QByteArray tiff, int at, quint32 value)
{
    // PutU32 encodes the value as four bytes, which then replace the four at the offset, so the
    // block's size stays the same.
    QByteArray v;
    PutU32(v, value, false);
    return tiff.replace(at, 4, v);
}

} // namespace

class TestExifDate : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void files_data();
    void files();
    void fullExifBlocks_data();
    void fullExifBlocks();
    void everyTruncationIsSafe_data();
    void everyTruncationIsSafe();

private:
    QTemporaryDir m_dir;
};

void TestExifDate::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("plain") << Taken << TakenMoment;
    QTest::newRow("midnight") << QByteArray("2001:01:01 00:00:00")
                              << QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // Texts shaped like dates that name no real moment all give an invalid QDateTime: zeroes,
    // blanks, an impossible day, hour 24, other separators or a text too short.
    QTest::newRow("all zero") << QByteArray("0000:00:00 00:00:00") << QDateTime();
    QTest::newRow("blanks") << QByteArray("    :  :     :  :  ") << QDateTime();
    QTest::newRow("no such day") << QByteArray("2019:02:30 10:00:00") << QDateTime();
    QTest::newRow("hour 24") << QByteArray("2019:02:03 24:00:00") << QDateTime();
    QTest::newRow("dashes") << QByteArray("2019-02-03 10:00:00") << QDateTime();
    QTest::newRow("short") << QByteArray("2019:02:03 10:00") << QDateTime();
}

void TestExifDate::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QDateTime, moment);
    QCOMPARE(ParseExifDateTime(text), moment);
}

void TestExifDate::files_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QDateTime>("moment");
    // One TIFF block reused by the JPEG and PNG rows; passing true gives the Motorola order, as
    // the row names show.
    const QByteArray tiff = ExifTiff(Taken);
    QTest::newRow("JPEG, Intel order") << JpegWithExif(tiff) << TakenMoment;
    QTest::newRow("JPEG, Motorola order") << JpegWithExif(ExifTiff(Taken, true)) << TakenMoment;
    QTest::newRow("PNG eXIf") << PngWithExif(tiff) << TakenMoment;
    QTest::newRow("TIFF file") << ExifTiff(Taken, true) << TakenMoment;
    // Files with no EXIF at all must give no date rather than fail.
    QTest::newRow("JPEG without EXIF") << Encode(SamplePicture(), "JPEG") << QDateTime();
    QTest::newRow("PNG without EXIF") << Encode(SamplePicture(), "PNG") << QDateTime();
    QTest::newRow("BMP") << Encode(SamplePicture(), "BMP") << QDateTime();
    QTest::newRow("EXIF without the date") << JpegWithExif(ExifTiff({})) << QDateTime();
    QTest::newRow("all-zero date") << JpegWithExif(ExifTiff("0000:00:00 00:00:00")) << QDateTime();
    QTest::newRow("blank date") << JpegWithExif(ExifTiff("    :  :     :  :  ")) << QDateTime();
    // Forty bytes of the block do not reach the date, which must then be missing rather than read
    // from beyond the block.
    QTest::newRow("EXIF cut before the date") << JpegWithExif(tiff.left(40)) << QDateTime();
    // The date's value offset is set near the top of the 32-bit range, where adding the value's
    // length would wrap round to a small number; the reader must treat it as outside the block.
    QTest::newRow("date beyond the block")
        << JpegWithExif(Patched(tiff, 26 + 10, 0xFFFFFFF0u)) << QDateTime();
    // The Exif IFD pointer is sent far past the end, which must end the search rather than lead to
    // a read there.
    QTest::newRow("Exif IFD beyond the block")
        << JpegWithExif(Patched(tiff, 18, 0x7FFFFFFFu)) << QDateTime();
    QByteArray manyEntries = tiff;
    // Both bytes at offset 8 set to 0xFF claim 65535 entries, far more than the block holds.
    manyEntries[8] = char(0xFF);
    manyEntries[9] = char(0xFF);
    QTest::newRow("absurd entry count") << JpegWithExif(manyEntries) << QDateTime();
    QByteArray shortDate = tiff;
    shortDate[26 + 6] = 4; // count 4: the value would sit inside the entry
    QTest::newRow("date too short") << JpegWithExif(shortDate) << QDateTime();
    // The PNG signature (8 bytes), the IHDR chunk (25) and the eXIf chunk's length and type (8),
    // then only 30 bytes of the EXIF data.
    QTest::newRow("PNG, eXIf cut short") << PngWithExif(tiff).left(8 + 25 + 8 + 30) << QDateTime();
    // An empty file must give no date.
    QTest::newRow("empty file") << QByteArray() << QDateTime();
}

void TestExifDate::files()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QDateTime, moment);
    // Each row writes its own file named after its data tag; the tags carry no extension, so the
    // type has to be found from the bytes.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(WriteFile(path, bytes));
    const QDateTime read = ReadDateTaken(path);
    QCOMPARE(read, moment);
    if (moment.isValid()) // the camera's clock as written, whatever the zone
        QCOMPARE(read.time(), QTime(14, 5, 9));
}

// Pictures whose EXIF another tool wrote, with the usual neighbours of the
// date (maker, model, exposure, a modification date in IFD0).
void TestExifDate::fullExifBlocks_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("JPEG") << "taken-2021-03-14.jpg";
    QTest::newRow("PNG") << "taken-2021-03-14.png";
    QTest::newRow("TIFF") << "taken-2021-03-14.tif";
}

void TestExifDate::fullExifBlocks()
{
    QFETCH(QString, file);
    // All three fixture files must give the same moment, read as UTC like the built rows.
    QCOMPARE(ReadDateTaken(QStringLiteral(KELVORA_FIXTURES "/pictures/") + file),
             QDateTime(QDate(2021, 3, 14), QTime(15, 9, 26), Qt::UTC));
}

void TestExifDate::everyTruncationIsSafe_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("complete");
    // Motorola order, so the truncation walk covers the big-endian reading.
    const QByteArray tiff = ExifTiff(Taken, true);
    // The whole EXIF block, the date's closing NUL included: a value that
    // runs past the end of what was read is refused, not guessed at.
    QTest::newRow("JPEG") << JpegWithExif(tiff) << 2 + 4 + 6 + int(tiff.size());
    QTest::newRow("TIFF") << tiff << int(tiff.size());
    // Signature, IHDR and the eXIf chunk header come first; complete stops at the end of the data,
    // so the chunk's CRC is not needed.
    QTest::newRow("PNG") << PngWithExif(tiff) << 8 + 25 + 8 + int(tiff.size());
}

void TestExifDate::everyTruncationIsSafe()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, complete);
    const QString path = m_dir.filePath(QStringLiteral("cut"));
    // Every prefix from zero bytes to the whole file: below complete no date may appear, and from
    // complete on the full date must.
    for (int size = 0; size <= bytes.size(); ++size) {
        QVERIFY(WriteFile(path, bytes.left(size)));
        const QDateTime read = ReadDateTaken(path);
        if (size >= complete)
            QVERIFY2(read == TakenMoment, qPrintable(QString::number(size)));
        else
            QVERIFY2(!read.isValid(), qPrintable(QString::number(size)));
    }
}

QTEST_MAIN(TestExifDate)
#include "tst_exifdate.moc"
