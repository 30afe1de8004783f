// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedRun.h"

#include <QtTest>

using namespace kelvora::formats;

class TestIsolatedRun : public QObject
{
    Q_OBJECT

private slots:
    void helperOutcome_data();
    void helperOutcome();
    void missingHelper();
};

void TestIsolatedRun::helperOutcome_data()
{
    QTest::addColumn<QString>("converter");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");

    const QString damaged = QStringLiteral("The file is damaged or not in the expected format.");
    // Larger than any pipe buffer both ways: neither side may wait on the other.
    QByteArray large(24 << 20, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    QTest::newRow("large picture both ways") << "echo" << large << 30000 << true << QString();
    QTest::newRow("empty input") << "echo" << QByteArray() << 30000 << true << QString();
    QTest::newRow("converter's own reason") << "refuse" << QByteArray("x") << 30000 << false
                                            << QStringLiteral("The test drawing is damaged.");
    QTest::newRow("helper crashes") << "crash" << QByteArray("x") << 30000 << false << damaged;
    QTest::newRow("unknown converter") << "none" << QByteArray("x") << 30000 << false << damaged;
    QTest::newRow("endless loop hits the time limit")
        << "spin" << QByteArray("x") << 300 << false
        << QStringLiteral("Reading the file took too long; it may be damaged.");
#if !defined(__SANITIZE_ADDRESS__)
    QTest::newRow("address space beyond the memory limit")
        << "reserve" << QByteArray("x") << 30000 << false
        << QStringLiteral("The file could not be read.");
#endif
    QTest::newRow("real converter, not its format")
        << "wpg" << QByteArray("not a graphic") << 30000 << false
        << QStringLiteral("The WordPerfect graphic is damaged or of an unknown kind.");
}

void TestIsolatedRun::helperOutcome()
{
    QFETCH(QString, converter);
    QFETCH(QByteArray, input);
    QFETCH(int, timeoutMs);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    const IsolatedResult result =
        runIsolatedIn(QStringLiteral(KELVORA_CONVERT_FAULTS), converter, input, timeoutMs);
    QCOMPARE(result.error, error);
    QCOMPARE(result.ok, ok);
    if (ok)
        QVERIFY(result.data == input);
}

void TestIsolatedRun::missingHelper()
{
    const IsolatedResult result =
        runIsolatedIn(QStringLiteral("/nonexistent/kelvora-convert"), QStringLiteral("wmf"), "x");
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(
                 QStringLiteral("The picture converter /nonexistent/kelvora-convert")),
             qPrintable(result.error));
}

QTEST_GUILESS_MAIN(TestIsolatedRun)
#include "tst_isolatedrun.moc"
