// SPDX-License-Identifier: GPL-3.0-or-later
// Files whose structure asks for far more work than their size or their
// picture justifies: read in proportion to what they hold, or refused with
// the reason.
#include "FormatBackends.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(KELVORA_FIXTURES "/pictures/") + name;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// DXF group code and value lines.
QByteArray group(int code, const QByteArray &value)
{
    return QByteArray::number(code) + '\n' + value + '\n';
}

QByteArray line()
{
    return group(0, "LINE") + group(8, "0") + group(10, "0") + group(20, "0") + group(30, "0") +
           group(11, "1") + group(21, "1") + group(31, "0");
}

QByteArray insert(const QByteArray &block)
{
    return group(0, "INSERT") + group(8, "0") + group(2, block) + group(10, "0") + group(20, "0") +
           group(30, "0");
}

QByteArray block(const QByteArray &name, const QByteArray &body)
{
    return group(0, "BLOCK") + group(8, "0") + group(2, name) + group(70, "0") + group(10, "0") +
           group(20, "0") + group(30, "0") + group(3, name) + body + group(0, "ENDBLK") +
           group(8, "0");
}

// A drawing with these blocks whose model space holds a line and places
// the block named first.
QByteArray drawing(const QList<QPair<QByteArray, QByteArray>> &blocks)
{
    QByteArray out = group(0, "SECTION") + group(2, "BLOCKS");
    for (const auto &[name, body] : blocks)
        out += block(name, body);
    out += group(0, "ENDSEC") + group(0, "SECTION") + group(2, "ENTITIES") + line() +
           insert(blocks.first().first) + group(0, "ENDSEC") + group(0, "EOF");
    return out;
}

// Blocks B0 to B(depth - 1), each placing the next once; the last draws a line.
QByteArray chain(int depth)
{
    QList<QPair<QByteArray, QByteArray>> blocks;
    for (int i = 0; i < depth; ++i)
        blocks.append({"B" + QByteArray::number(i),
                       i + 1 < depth ? insert("B" + QByteArray::number(i + 1)) : line()});
    return drawing(blocks);
}

} // namespace

class TestReaderBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void boundedOrRefused_data();
    void boundedOrRefused();

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<PictureBackend>> m_backends = createFormatBackends();
};

void TestReaderBounds::boundedOrRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");     // when read and given: the picture's size
    QTest::addColumn<QString>("reason"); // when refused: part of the reason

    // 256 tiles of 4096 x 4096 for a picture one pixel high.
    QTest::newRow("flashpix tiles far larger than the picture")
        << "thin.pix" << fixtureBytes("fpx_thin_tiles.pix") << QSize(4096 * 256, 1) << QString();
    QTest::newRow("dxf blocks nested within bounds")
        << "nested.dxf" << chain(8) << QSize() << QString();
    QTest::newRow("dxf blocks nested too deep")
        << "deep.dxf" << chain(9) << QSize() << "nested more than 8 deep";
    QTest::newRow("dxf block places itself")
        << "self.dxf" << drawing({{"A", line() + insert("A")}}) << QSize() << "in a circle";
    QTest::newRow("dxf blocks place each other")
        << "pair.dxf" << drawing({{"A", line() + insert("B")}, {"B", line() + insert("A")}})
        << QSize() << "in a circle";
    // 20^6 copies of one line.
    QTest::newRow("dxf insert bomb")
        << "bomb.dxf" << fixtureBytes("dxf_insert_bomb.dxf") << QSize() << "placed more than";
}

void TestReaderBounds::boundedOrRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    QVERIFY(!content.isEmpty());
    const QString path = m_dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const QString extension = QFileInfo(path).suffix();
    const PictureBackend *backend = nullptr;
    for (const auto &b : m_backends)
        if (!backend && b->canRead(extension, content.left(4096)))
            backend = b.get();
    QVERIFY(backend);
    const DecodedPicture picture = backend->decode(path, extension, QSize());
    if (reason.isEmpty()) {
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        if (size.isValid()) {
            QCOMPARE(picture.image.size(), size);
            // One colour throughout: every tile was read.
            QCOMPARE(picture.image.pixel(0, 0), qRgb(255, 0, 0));
            QCOMPARE(picture.image.pixel(size.width() - 1, size.height() - 1), qRgb(255, 0, 0));
        }
    } else {
        QVERIFY(!picture.ok());
        QVERIFY2(picture.error.contains(reason), qPrintable(picture.error));
    }
}

QTEST_MAIN(TestReaderBounds)
#include "tst_readerbounds.moc"
