// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocSetting.h"
#include "StoredSection.h"

#include <QTest>

using namespace kelvora;

// The model's stored values without the settings store: what a part writes
// it reads back, keys match as the store matches them, and a value that
// does not convert is named with its section.
class TestStoredSection : public QObject
{
    Q_OBJECT

private slots:
    void lookUp_data();
    void lookUp();
    void setKeepsPlaces();
    void partReadsWhatItWrote();
    void badValueNamesSection();
};

void TestStoredSection::lookUp_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::newRow("as written") << "SpacingX" << true << "0.5";
    // Lookup ignores letter case, so the lowercase spelling still finds the value stored under
    // SpacingX.
    QTest::newRow("other case") << "spacingx" << true << "0.5";
    // A key stored with an empty value counts as present: the optional holds an empty string
    // rather than being empty, which is how this row differs from the missing one.
    QTest::newRow("empty value is a value") << "Text" << true << "";
    QTest::newRow("missing") << "SpacingY" << false << "";
    // Keys match whole, so a name that only begins a stored key finds nothing.
    QTest::newRow("prefix of a key") << "Spacing" << false << "";
}

void TestStoredSection::lookUp()
{
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);
    const StoredSection section(
        QStringLiteral("AlbumPrinter\\Doc"),
        {{QStringLiteral("SpacingX"), QStringLiteral("0.5")}, {QStringLiteral("Text"), QString()}});
    const std::optional<QString> found = section.value(key);
    QCOMPARE(found.has_value(), present);
    // The value column is read only for present rows; rows without a key carry an unused empty
    // string there.
    if (present)
        QCOMPARE(*found, value);
}

void TestStoredSection::setKeepsPlaces()
{
    StoredSection section(QStringLiteral("S"));
    section.set(QStringLiteral("A"), QStringLiteral("1"));
    section.set(QStringLiteral("B"), QStringLiteral("2"));
    // Because keys match regardless of case, "a" overwrites the value under "A" in its first place
    // and keeps the first spelling, so values() stays A then B.
    section.set(QStringLiteral("a"), QStringLiteral("3"));
    const StoredSection::Values expected = {{QStringLiteral("A"), QStringLiteral("3")},
                                            {QStringLiteral("B"), QStringLiteral("2")}};
    QCOMPARE(section.values(), expected);
}

void TestStoredSection::partReadsWhatItWrote()
{
    DocSetting written;
    written.setSpacingX(0.75f);
    written.setHAlignment(3);
    StoredSection section(QStringLiteral("AlbumPrinter\\Doc"));
    // SaveRegSetting writes each part value into the section as text under the C locale given
    // here.
    written.SaveRegSetting(section, QLocale::c());

    DocSetting read;
    QStringList bad;
    // GetRegSetting adds to bad an entry for each value that does not convert, so an empty list
    // means every written value came back.
    read.GetRegSetting(section, &bad);
    QVERIFY(bad.isEmpty());
    // An exact float comparison holds because 0.75 is exactly representable in binary floating
    // point.
    QCOMPARE(read.SpacingX(), 0.75f);
    QCOMPARE(read.HAlignment(), 3);
}

void TestStoredSection::badValueNamesSection()
{
    const StoredSection section(QStringLiteral("AlbumPrinter\\Doc"),
                                {{QStringLiteral("SpacingX"), QStringLiteral("wide")}});
    DocSetting read;
    QStringList bad;
    read.GetRegSetting(section, &bad);
    // A failed value is reported as the section name, a backslash, and the key.
    QCOMPARE(bad, QStringList{QStringLiteral("AlbumPrinter\\Doc\\SpacingX")});
    // The default stands in for the value that did not convert.
    QCOMPARE(read.SpacingX(), 0.1f);
}

QTEST_GUILESS_MAIN(TestStoredSection)
#include "tst_storedsection.moc"
