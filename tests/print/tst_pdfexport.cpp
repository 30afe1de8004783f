// SPDX-License-Identifier: GPL-3.0-or-later
#include "Doc.h"
#include "DocFile.h"
#include "PdfExport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");

int PdfPages(const QString &pdf)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return -1;
    QProcess info;
    info.start(pdfinfo, {pdf});
    info.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}
} // namespace

class TestPdfExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printsEveryPage();
    void failures_data();
    void failures();
    void failureKeepsAnOldFile();

private:
    QString writeDocument(int pictures);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPdfExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestPdfExport::writeDocument(int pictures)
{
    Doc doc;
    doc.setPrintScale(5);
    doc.DocSetting().setSpacingX(0.1f);
    doc.DocSetting().setSpacingY(0.1f);
    doc.DefaultPhoto().setPrintScale(5);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(4);
    doc.DefaultLabel().setPrintScale(5);
    for (int i = 0; i < pictures; ++i)
        doc.Add(i % 2 ? QStringLiteral("green_200x300.jpg") : QStringLiteral("red_300x200.png"),
                Fixtures);
    const QString path = m_dir->filePath(QStringLiteral("album.kvd"));
    const DocFileResult saved = DocFile::SaveDOCFile(doc, path);
    if (!saved)
        qWarning() << saved.message;
    return path;
}

void TestPdfExport::printsEveryPage()
{
    const QString doc = writeDocument(9); // 2 x 2 cells a page: 3 pages
    const QString pdf = m_dir->filePath(QStringLiteral("out/album.pdf"));
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    QString messages;
    QTextStream err(&messages);
    QCOMPARE(PrintDocumentToPdf(doc, pdf, err), 0);
    QVERIFY2(messages.isEmpty(), qPrintable(messages)); // no terminal: no progress lines
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    const int pages = PdfPages(pdf);
    if (pages >= 0)
        QCOMPARE(pages, 3);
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
        f.write("no mark here\r\n");
    } else {
        doc = m_dir->filePath(QStringLiteral("nothing.kvd"));
    }
    const QString pdf = m_dir->filePath(output);
    QString messages;
    QTextStream err(&messages);
    QVERIFY(PrintDocumentToPdf(doc, pdf, err) != 0);
    QVERIFY2(messages.contains(mentions), qPrintable(messages));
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
    QVERIFY(PrintDocumentToPdf(writeDocument(0), pdf, err) != 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
