// SPDX-License-Identifier: GPL-3.0-or-later
#include "Doc.h"
#include "DocFile.h"
#include "PdfExport.h"

#include <QDir>
#include <QFileInfo>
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
    void unreadablePicturesAreNamed();
    void programTakesRelativePaths();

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

void TestPdfExport::unreadablePicturesAreNamed()
{
    const QString folder = m_dir->path() + QLatin1Char('/');
    QFile broken(folder + QStringLiteral("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("this is no picture");
    broken.close();
    Doc doc;
    doc.setPrintScale(5);
    doc.DefaultPhoto().setPrintScale(5);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(4);
    doc.DefaultLabel().setPrintScale(5);
    doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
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
    const QStringList lines = messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QString names[] = {folder + QStringLiteral("gone.jpg"),
                             folder + QStringLiteral("broken.png")};
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(lines.at(i).contains(names[i]), qPrintable(lines.at(i)));
        // A reason follows the path.
        const QString reason = lines.at(i).mid(lines.at(i).indexOf(names[i]) + names[i].size());
        QVERIFY2(reason.startsWith(QStringLiteral(": ")) && reason.size() > 2,
                 qPrintable(lines.at(i)));
    }
}

// The program itself, started in the document's folder with relative paths:
// the output lands there and messages name the files in full.
void TestPdfExport::programTakesRelativePaths()
{
    const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    Doc doc;
    doc.setPrintScale(5);
    doc.DefaultPhoto().setPrintScale(5);
    doc.DefaultPhoto().setPrintWidth(3);
    doc.DefaultPhoto().setPrintHeight(4);
    doc.DefaultLabel().setPrintScale(5);
    doc.Add(QStringLiteral("red_300x200.png"), Fixtures);
    doc.Add(QStringLiteral("gone.jpg"), m_dir->path() + QLatin1Char('/'));
    QVERIFY(DocFile::SaveDOCFile(doc, m_dir->filePath(QStringLiteral("album.kvd"))));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));

    QProcess run;
    run.setWorkingDirectory(m_dir->path());
    run.start(program, {QStringLiteral("/PrintToPDF"), QStringLiteral("album.kvd"),
                        QStringLiteral("out/album.pdf")});
    QVERIFY(run.waitForFinished(60000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out/album.pdf"))));
    QVERIFY2(err.contains(QStringLiteral("Cannot read the picture ") +
                          m_dir->filePath(QStringLiteral("gone.jpg")) + QStringLiteral(": ")),
             qPrintable(err));

    run.start(program,
              {QStringLiteral("/PrintToPDF"), QStringLiteral("none.kvd"), QStringLiteral("x.pdf")});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY(run.exitCode() != 0);
    const QString missing = QString::fromUtf8(run.readAllStandardError());
    QVERIFY2(missing.contains(m_dir->filePath(QStringLiteral("none.kvd"))), qPrintable(missing));
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
