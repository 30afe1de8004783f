// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileEntry.h"
#include "FileListView.h"
#include "lvFile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>

using namespace kelvora;

namespace {

// Writes `bytes` copies of 'x' to a new file at path. A failed open records a test failure, with
// the path as its message, and returns from this helper without writing.
void makeFile(const QString &path, qint64 bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(QByteArray(bytes, 'x'));
}

// Calls List for each index from 0 to ListCount() minus one, so that a test can compare the whole
// display order in one step.
QStringList listed(const lvFile &list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names.append(list.List(i));
    return names;
}

// Waits for the listing the last Path, Pattern or Refresh started.
bool finished(const lvFile &list)
{
    // Polls the event loop until isListing turns false, giving up after 10 seconds. A false result
    // means the listing did not end in time, and the caller's QVERIFY then fails.
    return QTest::qWaitFor([&list] { return !list.isListing(); }, 10000);
}

// Reads the display text of one cell through the inner view's model, so the texts are checked as
// the view shows them.
QString cell(const lvFile &list, int row, int column)
{
    const QAbstractItemModel *model = list.innerList()->model();
    return model->data(model->index(row, column)).toString();
}

// A folder of `count` empty files named prefix + a number, made in a shuffled
// order so that neither their names nor their making order is the listing's.
QStringList makeFolder(const QString &folder, const QString &prefix, int count)
{
    // The fixed seed 7 gives the same shuffle on every run, so a failure can be reproduced. On a
    // failed open the function returns an empty list, which callers catch by comparing its size
    // with count.
    QList<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    QStringList names;
    // With prefix f, number 12 gives f12.jpg holding 12 bytes, and 49 gives f49.jpg, also 12
    // bytes, since 49 % 37 is 12.
    for (int n : std::as_const(numbers)) {
        names.append(prefix + QString::number(n) + QStringLiteral(".jpg"));
        QFile f(folder + QLatin1Char('/') + names.last());
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // Sizes repeat, so the size column has ties to keep in order.
        f.write(QByteArray(n % 37, 'x'));
    }
    return names;
}

// Whether the rows are in the list's sort order, as far as they go.
bool inSortOrder(const lvFile &list)
{
    // Only neighbouring rows of column 0 are compared, which is enough to prove the order of the
    // whole model.
    const QAbstractItemModel *model = list.innerList()->model();
    const int column = list.sortColumn();
    for (int row = 1; row < model->rowCount(); ++row) {
        const QString a = model->data(model->index(row - 1, 0)).toString();
        const QString b = model->data(model->index(row, 0)).toString();
        bool before = true;
        if (column == FileEntry::Size) {
            // For the size column the bytes are read from disk through Path() plus the name. Equal
            // sizes pass in either order, since ties may fall either way.
            const qint64 x = QFileInfo(list.Path() + a).size(),
                         y = QFileInfo(list.Path() + b).size();
            before = list.sortOrder() == Qt::AscendingOrder ? x <= y : x >= y;
        } else {
            // Names here differ only in their number.
            const int x = a.mid(1).chopped(4).toInt(), y = b.mid(1).chopped(4).toInt();
            // For example "f10.jpg" without its first letter and its four-character extension
            // leaves 10, so f9.jpg must precede f10.jpg when ascending. The comparison is strict
            // because each number occurs once.
            before = list.sortOrder() == Qt::AscendingOrder ? x < y : x > y;
        }
        if (!before)
            return false;
    }
    // An empty or one-row model passes, so a check made before the first batch never fails.
    return true;
}

} // namespace

// Each slot is one test on an lvFile widget, and a slot with a _data companion runs once per row
// of that table. Most tests read the shared folder m_dir, which initTestCase fills.
class TestLvFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Several tests rely on this folder's exact contents: five files plus the folder sub.jpg.
        QVERIFY(m_dir.isValid());
        // Sizes chosen so that their texts sort differently from their values.
        makeFile(m_dir.filePath(QStringLiteral("beta.jpg")), 9 * 1024);
        makeFile(m_dir.filePath(QStringLiteral("Alpha.png")), 10 * 1024);
        makeFile(m_dir.filePath(QStringLiteral("gamma.jpg")), 1025);
        makeFile(m_dir.filePath(QStringLiteral("delta.txt")), 0);
        makeFile(m_dir.filePath(QStringLiteral("README")), 100);
        // sub.jpg has a name that *.jpg and *.* would match, so it shows that folders stay out of
        // the listing: pathRule expects 5 rows, not 6.
        QDir(m_dir.path()).mkdir(QStringLiteral("sub.jpg"));
    }

    void startsInCurrentFolder()
    {
        lvFile list;
        // The path ends in a slash here, as it does in pathRule, where input with or without one
        // gives the same result.
        QCOMPARE(list.Path(), QDir::currentPath() + QLatin1Char('/'));
        QCOMPARE(list.Pattern(), QStringLiteral("*.*"));
        QVERIFY(!list.Hidden());
        QVERIFY(list.ReadOnly());
        QVERIFY(!list.System());
        // -1 means no file is chosen; FileName is then empty, as selectionMembers checks.
        QCOMPARE(list.ListIndex(), -1);
    }

    void columns()
    {
        lvFile list;
        const QAbstractItemModel *model = list.innerList()->model();
        QStringList captions;
        for (int c = 0; c < model->columnCount(); ++c)
            captions.append(model->headerData(c, Qt::Horizontal).toString());
        // Captions come from the model header in column order. The column numbers the sort tests
        // use, 1 for size and 4 for time, follow this order.
        QCOMPARE(captions, (QStringList{"Name", "Size", "Type", "Attribution", "Written Time"}));
        // Each column starts one logical inch wide, since logicalDpiX gives the widget's dots per
        // inch.
        for (int c = 0; c < model->columnCount(); ++c)
            QCOMPARE(list.innerList()->header()->sectionSize(c), list.logicalDpiX());
    }

    void pathRule_data()
    {
        QTest::addColumn<bool>("slash");
        QTest::newRow("without trailing slash") << false;
        QTest::newRow("with trailing slash") << true;
    }
    // Setting the path emits pathChanged once and no clicked signal. It lists 5 entries: the four
    // files with extensions and README, because the default *.* also takes a name without a dot.
    void pathRule()
    {
        QFETCH(bool, slash);
        lvFile list;
        QSignalSpy pathChange(&list, &lvFile::pathChanged);
        QSignalSpy click(&list, &lvFile::clicked);
        list.setPath(m_dir.path() + (slash ? QStringLiteral("/") : QString()));
        QVERIFY(finished(list));
        QCOMPARE(pathChange.count(), 1);
        QCOMPARE(click.count(), 0);
        // Both inputs end with a single trailing slash.
        QCOMPARE(list.Path(), m_dir.path() + QLatin1Char('/'));
        QCOMPARE(list.ListCount(), 5);
    }

    void missingFolderListsNothing()
    {
        lvFile list;
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        // The spy is made after the first listing, so it counts only the change to the missing
        // folder.
        QSignalSpy pathChange(&list, &lvFile::pathChanged);
        list.setPath(m_dir.filePath(QStringLiteral("no such folder")));
        QVERIFY(finished(list));
        // pathChanged is still raised for a folder that does not exist, and the list ends empty
        // with nothing chosen.
        QCOMPARE(pathChange.count(), 1);
        QCOMPARE(list.ListCount(), 0);
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.FileName(), QString());
    }

    void patternChange()
    {
        lvFile list;
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        QSignalSpy patternChange(&list, &lvFile::patternChanged);
        QSignalSpy pathChange(&list, &lvFile::pathChanged);
        // The .JPG part matches the lowercase .jpg files, so matching ignores case, and the folder
        // sub.jpg stays out.
        list.setPattern(QStringLiteral("*.JPG;;*.png"));
        QVERIFY(finished(list));
        QCOMPARE(patternChange.count(), 1);
        // A new pattern relists the same folder without raising pathChanged.
        QCOMPARE(pathChange.count(), 0);
        QCOMPARE(listed(list), (QStringList{"beta.jpg", "gamma.jpg"}));
        // An empty pattern matches nothing rather than everything.
        list.setPattern(QString());
        QVERIFY(finished(list));
        QCOMPARE(list.ListCount(), 0);
    }

    void attributeSettingsWaitForRefresh()
    {
        QTemporaryDir dir;
        makeFile(dir.filePath(QStringLiteral(".hidden.jpg")), 1);
        makeFile(dir.filePath(QStringLiteral("shown.jpg")), 1);
        lvFile list;
        list.setPath(dir.path());
        QVERIFY(finished(list));
        // .hidden.jpg is left out while the hidden setting is off.
        QCOMPARE(listed(list), QStringList{"shown.jpg"});
        list.setHiddenAttribute(true);
        // The setting does not relist on its own, so the count stays 1 until Refresh.
        QCOMPARE(list.ListCount(), 1);
        list.Refresh();
        QVERIFY(finished(list));
        QCOMPARE(listed(list), (QStringList{".hidden.jpg", "shown.jpg"}));
    }

    void selectionMembers()
    {
        lvFile list;
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        // Names sort ignoring case, so Alpha.png is row 0 and README row 4.
        QCOMPARE(listed(list),
                 (QStringList{"Alpha.png", "beta.jpg", "delta.txt", "gamma.jpg", "README"}));
        QSignalSpy click(&list, &lvFile::clicked);

        // Choosing a row from code emits clicked, as a mouse click would.
        list.setListIndex(2);
        QCOMPARE(click.count(), 1);
        QCOMPARE(list.ListIndex(), 2);
        QCOMPARE(list.FileName(), QStringLiteral("delta.txt"));

        // -1 clears the choice and also emits clicked.
        list.setListIndex(-1);
        QCOMPARE(click.count(), 2);
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.FileName(), QString());

        // setListIndex accepts -1 to ListCount()-1 and List accepts 0 to ListCount()-1. Anything
        // outside throws std::out_of_range, and the count check below shows that a throwing call
        // emits no clicked signal.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.setListIndex(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.setListIndex(-2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.List(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.List(-1));
        QCOMPARE(click.count(), 2);

        // A refresh drops the selection without a clicked signal.
        list.setListIndex(1);
        // Clearing the spy here counts only what the refresh does.
        click.clear();
        list.Refresh();
        QVERIFY(finished(list));
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.FileName(), QString());
        QCOMPARE(click.count(), 0);
    }

    void columnTexts()
    {
        lvFile list;
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        QHash<QString, QStringList> rows;
        for (int r = 0; r < list.ListCount(); ++r)
            rows.insert(cell(list, r, 0), {cell(list, r, 1), cell(list, r, 2), cell(list, r, 3)});
        // Sizes show in whole KB rounded up: 1025 bytes is just over 1 KB, so gamma.jpg shows 2KB,
        // and README's 100 bytes show as 1KB.
        QCOMPARE(rows.value("gamma.jpg"), (QStringList{"2KB", "JPEG image", "N"}));
        // Only the empty file shows 0KB.
        QCOMPARE(rows.value("delta.txt").at(0), QStringLiteral("0KB"));
        // A name without an extension gets an empty type text.
        QCOMPARE(rows.value("README"), (QStringList{"1KB", "", "N"}));
    }

    void sortingToggleRule()
    {
        lvFile list;
        // The header clicks below need a shown, exposed window, since they hit real widget
        // geometry.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        // Choosing README lets the test check that the choice follows the file through each
        // re-sort.
        list.setListIndex(list.ListCount() - 1); // README
        QHeaderView *header = list.innerList()->header();
        auto clickHeader = [header](int column) {
            // Clicks the middle of a section, its viewport position plus half its width, so the
            // hit lands on the intended column whatever the widths are.
            const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(x, header->height() / 2));
        };

        clickHeader(1); // Size: 0KB 1KB 2KB 9KB 10KB, ascending by bytes
        QCOMPARE(listed(list),
                 (QStringList{"delta.txt", "README", "gamma.jpg", "beta.jpg", "Alpha.png"}));
        QCOMPARE(list.FileName(), QStringLiteral("README")); // the selection follows its file
        // README is second by size, so ListIndex moves from 4 to 1.
        QCOMPARE(list.ListIndex(), 1);

        // A second click on the same column turns the order descending.
        clickHeader(1);
        QCOMPARE(listed(list),
                 (QStringList{"Alpha.png", "beta.jpg", "gamma.jpg", "README", "delta.txt"}));
        QCOMPARE(list.sortOrder(), Qt::DescendingOrder);

        clickHeader(0); // a new column keeps the order last used
        QCOMPARE(list.sortColumn(), 0);
        // This is the case-ignoring name order, reversed.
        QCOMPARE(listed(list),
                 (QStringList{"README", "gamma.jpg", "delta.txt", "beta.jpg", "Alpha.png"}));
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

        // A refresh keeps the sort.
        list.Refresh();
        QVERIFY(finished(list));
        // README still leads, as in the descending name order before the refresh.
        QCOMPARE(list.List(0), QStringLiteral("README"));
    }

    void sortsByValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("names"); // in the order the files are made
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QList<QDateTime>>("times");
        QTest::addColumn<QStringList>("ascending");

        // Where a column is not under test, all files share one time or a one-byte size, so only
        // the tested column decides the order.
        const QDateTime t(QDate(2023, 9, 5), QTime(10, 0));
        const QList<QDateTime> sameTime(6, t);
        const QList<qint64> sameSize(6, 1);
        // Numbers in names compare by value, so 2 comes before 10, and case is ignored. Img
        // 02b.jpg falls after img 2.jpg and before IMG 9.JPG.
        QTest::newRow("names, numbers by value and case aside")
            << 0 << QStringList{"IMG 10.jpg",  "img 2.jpg", "IMG 1.jpg",
                                "Img 02b.jpg", "a.jpg",     "IMG 9.JPG"}
            << sameSize << sameTime << QStringList{"a.jpg",       "IMG 1.jpg", "img 2.jpg",
                                                   "Img 02b.jpg", "IMG 9.JPG", "IMG 10.jpg"};
        // Ascending by bytes gives f 1025, e 2048, b 9216, a 10240, d 281600 and c 1090560. As
        // plain text their labels 2KB, 2KB, 9KB, 10KB, 275KB and 1065KB would put c and a ahead of
        // f and e.
        QTest::newRow("sizes by bytes, not by their texts")
            << 1 << QStringList{"a", "b", "c", "d", "e", "f"}
            << QList<qint64>{10 * 1024, 9 * 1024, 1024 * 1065, 275 * 1024, 2048, 1025} << sameTime
            << QStringList{"f", "e", "b", "a", "d", "c"};
        // c is a year back plus three months, nine months before t, so it is earliest. Then come
        // f, 40 days back, e, an hour back, a at t, d a minute later, and b 26 days later.
        QTest::newRow("times by time, not by their texts")
            << 4 << QStringList{"a", "b", "c", "d", "e", "f"} << sameSize
            << QList<QDateTime>{t,
                                t.addDays(26),
                                t.addYears(-1).addMonths(3),
                                t.addSecs(60),
                                t.addSecs(-3600),
                                t.addDays(-40)}
            << QStringList{"c", "f", "e", "a", "d", "b"};
    }
    void sortsByValue()
    {
        QFETCH(int, column);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QList<QDateTime>, times);
        QFETCH(QStringList, ascending);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Each file is written first and then reopened to set its modification time, so that the
        // write does not change the time afterwards.
        for (qsizetype i = 0; i < names.size(); ++i) {
            makeFile(dir.filePath(names.at(i)), sizes.at(i));
            QFile file(dir.filePath(names.at(i)));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(times.at(i), QFileDevice::FileModificationTime));
        }
        lvFile list;
        list.setPath(dir.path());
        QVERIFY(finished(list));
        // A click on the column already sorted would turn it descending, so the click is made only
        // for another column, which keeps ascending.
        if (column != list.sortColumn())
            list.sortByColumnClick(column); // keeps the ascending order
        QCOMPARE(list.sortOrder(), Qt::AscendingOrder);
        QCOMPARE(listed(list), ascending);
        // A second click on the same column reverses the order. No column here has ties, so the
        // result is exactly the ascending list backwards.
        list.sortByColumnClick(column);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(listed(list), descending);
    }

    void mouseClickAndDoubleClick()
    {
        lvFile list;
        // A 300-pixel-high view leaves free space below the five rows. The empty point relies on
        // that space, and the QVERIFY below confirms it.
        list.resize(600, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        FileListView *view = list.innerList();
        QWidget *viewport = view->viewport();
        const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
        const QPoint empty(20, viewport->height() - 5);
        QVERIFY(!view->indexAt(empty).isValid());

        QSignalSpy click(&list, &lvFile::clicked);
        QSignalSpy dblClick(&list, &lvFile::doubleClicked);
        QSignalSpy mouseDown(&list, &lvFile::mouseDown);

        // Nothing selected: a double click on free space raises nothing.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
        QCOMPARE(dblClick.count(), 0);
        QCOMPARE(click.count(), 0);

        // A single left click on row 1 chooses it and emits clicked once.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
        QCOMPARE(click.count(), 1);
        QCOMPARE(list.ListIndex(), 1);

        // The right button reports its press but leaves the selection alone.
        mouseDown.clear();
        const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
        QTest::mousePress(viewport, Qt::RightButton, {}, first);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, first);
        // mouseDown fires once for the press. Argument 0 is the button, and arguments 2 and 3 are
        // the position in lvFile's own coordinates, hence the mapping from the viewport.
        QCOMPARE(mouseDown.count(), 1);
        QCOMPARE(mouseDown.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
        const QPoint inControl = viewport->mapTo(&list, first);
        QCOMPARE(mouseDown.first().at(2).toInt(), inControl.x());
        QCOMPARE(mouseDown.first().at(3).toInt(), inControl.y());
        QCOMPARE(list.ListIndex(), 1);
        QCOMPARE(click.count(), 1);

        // A double click on the chosen row emits doubleClicked, and row 1 stays chosen.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, second);
        QCOMPARE(dblClick.count(), 1);
        QCOMPARE(list.FileName(), list.List(1));
    }

    void keyboardChoiceRaisesClick()
    {
        lvFile list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        list.setListIndex(0);
        QSignalSpy click(&list, &lvFile::clicked);
        QSignalSpy keyDown(&list, &lvFile::keyDown);
        // The down arrow moves the choice from row 0 to row 1 and emits clicked, as a mouse choice
        // would. keyDown reports the key once, with its Qt key code as the first argument.
        QTest::keyClick(list.innerList(), Qt::Key_Down);
        QCOMPARE(list.ListIndex(), 1);
        QCOMPARE(click.count(), 1);
        QCOMPARE(keyDown.count(), 1);
        QCOMPARE(keyDown.first().at(0).toInt(), int(Qt::Key_Down));
    }

    void keyPressHandlerCanSwallow()
    {
        lvFile list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        list.setListIndex(0);
        QList<int> seen;
        // keyPress passes the character by reference. A handler that sets it to 0 swallows it, so
        // the view's type-ahead never sees the key.
        connect(&list, &lvFile::keyPress, &list, [&seen](int &character) {
            seen.append(character);
            character = 0;
        });
        QTest::keyClick(list.innerList(), Qt::Key_G, {}); // would jump to gamma.jpg
        // The handler receives the character 'g', lowercase since no Shift is held, rather than
        // the key code Qt::Key_G.
        QCOMPARE(seen, QList<int>{'g'});
        QCOMPARE(list.ListIndex(), 0);
    }

    void extendedSelectionAndDrag_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::newRow("off, as the viewer uses it") << false;
        QTest::newRow("on") << true;
    }

    void extendedSelectionAndDrag()
    {
        QFETCH(bool, extended);
        lvFile list;
        list.setExtendedSelection(extended);
        // Both settings follow the test row, so the off row checks that dragging stays disabled.
        list.setFileDragEnabled(extended);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setPath(m_dir.path());
        QVERIFY(finished(list));
        FileListView *view = list.innerList();
        auto click = [view](int row, Qt::KeyboardModifiers modifiers) {
            const QRect rect = view->visualRect(view->model()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
        };
        // A plain click on row 3, then a Ctrl click on row 1.
        click(3, {});
        click(1, Qt::ControlModifier);
        // Without extended selection Ctrl still chooses the one file.
        QCOMPARE(list.SelectedIndexes(), extended ? QList<int>({1, 3}) : QList<int>{1});
        QCOMPARE(list.ListIndex(), 1);
        QCOMPARE(view->dragEnabled(), extended);

        // A drag carries the selected files, in display order, as local URLs.
        QModelIndexList indexes = view->selectionModel()->selectedIndexes();
        // mimeData returns a new object the caller owns, so the unique_ptr deletes it.
        std::unique_ptr<QMimeData> data(view->model()->mimeData(indexes));
        QList<QUrl> expected;
        // In the off row only row 1 is selected, so only its URL is expected.
        for (int row : list.SelectedIndexes())
            expected.append(QUrl::fromLocalFile(list.Path() + list.List(row)));
        QCOMPARE(data->urls(), expected);
    }

    // A big folder arrives in batches, every batch merged into its sorted
    // place, whatever the sort column, also when the column changes midway.
    void listsInSortedBatches_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<bool>("clickWhileListing");
        QTest::newRow("by name") << 0 << Qt::AscendingOrder << false;
        QTest::newRow("by name, descending") << 0 << Qt::DescendingOrder << false;
        QTest::newRow("by size") << 1 << Qt::AscendingOrder << false;
        QTest::newRow("by name, reversed while listing") << 0 << Qt::DescendingOrder << true;
        QTest::newRow("by size, chosen while listing") << 1 << Qt::AscendingOrder << true;
    }
    void listsInSortedBatches()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(bool, clickWhileListing);
        QTemporaryDir dir;
        // 3000 files whose sizes take only 37 values, so the size sort has many ties.
        const QStringList names = makeFolder(dir.path(), QStringLiteral("f"), 3000);
        QCOMPARE(names.size(), 3000);
        lvFile list;
        // The empty folder is listed first, so the sort can be set by clicks before any row
        // exists. The batch size set afterwards applies to the next listing.
        list.setPath(m_empty.path());
        QVERIFY(finished(list));
        if (!clickWhileListing) {
            // Clicking a new column keeps ascending, so a second click is needed only for
            // descending.
            list.sortByColumnClick(column);
            if (list.sortOrder() != order)
                list.sortByColumnClick(column);
        }
        list.setListingBatchSize(100);
        int batches = 0;
        bool sortedThroughout = true;
        const auto check = [&] {
            sortedThroughout = sortedThroughout && inSortOrder(list);
        };
        QAbstractItemModel *model = list.innerList()->model();
        // This counter is connected before the handler below, and Qt calls slots in connection
        // order, so that handler sees the third batch already counted.
        connect(model, &QAbstractItemModel::rowsInserted, &list, [&] { ++batches; });
        // Each layout change, including the re-sort after a click mid-listing, must leave the rows
        // sorted.
        connect(model, &QAbstractItemModel::layoutChanged, &list, check);
        bool clicked = false;
        connect(model, &QAbstractItemModel::rowsInserted, &list, [&] {
            // The clicks happen once, after the third batch, so that rows from before and after
            // the change must both end in order.
            if (clickWhileListing && !clicked && batches == 3) {
                clicked = true;
                list.sortByColumnClick(column);
                if (list.sortOrder() != order)
                    list.sortByColumnClick(column);
            }
        });
        list.setPath(dir.path());
        QVERIFY(finished(list));
        // 3000 files at 100 per batch give at least 30 batches. On failure the message shows the
        // actual count.
        QVERIFY2(batches >= 30, qPrintable(QString::number(batches)));
        QCOMPARE(clicked, clickWhileListing);
        QVERIFY(sortedThroughout);
        QCOMPARE(list.ListCount(), names.size());
        QVERIFY(inSortOrder(list));
        // Sorting both copies compares the sets of names apart from the list's order, proving that
        // no file was dropped or doubled.
        QStringList all = listed(list);
        all.sort();
        QStringList expected = names;
        expected.sort();
        QCOMPARE(all, expected);
    }

    // A folder, pattern or refresh while a listing runs drops what is left
    // of it: nothing of the first folder reaches the list.
    void newListingCancelsTheRunning_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("path") << "path";
        QTest::newRow("pattern") << "pattern";
        QTest::newRow("refresh") << "refresh";
    }
    void newListingCancelsTheRunning()
    {
        QFETCH(QString, change);
        QTemporaryDir big;
        QTemporaryDir small;
        // 3000 files at 20 per batch keep the listing running when the change arrives.
        QCOMPARE(makeFolder(big.path(), QStringLiteral("b"), 3000).size(), 3000);
        const QStringList few = makeFolder(small.path(), QStringLiteral("s"), 3);
        lvFile list;
        list.setListingBatchSize(20);
        list.setPath(big.path());
        QSignalSpy rows(list.innerList()->model(), &QAbstractItemModel::rowsInserted);
        // Waits for the first batch, so the change below lands mid-listing.
        QVERIFY(rows.wait(10000));
        QVERIFY(list.isListing());
        // This spy counts finishes from here on. Exactly one is expected, so the cancelled listing
        // raises none.
        QSignalSpy done(&list, &lvFile::listingFinished);
        bool oldActionRan = false;
        // An action registered during the first listing is dropped with it and does not run when
        // the new listing ends.
        list.whenListed(&list, [&oldActionRan] { oldActionRan = true; });
        if (change == "path") {
            list.setPath(small.path());
        } else if (change == "pattern") {
            list.setPattern(QStringLiteral("*.png"));
        } else {
            // Removing a file before the refresh shows that the folder is read anew: 2999 rows and
            // no b0.jpg.
            QVERIFY(QFile::remove(big.filePath(QStringLiteral("b0.jpg"))));
            list.Refresh();
        }
        QVERIFY(finished(list));
        QCOMPARE(done.count(), 1);
        QVERIFY(!oldActionRan);
        if (change == "path") {
            QStringList expected = few;
            expected.sort();
            QCOMPARE(listed(list), expected);
        } else if (change == "pattern") {
            // *.png matches none of the .jpg files.
            QCOMPARE(list.ListCount(), 0);
        } else {
            QCOMPARE(list.ListCount(), 2999);
            QVERIFY(inSortOrder(list));
            QVERIFY(!listed(list).contains(QStringLiteral("b0.jpg")));
        }
    }

    // A list closed while its folder is listed stops the listing thread; no
    // batch on its way reaches the list that is gone.
    void destroyedWhileListing()
    {
        QTemporaryDir dir;
        QCOMPARE(makeFolder(dir.path(), QStringLiteral("f"), 2000).size(), 2000);
        // Held in a unique_ptr so the list can be destroyed at a chosen moment mid-listing.
        auto list = std::make_unique<lvFile>();
        list->setListingBatchSize(20);
        list->setPath(dir.path());
        QSignalSpy rows(list->innerList()->model(), &QAbstractItemModel::rowsInserted);
        QVERIFY(rows.wait(10000));
        QVERIFY(list->isListing());
        // The list is destroyed while listing; the test passes if nothing crashes from here on.
        list.reset();
        // Delivers any batches already posted and runs the event loop, so any batch still on its
        // way is processed now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A file chosen while the list fills stays chosen as rows arrive around it.
    void selectionKeptWhileListing()
    {
        QTemporaryDir dir;
        QCOMPARE(makeFolder(dir.path(), QStringLiteral("f"), 2000).size(), 2000);
        lvFile list;
        list.setListingBatchSize(50);
        list.setPath(dir.path());
        QSignalSpy rows(list.innerList()->model(), &QAbstractItemModel::rowsInserted);
        QVERIFY(rows.wait(10000));
        QVERIFY(list.isListing());
        // Takes the middle of what has arrived so far, so later batches land both before and after
        // it.
        const int row = list.ListCount() / 2;
        const QString name = list.List(row);
        list.setListIndex(row);
        QVERIFY(finished(list));
        QCOMPARE(list.ListCount(), 2000);
        // With all 2000 rows in, the same name is still chosen and ListIndex points to its new
        // row.
        QCOMPARE(list.FileName(), name);
        QCOMPARE(list.List(list.ListIndex()), name);
    }

    // Actions waiting for the list run once it is complete, at once when it
    // is; the end of their context drops them.
    void whenListedWaitsForTheWholeFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(makeFolder(dir.path(), QStringLiteral("f"), 500).size(), 500);
        lvFile list;
        list.setListingBatchSize(10);
        list.setPath(dir.path());
        // setPath starts the listing before it returns, so the actions below wait for it.
        QVERIFY(list.isListing());
        int countSeen = -1;
        // Records the count when the action runs; -1 means it has not run.
        list.whenListed(&list, [&] { countSeen = list.ListCount(); });
        auto gone = std::make_unique<QObject>();
        bool ranForGone = false;
        list.whenListed(gone.get(), [&ranForGone] { ranForGone = true; });
        // Destroying the context object before the listing ends drops its action.
        gone.reset();
        QCOMPARE(countSeen, -1);
        QVERIFY(finished(list));
        // The action ran only with all 500 rows present.
        QCOMPARE(countSeen, 500);
        QVERIFY(!ranForGone);
        bool atOnce = false;
        // With no listing running, whenListed calls the action before returning.
        list.whenListed(&list, [&atOnce] { atOnce = true; });
        QVERIFY(atOnce);
    }

    void propertiesRoundTrip()
    {
        lvFile list;
        // Only settings that differ from their defaults are written, so a new list writes nothing.
        QVERIFY(list.WriteProperties().isEmpty());
        list.setPattern(QStringLiteral("*.jpg"));
        QVERIFY(finished(list));
        list.setSystemAttribute(true);
        list.setBackColor(Qt::yellow);
        const QVariantMap bag = list.WriteProperties();
        // QVariantMap keeps its keys sorted, which fixes this order: the three changed settings
        // and nothing else.
        QCOMPARE(bag.keys(), (QStringList{"BackColor", "Pattern", "System"}));

        lvFile restored;
        // Keys are matched ignoring case, so pattern, SYSTEM and backcolor still set their
        // properties.
        restored.ReadProperties(
            {{"pattern", "*.jpg"}, {"SYSTEM", true}, {"backcolor", QColor(Qt::yellow)}});
        QCOMPARE(restored.Pattern(), QStringLiteral("*.jpg"));
        QVERIFY(restored.System());
        QCOMPARE(restored.BackColor(), QColor(Qt::yellow));
    }

    void screenshot()
    {
        QTemporaryDir dir;
        const char *names[] = {"IMG_0001.JPG", "IMG_0002.JPG", "beach.png", "scan.tif",
                               "notes.txt",    ".thumbs.db",   "README",    "party.gif"};
        // Each file is three times the size of the one before: 2100 bytes for the first, 6300 for
        // the second, and 2100 × 3^7 = 4592700 for party.gif.
        qint64 size = 700;
        for (const char *name : names)
            makeFile(dir.filePath(QString::fromLatin1(name)), size *= 3);
        // scan.tif is made read-only for everyone.
        QFile::setPermissions(dir.filePath(QStringLiteral("scan.tif")),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        lvFile list;
        // Hidden files are on, so .thumbs.db is listed too.
        list.setHiddenAttribute(true);
        list.resize(640, 260);
        list.setPath(dir.path());
        QVERIFY(finished(list));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setListIndex(2);
        const QString out = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
        // Without the environment variable the test only shows the list and saves nothing.
        if (!out.isEmpty())
            QVERIFY(list.grab().save(out + QStringLiteral("/lvfile.png")));
    }

private:
    QTemporaryDir m_dir;
    // Stays empty; listsInSortedBatches lists it first so it can set the sort before any rows
    // exist.
    QTemporaryDir m_empty;
};

// Builds a main that creates the application object and runs the private test slots.
QTEST_MAIN(TestLvFile)
#include "tst_lvfile.moc"
