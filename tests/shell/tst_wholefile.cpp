// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmallDisk.h"
#include "WholeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using kelvora::WholeFile;
using namespace kelvora::test;

namespace {

// Contents written before a save. A failed save must leave them in place.
const QByteArray OldContents = "the old document\n";

QByteArray Contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be read gives "(missing)", which no expected content matches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

unsigned Mode(const QString &path)
{
    struct stat info
    {};
    // Only the permission bits are kept, and 0 means stat failed.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

bool Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when every byte was written and then flushed.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray Big()
{
    QByteArray bytes;
    // Lines are added until there are at least 256 KiB, far above the 16 KiB size limit used in
    // outOfRoom.
    for (int i = 0; bytes.size() < 256 * 1024; ++i)
        bytes += "line " + QByteArray::number(i) + " of a document that does not fit\n";
    return bytes;
}

// Writes as a caller that checks only the end result would.
bool Save(const QString &path, const QByteArray &bytes, bool streaming, QString &reason)
{
    if (!streaming)
        return WholeFile::Write(path, bytes, &reason);
    WholeFile file(path);
    if (!file.open()) {
        reason = file.reason();
        return false;
    }
    // Streaming writes 1000-byte pieces, the last one shorter, and ignores each write's result.
    // Only commit and the reason decide.
    for (qsizetype at = 0; at < bytes.size(); at += 1000)
        file.device()->write(bytes.mid(at, 1000));
    const bool ok = file.commit();
    reason = file.reason();
    return ok;
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

public:
    // QTest calls initMain before building the application object, so the private mounts are
    // entered before any test runs.
    static void initMain() { EnterPrivateMounts(); }

private slots:
    void writes_data();
    void writes();
    void ownerOnly();
    void outOfRoom_data();
    void outOfRoom();
};

void TestWholeFile::writes_data()
{
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<bool>("existing");
    QTest::newRow("stream, new file") << true << false;
    QTest::newRow("stream, replacing") << true << true;
    QTest::newRow("one shot, new file") << false << false;
    QTest::newRow("one shot, replacing") << false << true;
}

void TestWholeFile::writes()
{
    QFETCH(bool, streaming);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.kvd"));
    if (existing) {
        QVERIFY(Put(path, OldContents));
        // An existing file gets mode 0640 so the test can check that replacing it keeps that mode.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    }
    const QByteArray bytes = Big();
    QString reason;
    QVERIFY(Save(path, bytes, streaming, reason));
    QVERIFY(reason.isEmpty());
    QCOMPARE(Contents(path), bytes);
    if (existing)
        QCOMPARE(Mode(path), 0640u);
    // Only the document is left in the folder, so no side file survives the save.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("doc.kvd")});
}

void TestWholeFile::ownerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thumb.png"));
    // A null reason pointer is accepted.
    QVERIFY(WholeFile::Write(path, "png", nullptr, WholeFile::Access::OwnerOnly));
    QCOMPARE(Mode(path), 0600u);
}

void TestWholeFile::outOfRoom_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<QString>("reason");
    const QString full = QStringLiteral("the disk is full");
    const QString large = QStringLiteral("the file is too large");
    QTest::newRow("full disk, stream") << true << true << full;
    QTest::newRow("full disk, one shot") << true << false << full;
    QTest::newRow("size limit, stream") << false << true << large;
    QTest::newRow("size limit, one shot") << false << false << large;
}

void TestWholeFile::outOfRoom()
{
    QFETCH(bool, fullDisk);
    QFETCH(bool, streaming);
    QFETCH(QString, reason);

    QTemporaryDir plain;
    SmallDisk disk(512 * 1024);
    // The small disk needs a private mount namespace. Without one, only the full-disk rows are
    // skipped.
    if (fullDisk && !disk.isValid())
        QSKIP("no private mount namespace here to make a small file system in");
    const QString folder = fullDisk ? disk.path() : plain.path();
    const QString path = folder + QStringLiteral("/doc.kvd");
    QVERIFY(Put(path, OldContents));
    QStringList before = Entries(folder);
    if (fullDisk) {
        // Filling adds to the folder, so the listing is taken again afterwards.
        QVERIFY(disk.fill(16 * 1024));
        before = Entries(folder);
    }

    QString told;
    bool saved = false;
    {
        // The size limit holds only inside this block, and only for the size-limit rows. It is
        // lifted before the checks.
        std::unique_ptr<FileSizeLimit> limit;
        if (!fullDisk)
            limit = std::make_unique<FileSizeLimit>(16 * 1024);
        saved = Save(path, Big(), streaming, told);
    }
    QVERIFY(!saved);
    QCOMPARE(told, reason);
    // The failed save leaves both the old document and the folder listing as they were.
    QCOMPARE(Contents(path), OldContents);
    QCOMPARE(Entries(folder), before);
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
