// SPDX-License-Identifier: GPL-3.0-or-later
// Thumbnails and own-look marks in the print list's rows.
#include "Doc.h"
#include "ItemLabel.h"
#include "PhotoItem.h"
#include "PictureDecoder.h"
#include "PrintListBox.h"
#include "PrintListDelegate.h"
#include "PrintListModel.h"
#include "RowThumbnails.h"
#include "ThumbnailFeed.h"

#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QToolTip>
#include <QtTest>
#include <atomic>
#include <memory>

using namespace kelvora;

namespace {

// A print list as the Album Printer has it.
struct PrintList
{
    // Members are built in declaration order, so doc exists before the model takes its address. In
    // reverse, list is destroyed before the model it shows.
    Doc doc;
    PrintListModel model{&doc};
    PrintListBox list;
    // The returned pointer is kept to reach the placeholder, blank and error pictures and the
    // pending count.
    RowThumbnails *thumbnails;

    PrintList()
    {
        list.setModel(&model);
        thumbnails = AttachRowThumbnails(&list, &model);
        // The fixed size limits how many rows can be in view, which the 3000-row test relies on.
        list.resize(420, 260);
    }
    bool show()
    {
        list.show();
        // Waits until the window is exposed so that painting can ask for thumbnails.
        return QTest::qWaitForWindowExposed(&list);
    }
    QImage decoration(int row) const
    {
        return model.index(row).data(Qt::DecorationRole).value<QImage>();
    }
    // A row counts as arrived once its decoration is no longer the shared placeholder.
    bool arrived(int row) const { return decoration(row) != thumbnails->placeholder(); }
    QList<int> rowsInView() const
    {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            // A row is in view when its rectangle overlaps the viewport, even partly.
            if (list.visualRect(model.index(row)).intersects(list.viewport()->rect()))
                rows.append(row);
        }
        return rows;
    }
};

QColor Middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Colours survive JPEG and scaling only roughly: compare the main channel.
bool Near(const QColor &seen, const QColor &expected)
{
    // Requires an opaque pixel, so a transparent side margin never matches a colour.
    return std::abs(seen.red() - expected.red()) < 40 &&
           std::abs(seen.green() - expected.green()) < 40 &&
           std::abs(seen.blue() - expected.blue()) < 40 && seen.alpha() == 255;
}

// A decode that reads the row number from the file's name and paints it
// into the colour, so each thumbnail can be traced to the file it is for.
QColor ColourFor(int number)
{
    // Red is number % 256 and green is (number / 256) * 16, so numbers below 4096 all differ. For
    // example, 2999 gives (183, 176, 90) and 5 gives (5, 0, 90).
    return QColor(number % 256, number / 256 * 16, 90);
}

} // namespace

class TestPrintListThumbnails : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eachKindOfRow_data();
    void eachKindOfRow();
    void onlyRowsInViewAreDecoded();
    void changedFileGetsANewThumbnail();
    void ownLookMark_data();
    void ownLookMark();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPrintListThumbnails::init()
{
    // Each test function gets a fresh directory, and replacing the pointer deletes the previous
    // one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPrintListThumbnails::eachKindOfRow_data()
{
    QTest::addColumn<QString>("name");   // empty: a blank cell
    QTest::addColumn<QImage>("picture"); // null: bytes are written instead
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QColor>("expected"); // invalid: the error picture

    auto solid = [](int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    QTest::newRow("png") << "red.png" << solid(60, 40, Qt::red) << QByteArray() << QColor(Qt::red);
    QTest::newRow("jpeg") << "blue.jpg" << solid(300, 200, Qt::blue) << QByteArray()
                          << QColor(Qt::blue);
    // A 20x90 picture is taller than wide, which the side-margin check relies on.
    QTest::newRow("upright") << "tall.png" << solid(20, 90, Qt::green) << QByteArray()
                             << QColor(Qt::green);
    QTest::newRow("damaged") << "broken.jpg" << QImage() << QByteArray("not a picture at all")
                             << QColor();
    // Neither a picture nor bytes are given, so no file is written and the row points at a missing
    // file.
    QTest::newRow("missing") << "gone.png" << QImage() << QByteArray() << QColor();
    QTest::newRow("blank") << QString() << QImage() << QByteArray() << QColor();
}

void TestPrintListThumbnails::eachKindOfRow()
{
    QFETCH(QString, name);
    QFETCH(QImage, picture);
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, expected);

    PrintList print;
    if (name.isEmpty()) {
        print.model.appendBlank();
    } else {
        if (!picture.isNull()) {
            QVERIFY(picture.save(m_dir->filePath(name)));
        } else if (!bytes.isEmpty()) {
            QFile file(m_dir->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        print.model.appendFromFolder(m_dir->path(), name);
    }
    QVERIFY(print.show());

    if (name.isEmpty()) {
        // A blank row shows the blank-cell picture directly and queues no decode.
        QCOMPARE(print.decoration(0), print.thumbnails->blankCell());
        QCOMPARE(print.thumbnails->pendingCount(), 0);
        return;
    }
    // The row text stays the path; the picture comes beside it.
    QCOMPARE(print.model.index(0).data().toString(), m_dir->filePath(name));
    QTRY_VERIFY_WITH_TIMEOUT(print.arrived(0), 10000);
    const QImage thumbnail = print.decoration(0);
    // The result is sized like the placeholder whether it is a picture or the error picture.
    QCOMPARE(thumbnail.size(), print.thumbnails->placeholder().size());
    if (!expected.isValid()) {
        QCOMPARE(thumbnail, print.thumbnails->errorPicture());
        return;
    }
    QVERIFY2(Near(Middle(thumbnail), expected), qPrintable(Middle(thumbnail).name()));
    // Fitted with its proportions: an upright picture leaves the sides empty.
    const bool upright = picture.height() > picture.width();
    // The left-edge pixel at mid-height is transparent only when the picture is upright. Wider
    // pictures such as 60x40 or 300x200 reach the edges.
    QCOMPARE(thumbnail.pixelColor(0, thumbnail.height() / 2).alpha() == 0, upright);
}

void TestPrintListThumbnails::onlyRowsInViewAreDecoded()
{
    PrintList print;
    // The counter is shared by every copy of the callback and read here, and it is atomic because
    // the bounds below allow decodes on several threads.
    auto decodes = std::make_shared<std::atomic<int>>(0);
    print.thumbnails->setDecode([decodes](const QString &path, QSize size) {
        ++*decodes;
        DecodedPicture picture;
        picture.image = QImage(size, QImage::Format_RGB32);
        // The row number comes from the base name, so "2999.png" is painted ColourFor(2999).
        picture.image.fill(ColourFor(QFileInfo(path).baseName().toInt()));
        picture.sourceSize = size;
        return picture;
    });
    QStringList paths;
    // No files are created, because the replaced decode never reads them.
    for (int i = 0; i < 3000; ++i)
        paths.append(m_dir->filePath(QStringLiteral("%1.png").arg(i)));
    print.model.appendDropped(paths);
    QVERIFY(print.show());

    const QList<int> first = print.rowsInView();
    QVERIFY(!first.isEmpty());
    // Fewer than 100 rows in view shows that only a screenful of the 3000 is visible.
    QVERIFY(first.size() < 100);
    for (int row : first)
        QTRY_VERIFY_WITH_TIMEOUT(print.arrived(row), 10000);
    // Each row shows its own file's picture.
    for (int row : first)
        QVERIFY2(Near(Middle(print.decoration(row)), ColourFor(row)),
                 qPrintable(QString::number(row)));
    // A decode restarted when the view settles is the most that may be spent
    // beyond the rows in view.
    QVERIFY2(*decodes <= first.size() + QThread::idealThreadCount(),
             qPrintable(QString::number(*decodes)));
    // The last row has not been decoded before scrolling reaches it.
    QVERIFY(!print.arrived(2999));

    print.list.scrollToBottom();
    QTRY_VERIFY_WITH_TIMEOUT(print.arrived(2999), 10000);
    QVERIFY(Near(Middle(print.decoration(2999)), ColourFor(2999)));
    // After scrolling, at most the first and last screenful, plus restarts, may have been decoded.
    // Row 1500 in the middle is skipped.
    QVERIFY2(*decodes <= 3 * first.size() + 2 * QThread::idealThreadCount(),
             qPrintable(QString::number(*decodes)));
    QVERIFY(!print.arrived(1500));
}

void TestPrintListThumbnails::changedFileGetsANewThumbnail()
{
    const QString path = m_dir->filePath(QStringLiteral("photo.bmp"));
    QImage red(50, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(path));

    PrintList print;
    auto decodes = std::make_shared<std::atomic<int>>(0);
    print.thumbnails->setDecode([decodes](const QString &file, QSize size) {
        ++*decodes;
        return LoadPictureScaled(file, size);
    });
    // One path in two rows must be decoded once and shared, which the count of 1 checks.
    print.model.appendDropped({path, path}); // one file in two rows
    QVERIFY(print.show());
    QTRY_VERIFY_WITH_TIMEOUT(print.arrived(0) && print.arrived(1), 10000);
    QVERIFY(Near(Middle(print.decoration(1)), Qt::red));
    QCOMPARE(int(*decodes), 1);

    // Unchanged, it is not decoded again.
    print.thumbnails->request({path});
    // Asking again for an unchanged file queues nothing.
    QCOMPARE(print.thumbnails->pendingCount(), 0);

    QImage blue(50, 50, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Same size on disk (BMP): only the modification time tells them apart.
    const qint64 size = QFileInfo(path).size();
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(blue.save(path));
    QCOMPARE(QFileInfo(path).size(), size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The timestamp is pushed forward 60 seconds, so the change shows even though the size is
    // equal.
    QVERIFY(file.setFileTime(modified.addSecs(60), QFileDevice::FileModificationTime));
    file.close();

    // The old picture is not shown for the new file.
    QCOMPARE(print.decoration(0), print.thumbnails->placeholder());
    // A repaint makes the view ask for the new thumbnail.
    print.list.viewport()->update();
    QTRY_VERIFY_WITH_TIMEOUT(Near(Middle(print.decoration(0)), Qt::blue), 10000);
    QVERIFY(Near(Middle(print.decoration(1)), Qt::blue));
    // Two decodes in total means one per version of the file, each shared by both rows.
    QCOMPARE(int(*decodes), 2);
}

void TestPrintListThumbnails::ownLookMark_data()
{
    QTest::addColumn<bool>("blank");
    QTest::addColumn<bool>("itemAsDefault");
    QTest::addColumn<bool>("labelAsDefault");
    QTest::addColumn<bool>("marked");

    // A row is marked when either the item or its label leaves the defaults. A blank cell is never
    // marked.
    QTest::newRow("follows the defaults") << false << true << true << false;
    QTest::newRow("own look") << false << false << true << true;
    QTest::newRow("own label") << false << true << false << true;
    QTest::newRow("both own") << false << false << false << true;
    QTest::newRow("blank cell") << true << false << false << false;
}

void TestPrintListThumbnails::ownLookMark()
{
    QFETCH(bool, blank);
    QFETCH(bool, itemAsDefault);
    QFETCH(bool, labelAsDefault);
    QFETCH(bool, marked);

    PrintList print;
    if (blank)
        print.model.appendBlank();
    else
        print.model.appendDropped({m_dir->filePath(QStringLiteral("a.png"))});
    // A freshly added row is never marked.
    QCOMPARE(print.model.index(0).data(PrintListModel::OwnLookRole).toBool(), false);

    QSignalSpy changed(&print.model, &QAbstractItemModel::dataChanged);
    QVERIFY(print.model.editItem(0, [&](Doc &doc, int position) {
        doc.Item(position)->setAsDefault(itemAsDefault);
        doc.Item(position)->ItemLabel().setAsDefault(labelAsDefault);
        return true;
    }));
    // One edit emits exactly one dataChanged.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(print.model.index(0).data(PrintListModel::OwnLookRole).toBool(), marked);

    // A list-wide tip that can be told apart from the mark's own tip.
    print.list.setToolTip(QStringLiteral("the row last clicked"));
    QVERIFY(print.show());
    const QRect row = print.list.visualRect(print.model.index(0));
    const QRect mark = PrintListDelegate::MarkRect(row);
    const QImage drawn = print.list.viewport()->grab().toImage();
    const QColor centre = drawn.pixelColor(mark.center());
    // The mark's colour appears at the centre of the mark rectangle only for a marked row.
    QCOMPARE(Near(centre, QColor(0xe6, 0x7e, 0x22)), marked);

    // Resting on the mark names it; elsewhere the list's own tip shows.
    QHelpEvent help(QEvent::ToolTip, mark.center(),
                    print.list.viewport()->mapToGlobal(mark.center()));
    QCoreApplication::sendEvent(print.list.viewport(), &help);
    QTRY_COMPARE(QToolTip::text(),
                 marked ? PrintListDelegate::OwnLookTip : QStringLiteral("the row last clicked"));
    // Hiding the tip keeps it from carrying over into later checks.
    QToolTip::hideText();

    // "Set All as Default" takes the mark away.
    print.model.applyDefaultsToAll();
    // After applying the defaults to all rows, the row is no longer marked.
    QCOMPARE(print.model.index(0).data(PrintListModel::OwnLookRole).toBool(), false);
}

QTEST_MAIN(TestPrintListThumbnails)
#include "tst_printlistthumbnails.moc"
