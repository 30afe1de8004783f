// SPDX-License-Identifier: GPL-3.0-or-later
// A thread's next picture takes the memory of its last one only once nobody
// holds that picture any more; nothing held ever changes under its holder.
#include "RecycledImage.h"

#include <QTest>
#include <thread>

using namespace kelvora;

class TestRecycledImage : public QObject
{
    Q_OBJECT

private slots:
    void reusesWhatIsNoLongerHeld();
    void keepsNoLargeBlockForASmallPicture();
    void neverTouchesWhatIsHeld();
    void aPictureMayOutliveItsThread();
    void otherSizesAndFormats();
};

void TestRecycledImage::reusesWhatIsNoLongerHeld()
{
    const uchar *first = nullptr;
    {
        QImage image = RecycledImage(QSize(300, 200), QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(300, 200));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        image.fill(Qt::red);
        first = image.constBits();
    }
    // A somewhat smaller picture fits in the same memory.
    QImage smaller = RecycledImage(QSize(299, 150), QImage::Format_RGB32);
    QCOMPARE(smaller.constBits(), first);
    QCOMPARE(smaller.bytesPerLine(), qsizetype(299 * 4));
    // A copy holds it too.
    const QImage copy = smaller;
    smaller = QImage();
    QVERIFY(RecycledImage(QSize(299, 150), QImage::Format_RGB32).constBits() != first);
}

void TestRecycledImage::keepsNoLargeBlockForASmallPicture()
{
    const uchar *large = RecycledImage(QSize(400, 400), QImage::Format_RGB32).constBits();
    const QImage thumbnail = RecycledImage(QSize(100, 100), QImage::Format_RGB32);
    QVERIFY(thumbnail.constBits() != large);
    // The block stayed free for the next large picture.
    QCOMPARE(RecycledImage(QSize(400, 300), QImage::Format_RGB32).constBits(), large);
}

void TestRecycledImage::neverTouchesWhatIsHeld()
{
    QImage held = RecycledImage(QSize(64, 64), QImage::Format_RGB32);
    held.fill(Qt::blue);
    const QImage before = held.copy();
    QImage next = RecycledImage(QSize(64, 64), QImage::Format_RGB32);
    QVERIFY(next.constBits() != held.constBits());
    next.fill(Qt::green);
    QCOMPARE(held, before);

    // Writing to a copy detaches it, as with any picture.
    QImage copy = held;
    copy.setPixel(0, 0, qRgb(1, 2, 3));
    QCOMPARE(held, before);
}

void TestRecycledImage::aPictureMayOutliveItsThread()
{
    QImage image;
    std::thread([&image] {
        image = RecycledImage(QSize(32, 16), QImage::Format_RGB32);
        image.fill(Qt::yellow);
    }).join();
    // The thread's memory went with it, but this picture keeps its own.
    QCOMPARE(image.pixel(31, 15), qRgb(255, 255, 0));
    image = QImage();
}

void TestRecycledImage::otherSizesAndFormats()
{
    QVERIFY(RecycledImage(QSize(0, 10), QImage::Format_RGB32).isNull());
    // Rows of less than 32 bits a pixel are padded: made the ordinary way.
    const QImage grey = RecycledImage(QSize(3, 3), QImage::Format_Grayscale8);
    QCOMPARE(grey.size(), QSize(3, 3));
    QCOMPARE(grey.format(), QImage::Format_Grayscale8);
    QCOMPARE(RecycledImage(QSize(5, 2), QImage::Format_ARGB32).format(), QImage::Format_ARGB32);
}

QTEST_GUILESS_MAIN(TestRecycledImage)
#include "tst_recycledimage.moc"
