// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"
#include "ValueText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // Checks that the default store file lies under XDG_CONFIG_HOME and that the free WriteSetting
    // creates that very file.
    void defaultPathFollowsXdgConfigHome()
    {
        const QString expected =
            qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kelvora/settings.sqlite3");
        QCOMPARE(SettingsStore::defaultPath(), expected);
        WriteSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Start"),
                     QStringLiteral("AlbumViewer"));
        QVERIFY(QFile::exists(expected));
        // The section and key are given here in other case than they were written ("kelvora",
        // "START"), and the value is still found.
        QCOMPARE(ReadSetting(AppName, QStringLiteral("kelvora"), QStringLiteral("START")),
                 QStringLiteral("AlbumViewer"));
    }

    // The store's file does not exist yet: a read returns the caller's default ("dflt") and a list
    // of the section is empty.
    void missingGivesDefaultAndNoList()
    {
        SettingsStore store(m_dir.filePath(QStringLiteral("missing.sqlite3")));
        QCOMPARE(store.read(AppName, QStringLiteral("Nowhere"), QStringLiteral("Key"),
                            QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        QVERIFY(store.list(AppName, QStringLiteral("Nowhere")).isEmpty());
    }

    // A list keeps the order in which keys were first written, not a sorted order: /b/, /a/, /c/
    // here.
    void caseInsensitiveNamesAndCreationOrder()
    {
        SettingsStore store(m_dir.filePath(QStringLiteral("order.sqlite3")));
        const QString s = QStringLiteral("Favorite Folders");
        store.write(AppName, s, QStringLiteral("/b/"), QString());
        store.write(AppName, s, QStringLiteral("/a/"), QString());
        store.write(AppName, s, QStringLiteral("/c/"), QString());
        // Rewriting a key in other case keeps its place and its first spelling.
        store.write(AppName, QStringLiteral("FAVORITE folders"), QStringLiteral("/B/"),
                    QStringLiteral("x"));
        // Three entries, not four: "/B/" replaced "/b/" in place, taking the value "x" but keeping
        // the lower-case spelling.
        const SettingList l = store.list(AppName, s);
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0].first, QStringLiteral("/b/"));
        QCOMPARE(l[0].second, QStringLiteral("x"));
        QCOMPARE(l[1].first, QStringLiteral("/a/"));
        QCOMPARE(l[2].first, QStringLiteral("/c/"));
        // Removing a key ignores case too: "/A/" takes "/a/", which leaves 2 entries.
        store.remove(AppName, s, QStringLiteral("/A/"));
        QCOMPARE(store.list(AppName, s).size(), 2);
        // Other applications are apart.
        QVERIFY(store.list(QStringLiteral("Other"), s).isEmpty());
    }

    // Removing a section also removes every section below it on the backslash path, while its
    // parent and a sibling with the same prefix stay.
    void removeSectionTakesNestedSections()
    {
        SettingsStore store(m_dir.filePath(QStringLiteral("nest.sqlite3")));
        const QString t = QStringLiteral("AlbumPrinter\\Layout Templates\\Two by two");
        store.write(AppName, QStringLiteral("AlbumPrinter\\Layout Templates"),
                    QStringLiteral("Two by two"), QString());
        for (const char *sub :
             {"\\Doc", "\\Header", "\\Footer", "\\DefaultPhoto", "\\DefaultLabel"})
            store.write(AppName, t + QLatin1String(sub), QStringLiteral("PrintScale"),
                        QStringLiteral("5"));
        // A sibling whose name merely starts the same stays.
        store.write(AppName, t + QStringLiteral("x\\Doc"), QStringLiteral("PrintScale"),
                    QStringLiteral("7"));
        // The name is upper-cased, so the match on the section path has to ignore case.
        store.removeSection(AppName, t.toUpper());
        QVERIFY(store.list(AppName, t + QStringLiteral("\\Doc")).isEmpty());
        QVERIFY(store.list(AppName, t + QStringLiteral("\\DefaultLabel")).isEmpty());
        // "Two by twox" is not nested under t, since no backslash follows the name, so its one key
        // remains.
        QCOMPARE(store.list(AppName, t + QStringLiteral("x\\Doc")).size(), 1);
        // The parent keeps its own key "Two by two"; only the sections below that name went.
        QCOMPARE(store.list(AppName, QStringLiteral("AlbumPrinter\\Layout Templates")).size(), 1);
    }

    void valuesSurviveReopening()
    {
        const QString path = m_dir.filePath(QStringLiteral("reopen.sqlite3"));
        {
            SettingsStore store(path);
            store.write(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("Left"),
                        ValueText::fromReal(1234.5));
        }
        SettingsStore store(path);
        QVERIFY(store.isPersistent());
        // 1234.5 is written as text through ValueText and read back with it; the comparison is
        // exact.
        QCOMPARE(ValueText::toReal(
                     store.read(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("Left"))),
                 1234.5);
    }

    // Each row gives a locale, a number and the stored text expected for it. The locale's decimal
    // sign is used and there are no group separators. At most seven significant digits are kept,
    // so 2.539682539 gives 2.539683, and double(0.1f), which is 0.100000001..., gives 0.1.
    void encodings_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("point") << "en_US" << 0.1 << "0.1";
        QTest::newRow("comma") << "de_DE" << 0.1 << "0,1";
        QTest::newRow("whole") << "de_DE" << 1440.0 << "1440";
        QTest::newRow("no groups") << "en_US" << 1234567.0 << "1234567";
        QTest::newRow("seven digits") << "en_US" << 2.539682539 << "2.539683";
        QTest::newRow("float tail") << "en_US" << double(0.1f) << "0.1";
        QTest::newRow("negative") << "en_US" << -1000.0 << "-1000";
    }
    void encodings()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        const QLocale loc(locale);
        QCOMPARE(ValueText::fromReal(value, loc), text);
        bool ok = false;
        // Both sides are compared as float, and QCOMPARE compares floats fuzzily, so a seven-digit
        // text need not round-trip exactly.
        QCOMPARE(float(ValueText::toReal(text, &ok, loc)), float(value));
        QVERIFY(ok);
    }

    // This test uses the free functions, so it writes to the default store. A text that is not a
    // number makes the typed readers return the caller's default. "0" reads as false, "-1" reads
    // as true, and WriteBoolSetting stores the word "False".
    void badValuesFallBackToDefaults()
    {
        WriteSetting(AppName, QStringLiteral("AlbumViewer"), QStringLiteral("AutoShowTimer"),
                     QStringLiteral("four"));
        QCOMPARE(ReadRealSetting(QStringLiteral("AlbumViewer"), QStringLiteral("AutoShowTimer"), 4),
                 4.0);
        QCOMPARE(ReadIntSetting(QStringLiteral("AlbumViewer"), QStringLiteral("AutoShowTimer"), 7),
                 qint64(7));
        WriteSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Flag"),
                     QStringLiteral("0"));
        QCOMPARE(ReadBoolSetting(QStringLiteral("Kelvora"), QStringLiteral("Flag"), true), false);
        WriteSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Flag"),
                     QStringLiteral("-1"));
        QCOMPARE(ReadBoolSetting(QStringLiteral("Kelvora"), QStringLiteral("Flag"), false), true);
        WriteBoolSetting(QStringLiteral("Kelvora"), QStringLiteral("Flag"), false);
        QCOMPARE(ReadSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Flag")),
                 QStringLiteral("False"));
    }

    // A plain file sits where the store's folder should be, so the store cannot be opened. It
    // keeps the values in memory and calls the problem handler once for both writes.
    void unopenableStoreReportsOnceAndKeepsValuesInMemory()
    {
        QStringList reports;
        // The handler is static and outlives this store.
        SettingsStore::setProblemHandler([&](const QString &t) { reports << t; });
        // A plain file where the store's folder should be.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SettingsStore store(blocker + QStringLiteral("/kelvora/settings.sqlite3"));
        QVERIFY(!store.isPersistent());
        store.write(AppName, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        store.write(AppName, QStringLiteral("S"), QStringLiteral("K2"), QStringLiteral("w"));
        QCOMPARE(store.read(AppName, QStringLiteral("S"), QStringLiteral("K")),
                 QStringLiteral("v"));
        QCOMPARE(reports.size(), 1);
        // The handler is set back to one that does nothing, because the one above captures a list
        // that ends with this function.
        SettingsStore::setProblemHandler([](const QString &) {});
    }

    // The store file is made read-only after a value is written. The two later writes must not
    // crash, and they may report at most one problem.
    void readOnlyStoreDoesNotCrash()
    {
        // For root, the write would succeed in spite of the permissions, so there would be nothing
        // to test.
        if (geteuid() == 0)
            QSKIP("root ignores file permissions");
        const QString path = m_dir.filePath(QStringLiteral("ro.sqlite3"));
        {
            SettingsStore store(path);
            store.write(AppName, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        }
        // Only the owner's read bit stays, so the file can be opened but not written.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        int reports = 0;
        SettingsStore::setProblemHandler([&](const QString &) { ++reports; });
        SettingsStore store(path);
        store.write(AppName, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("w"));
        store.write(AppName, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("x"));
        QVERIFY(reports <= 1);
        SettingsStore::setProblemHandler([](const QString &) {});
    }

private:
    // One temporary folder serves the whole test object. Each test names its own file in it, so
    // the stores share no data.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
