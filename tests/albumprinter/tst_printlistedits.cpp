// SPDX-License-Identifier: GPL-3.0-or-later
// The print list's edits: drops between rows, moves, and undo and redo of
// every kind of change back to the very same document file.
#include "Doc.h"
#include "DocFile.h"
#include "PrintListModel.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <functional>

using namespace kelvora;

namespace {

using Change = std::function<void(PrintListModel &, Doc &)>;

// Serializes the document into an in-memory buffer through DocFile::Write. A failed write gives an
// empty array, which the undo test rejects before comparing any bytes.
QByteArray DocumentFile(const Doc &doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const DocFileResult written = DocFile::Write(doc, buffer);
    return written ? buffer.data() : QByteArray();
}

// The rows as file names ("a.png"), "-" for a blank.
QStringList Names(const PrintListModel &model)
{
    // section('/', -1) keeps the text after the last slash, so ".../photos/a.png" becomes "a.png".
    QStringList names;
    for (const QString &row : model.rowTexts())
        names.append(row == PrintListModel::BlankRow ? QStringLiteral("-")
                                                     : row.section(QLatin1Char('/'), -1));
    return names;
}

// A string containing "://" is kept as a URL, and anything else becomes a local file URL. The
// caller owns the returned QMimeData and here wraps it in a unique_ptr.
QMimeData *Urls(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

} // namespace

class TestPrintListEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void dropBetweenRows_data();
    void dropBetweenRows();
    void moveByDrag_data();
    void moveByDrag();
    void undoRedoGiveBackTheSameFile_data();
    void undoRedoGiveBackTheSameFile();
    void loadForgetsTheSteps();

private:
    // m_folder ends in '/', so the name is appended directly.
    QString path(const QString &name) const { return m_folder + name; }

    // The temporary directory lives for the whole test run, so the files made in initTestCase stay
    // available to every test function.
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<Doc> m_doc;
    std::unique_ptr<PrintListModel> m_model;
};

void TestPrintListEdits::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.path() + QStringLiteral("/photos/");
    QVERIFY(QDir().mkpath(m_folder));
    // The files are created empty. notes.txt is the non-picture that the drop filter must skip.
    for (const char *name : {"a.png", "b.png", "c.png", "d.png", "x.jpg", "y.jpg", "notes.txt"}) {
        QFile file(path(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestPrintListEdits::init()
{
    // The model is destroyed before the Doc it points to is replaced, so it never holds a pointer
    // to a deleted document.
    m_model.reset();
    m_doc = std::make_unique<Doc>();
    m_model = std::make_unique<PrintListModel>(m_doc.get());
    // As an opened document: no steps to undo, nothing modified.
    QVERIFY(m_model->load([this](Doc &doc) {
        // Every test starts from the four rows a, b, c and d, all in m_folder.
        for (const char *name : {"a.png", "b.png", "c.png", "d.png"})
            doc.Add(QLatin1String(name), m_folder);
        return true;
    }));
}

void TestPrintListEdits::dropBetweenRows_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("expected");

    // Row 1 means "before the second row", so both pictures go in between a and b.
    QTest::newRow("two pictures before the second row")
        << QStringList{"x.jpg", "y.jpg"} << 1
        << QStringList{"a.png", "x.jpg", "y.jpg", "b.png", "c.png", "d.png"};
    QTest::newRow("at the top") << QStringList{"y.jpg"} << 0
                                << QStringList{"y.jpg", "a.png", "b.png", "c.png", "d.png"};
    // A row of -1 appends after the last row.
    QTest::newRow("no row is the end")
        << QStringList{"x.jpg"} << -1 << QStringList{"a.png", "b.png", "c.png", "d.png", "x.jpg"};
    QTest::newRow("only pictures, in the order delivered")
        << QStringList{"y.jpg", "notes.txt", "x.jpg"} << 2
        << QStringList{"a.png", "b.png", "y.jpg", "x.jpg", "c.png", "d.png"};
    // A remote URL and a folder path are both rejected, so the four rows stay as they were.
    QTest::newRow("remote and folder refused") << QStringList{"https://example.org/x.jpg", "."} << 1
                                               << QStringList{"a.png", "b.png", "c.png", "d.png"};
}

void TestPrintListEdits::dropBetweenRows()
{
    QFETCH(QStringList, dropped);
    QFETCH(int, row);
    QFETCH(QStringList, expected);
    QStringList paths;
    for (const QString &name : dropped)
        paths.append(name.contains(QLatin1String("://")) ? name : path(name));
    std::unique_ptr<QMimeData> data(Urls(paths));
    const bool taken = m_model->dropMimeData(data.get(), Qt::CopyAction, row, 0, {});
    // Only a refused drop leaves exactly the 4 starting rows, so the expected size tells whether
    // the drop should report that it was taken.
    QCOMPARE(taken, expected.size() != 4);
    QCOMPARE(Names(*m_model), expected);
    QCOMPARE(m_doc->Count(), expected.size());
    if (taken) {
        // The item's folder is the path before the name, as for any drop.
        const int at = row < 0 ? 4 : row;
        // Doc::Item counts from 1. For row 1, Item(2) is x.jpg; for row -1, at becomes 4 and
        // Item(5) is the appended x.jpg.
        QCOMPARE(m_doc->Item(at + 1)->FilePath(), m_folder);
    }
}

void TestPrintListEdits::moveByDrag_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("before");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("first to the end")
        << QList<int>{0} << 4 << QStringList{"b.png", "c.png", "d.png", "a.png"};
    QTest::newRow("last to the top")
        << QList<int>{3} << 0 << QStringList{"d.png", "a.png", "b.png", "c.png"};
    // Rows 0 and 2 move before the end together and keep their relative order, which gives b, d,
    // a, c.
    QTest::newRow("two apart, kept in order")
        << QList<int>{0, 2} << 4 << QStringList{"b.png", "d.png", "a.png", "c.png"};
    // Dropping row 1 before row 2 puts it back where it was, so the file bytes do not change.
    QTest::newRow("onto its own place")
        << QList<int>{1} << 2 << QStringList{"a.png", "b.png", "c.png", "d.png"};
}

void TestPrintListEdits::moveByDrag()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, before);
    QFETCH(QStringList, expected);
    // This snapshot is the byte-for-byte target for the single undo below.
    const QByteArray start = DocumentFile(*m_doc);
    const QModelIndexList indexes = [&] {
        QModelIndexList list;
        for (int row : rows)
            list.append(m_model->index(row));
        return list;
    }();
    std::unique_ptr<QMimeData> data(m_model->mimeData(indexes));
    // The rows' own kind of drag only moves.
    QVERIFY(!m_model->canDropMimeData(data.get(), Qt::CopyAction, before, 0, {}));
    m_model->dropMimeData(data.get(), Qt::MoveAction, before, 0, {});
    QCOMPARE(Names(*m_model), expected);
    // Being modified must follow whether the file content changed. A move onto its own place
    // therefore leaves the model unmodified.
    QCOMPARE(m_model->isModified(), DocumentFile(*m_doc) != start);
    // One undo must restore the starting bytes, including for the move that changed nothing.
    m_model->undoStack()->undo();
    QCOMPARE(DocumentFile(*m_doc), start);
}

void TestPrintListEdits::undoRedoGiveBackTheSameFile_data()
{
    // Each row applies an edit through the model, and steps is how many undo entries that edit
    // must leave.
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("steps");

    QTest::newRow("add") << Change([this](PrintListModel &m, Doc &) {
        m.appendFromFolder(m_folder, "x.jpg");
    }) << 1;
    // Inserting three names at once counts as one undo step.
    QTest::newRow("add all") << Change([this](PrintListModel &m, Doc &) {
        m.insertFromFolder(-1, m_folder, {"x.jpg", "y.jpg", "a.png"});
    }) << 1;
    QTest::newRow("drop") << Change([this](PrintListModel &m, Doc &) {
        std::unique_ptr<QMimeData> data(Urls({path("y.jpg")}));
        m.dropMimeData(data.get(), Qt::CopyAction, 2, 0, {});
    }) << 1;
    QTest::newRow("remove rows") << Change([](PrintListModel &m, Doc &) {
        m.remove(QList<int>{0, 2});
    }) << 1;
    QTest::newRow("remove all") << Change([](PrintListModel &m, Doc &) { m.removeAll(); }) << 1;
    // Each call is its own undo step, so two calls give 2.
    QTest::newRow("up and down") << Change([](PrintListModel &m, Doc &) {
        m.moveUp(2);
        m.moveDown(0);
    }) << 2;
    QTest::newRow("blanks") << Change([](PrintListModel &m, Doc &) {
        // appendBlank and insertBlank each add one step.
        m.appendBlank();
        m.insertBlank(1);
    }) << 2;
    QTest::newRow("item setting") << Change([](PrintListModel &m, Doc &) {
        // The callback receives the document and the 1-based position of row 1, and must return
        // true for the edit to take.
        m.editItem(1, [](Doc &doc, int position) {
            PhotoItem *item = doc.Item(position);
            item->setAsDefault(false);
            item->setRotate(ItemRotation::FromStored(90));
            return true;
        });
    }) << 1;
    QTest::newRow("set all as default")
        << Change([](PrintListModel &m, Doc &) { m.applyDefaultsToAll(); }) << 1;
    QTest::newRow("layout") << Change([](PrintListModel &m, Doc &) {
        m.changeDocument("Layout", [](Doc &doc) {
            doc.DefaultPhoto().setRotate(ItemRotation::FromStored(270));
            doc.Header().setCaption(QStringLiteral("Summer"));
            // A fraction a float cannot hold exactly.
            doc.Footer().setSpacing(0.37f);
            doc.ApplyToAll(false);
            return true;
        });
    }) << 1;
    // A removed item comes back as it was, after the layout around it came
    // and went.
    QTest::newRow("remove, then layout") << Change([](PrintListModel &m, Doc &) {
        m.remove(1);
        m.changeDocument("Layout", [](Doc &doc) {
            doc.DefaultPhoto().setRotate(ItemRotation::FromStored(90));
            doc.ApplyToAll(true);
            return true;
        });
    }) << 2;
}

void TestPrintListEdits::undoRedoGiveBackTheSameFile()
{
    QFETCH(Change, change);
    QFETCH(int, steps);
    // An item of its own look, so a change to all items shows.
    m_doc->Item(4)->setAsDefault(false);
    // Item(4) is d.png, the last row, because positions count from 1.
    m_doc->Item(4)->setRotate(ItemRotation::FromStored(90));
    const QByteArray before = DocumentFile(*m_doc);
    QVERIFY(!before.isEmpty());

    change(*m_model, *m_doc);
    const QByteArray after = DocumentFile(*m_doc);
    // Each change must alter the file, or a round trip through undo would prove nothing.
    QVERIFY(after != before);
    QVERIFY(m_model->isModified());
    // The undo stack holds exactly the number of steps the row declares.
    QCOMPARE(m_model->undoStack()->count(), steps);

    for (int i = 0; i < steps; ++i)
        m_model->undoStack()->undo();
    QCOMPARE(DocumentFile(*m_doc), before);
    // After undo the model's rows must still match the document's item count.
    QCOMPARE(m_model->rowCount(), m_doc->Count());
    // Undoing back to the loaded state clears the modified flag.
    QVERIFY(!m_model->isModified());

    for (int i = 0; i < steps; ++i)
        m_model->undoStack()->redo();
    // Redoing every step must reproduce the changed file exactly, float spacing included.
    QCOMPARE(DocumentFile(*m_doc), after);
    QVERIFY(m_model->isModified());
}

void TestPrintListEdits::loadForgetsTheSteps()
{
    // removeAll leaves an undo step, so the check after load shows that load discarded the undo
    // history.
    m_model->removeAll();
    QVERIFY(m_model->undoStack()->canUndo());
    const bool loaded = m_model->load([](Doc &doc) {
        doc.Add(QStringLiteral("x.jpg"), QStringLiteral("/tmp/"));
        return true;
    });
    QVERIFY(loaded);
    QVERIFY(!m_model->undoStack()->canUndo());
    QVERIFY(!m_model->isModified());
    // The reloaded document holds only x.jpg.
    QCOMPARE(m_model->rowCount(), 1);
}

QTEST_MAIN(TestPrintListEdits)
#include "tst_printlistedits.moc"
