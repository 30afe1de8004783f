// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedRun.h"

#include <QtTest>

using namespace kelvora::formats;
using kelvora::PictureFailure;

// Each row names a converter served by the fault helper at KELVORA_CONVERT_FAULTS, sends it input
// under a time limit and checks the outcome. Only results that succeed are compared byte for byte
// with the input.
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
    QTest::addColumn<PictureFailure>("failure");

    // The one text expected both when the helper crashes and when it knows no converter of the
    // given name.
    const QString damaged = QStringLiteral("The file is damaged or not in the expected format.");
    // Larger than any pipe buffer both ways: neither side may wait on the other.
    QByteArray large(24 << 20, '\0');
    // Adding i/4096 shifts the pattern in every 4096-byte block, so the data does not repeat with
    // a short period. char() wraps each value.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    QTest::newRow("large picture both ways")
        << "echo" << large << 30000 << true << QString() << PictureFailure::None;
    QTest::newRow("empty input") << "echo" << QByteArray() << 30000 << true << QString()
                                 << PictureFailure::None;
    QTest::newRow("converter's own reason")
        << "refuse" << QByteArray("x") << 30000 << false
        << QStringLiteral("The test drawing is damaged.") << PictureFailure::Damaged;
    QTest::newRow("helper crashes")
        << "crash" << QByteArray("x") << 30000 << false << damaged << PictureFailure::Damaged;
    QTest::newRow("unknown converter")
        << "none" << QByteArray("x") << 30000 << false << damaged << PictureFailure::Damaged;
    // Only this row uses a 300 ms limit; the others allow 30000 ms.
    QTest::newRow("endless loop hits the time limit")
        << "spin" << QByteArray("x") << 300 << false
        << QStringLiteral("Reading the file took too long; it may be damaged.")
        << PictureFailure::Damaged;
#if !defined(__SANITIZE_ADDRESS__)
    // Built only when __SANITIZE_ADDRESS__ is not defined, so this row does not run under
    // AddressSanitizer.
    QTest::newRow("address space beyond the memory limit")
        << "reserve" << QByteArray("x") << 30000 << false
        << QStringLiteral("The file could not be read.") << PictureFailure::Damaged;
#endif
    // The real wpg converter from helperConverters reports its own reason for unreadable input.
    QTest::newRow("real converter, not its format")
        << "wpg" << QByteArray("not a graphic") << 30000 << false
        << QStringLiteral("The WordPerfect graphic is damaged or of an unknown kind.")
        << PictureFailure::Damaged;
}

void TestIsolatedRun::helperOutcome()
{
    QFETCH(QString, converter);
    QFETCH(QByteArray, input);
    QFETCH(int, timeoutMs);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(PictureFailure, failure);
    const IsolatedResult result =
        runIsolatedIn(QStringLiteral(KELVORA_CONVERT_FAULTS), converter, input, timeoutMs);
    // The text is checked first; the kind is printed as a number when it differs; success and the
    // echoed data come after.
    QCOMPARE(result.error.text, error);
    QVERIFY2(result.error.kind == failure, qPrintable(QString::number(int(result.error.kind))));
    QCOMPARE(result.ok, ok);
    if (ok)
        QVERIFY(result.data == input);
}

void TestIsolatedRun::missingHelper()
{
    // Called without a time limit argument; for a helper path that does not exist, the error text
    // must begin with that path.
    const IsolatedResult result =
        runIsolatedIn(QStringLiteral("/nonexistent/kelvora-convert"), QStringLiteral("wmf"), "x");
    QVERIFY(!result.ok);
    QVERIFY2(result.error.text.startsWith(
                 QStringLiteral("The picture converter /nonexistent/kelvora-convert")),
             qPrintable(result.error.text));
}

// Only a core application object is created, with no GUI.
QTEST_GUILESS_MAIN(TestIsolatedRun)
#include "tst_isolatedrun.moc"
