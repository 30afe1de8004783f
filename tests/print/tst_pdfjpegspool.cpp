// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG data handed to the spool ends up in the PDF as it was given, at the
// place and size where its stand-in was drawn.
#include "JpegEncoder.h"
#include "PdfJpegSpool.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

// Fills every pixel with one colour, so the picture's colour can still be told apart in the
// rendered page after JPEG encoding.
QImage Filled(QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// "jpeg 64x48" for every image of the PDF, in page order.
QStringList ImagesIn(const QString &pdf)
{
    // Runs pdfimages -list. Its first two output lines are headers. In each remaining row, fields
    // 3 and 4 are width and height and field 8 is the encoding. Short lines, such as the empty one
    // after the last newline, are dropped. If the tool fails, the list comes back empty and the
    // comparison fails.
    QProcess list;
    list.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")),
               {QStringLiteral("-list"), pdf});
    list.waitForFinished(30000);
    QStringList out;
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split('\n');
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() > 8)
            out << QStringLiteral("%1 %2x%3").arg(f[8], f[3], f[4]);
    }
    return out;
}

} // namespace

class TestPdfJpegSpool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void putsTheJpegDataIntoThePdf_data();
    void putsTheJpegDataIntoThePdf();
    void missingStandInFailsAndKeepsTheFile();

private:
    // A PDF with the stand-ins drawn side by side, as the printer target does.
    bool writePdf(const QString &path, const QList<QImage> &standIns);
    // Lives for the whole run, so each data row overwrites the same pictures.pdf and page.png.
    QTemporaryDir m_dir;
};

void TestPdfJpegSpool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every check reads the PDF through poppler tools, so without them all tests are skipped
    // rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("poppler-utils are not installed");
}

bool TestPdfJpegSpool::writePdf(const QString &path, const QList<QImage> &standIns)
{
    QPdfWriter writer(path);
    // At 72 units per inch one unit is one PDF point, so a 72 dpi render maps these coordinates to
    // pixels one to one.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (qsizetype i = 0; i < standIns.size(); ++i)
        painter.drawImage(QRectF(20 + 200 * i, 20, 160, 120), standIns[i]);
    // end() reports whether the PDF was written.
    return painter.end();
}

void TestPdfJpegSpool::putsTheJpegDataIntoThePdf_data()
{
    // How many of the two pictures fit in the memory budget; the rest wait
    // in the spool file.
    QTest::addColumn<int>("inMemory");
    QTest::newRow("both in memory") << 2;
    QTest::newRow("first in memory, second in the file") << 1;
    QTest::newRow("both in the file") << 0;
}

void TestPdfJpegSpool::putsTheJpegDataIntoThePdf()
{
    QFETCH(int, inMemory);
    const QByteArray red = EncodeJpeg(Filled(QSize(64, 48), QColor(255, 0, 0)));
    const QByteArray blue = EncodeJpeg(Filled(QSize(30, 60), QColor(0, 0, 255)));
    QVERIFY(!red.isEmpty() && !blue.isEmpty());
    // A budget of red.size() holds exactly the red JPEG, so the blue one has to go to the spool
    // file; a budget of 0 holds neither.
    const qint64 budget = inMemory == 2   ? PdfJpegSpool::DefaultMemoryBudget
                          : inMemory == 1 ? red.size()
                                          : 0;
    PdfJpegSpool spool(budget);
    const QImage first = spool.add(red, QSize(64, 48));
    const QImage second = spool.add(blue, QSize(30, 60));
    QCOMPARE(spool.size(), 2);

    const QString pdf = m_dir.filePath(QStringLiteral("pictures.pdf"));
    QVERIFY(writePdf(pdf, {first, second}));
    QString error;
    // embed rewrites the PDF in place and sets the error text when it fails.
    QVERIFY2(spool.embed(pdf, &error), qPrintable(error));

    // The listing is in page order and gives the JPEGs' own sizes, not the 160 x 120 rectangle
    // they were drawn in.
    QCOMPARE(ImagesIn(pdf),
             (QStringList{QStringLiteral("jpeg 64x48"), QStringLiteral("jpeg 30x60")}));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The encoded bytes appear unchanged inside the file, so they were not decoded and re-encoded.
    QVERIFY(bytes.contains(red));
    QVERIFY(bytes.contains(blue));

    // Each picture fills the rectangle its stand-in was drawn in.
    QProcess render;
    const QString png = m_dir.filePath(QStringLiteral("page"));
    render.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, png});
    QVERIFY(render.waitForFinished(30000));
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // (100, 80) is the centre of the first rectangle, at 20 + 80 and 20 + 60, and (300, 80) is the
    // centre of the second. The loose thresholds allow for JPEG colour shifts.
    QCOMPARE(QColor(page.pixel(100, 80)).red() > 200 && QColor(page.pixel(100, 80)).blue() < 60,
             true);
    QCOMPARE(QColor(page.pixel(300, 80)).blue() > 200 && QColor(page.pixel(300, 80)).red() < 60,
             true);
    // x = 185 lies in the strip from 180 to 220 that neither picture covers.
    QCOMPARE(QColor(page.pixel(185, 80)), QColor(Qt::white)); // between the two
}

void TestPdfJpegSpool::missingStandInFailsAndKeepsTheFile()
{
    PdfJpegSpool spool;
    const QImage drawn = spool.add(EncodeJpeg(Filled(QSize(16, 16), Qt::red)), QSize(16, 16));
    spool.add(EncodeJpeg(Filled(QSize(16, 16), Qt::blue)), QSize(16, 16)); // never drawn
    const QString pdf = m_dir.filePath(QStringLiteral("missing.pdf"));
    QVERIFY(writePdf(pdf, {drawn}));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A snapshot of the PDF, to prove that a failed embed leaves it byte for byte as it was.
    const QByteArray before = file.readAll();
    file.close();

    QString error;
    QVERIFY(!spool.embed(pdf, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // No file, hidden or not, with ".pictures" in its name may be left in the directory.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".pictures"),
             QStringList());
}

QTEST_MAIN(TestPdfJpegSpool)
#include "tst_pdfjpegspool.moc"
