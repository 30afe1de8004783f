// SPDX-License-Identifier: GPL-3.0-or-later
// The current layout and the layout templates in the settings store.
#include "Doc.h"
#include "LayoutStore.h"
#include "SettingsStore.h"
#include "TestDoubles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;
using kelvora::test::FakeMeasurer;
using kelvora::test::FakePrinter;

namespace {

// Returns one section's keys in the order ListSection yields them. QCOMPARE against a list then
// checks order as well as content.
QStringList keysOf(const QString &section)
{
    QStringList keys;
    for (const auto &entry : ListSection(AppName, section))
        keys.append(entry.first);
    return keys;
}

// Keys shared by the Header, Footer and DefaultLabel sections, in stored order. Each of those
// sections appends its own keys after them.
const QStringList kFontKeys = {"FontName",          "FontSize",      "FontBold",  "FontItalic",
                               "FontStrikethrough", "FontUnderline", "FontColor", "Text",
                               "Alignment",         "Style",         "Spacing"};

// Removes the AlbumPrinter section so each test starts from an empty current layout.
void wipe()
{
    RemoveSection(AppName, QStringLiteral("AlbumPrinter"));
}

} // namespace

class TestLayoutStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, and before each data row of missingAndBadValues, so values
    // written by one never reach the next.
    void init() { wipe(); }
    void firstRunDefaults();
    void sectionsKeepTableOrder();
    void roundTrip();
    void missingAndBadValues_data();
    void missingAndBadValues();
    void orientationTurnsPrinter();
    void templates();
    void deletingTemplateLeavesNoTrace();
};

void TestLayoutStore::firstRunDefaults()
{
    FakeMeasurer measurer;
    Doc doc;
    doc.setMeasurer(&measurer);
    // The face is set before reading; the empty store must leave it as it is, as the check further
    // down confirms.
    doc.DefaultLabel().Font().Name = QStringLiteral("Current Face");
    // On an empty store, GetSetting reports no problems and fills every value with its first-run
    // default, checked one by one below.
    QVERIFY(LayoutStore::GetSetting(doc).isEmpty());

    const PhotoItem &d = doc.DefaultPhoto();
    QCOMPARE(d.PrintScale(), Unit::Inch);
    QCOMPARE(d.PrintWidth(), 3.0f);
    QCOMPARE(d.PrintHeight(), 2.0f);
    QVERIFY(!d.Frame());
    QVERIFY(!d.Shadow());
    QCOMPARE(d.FrameExtend(), 3.0f);
    QCOMPARE(d.FrameScale(), Unit::Point);
    QCOMPARE(d.ShadowExtend(), 20.0f);
    QCOMPARE(d.ShadowDirection(), PhotoItem::LowerRight);
    QCOMPARE(d.ShadowColor(), 0x555555);
    const ItemLabel &l = doc.DefaultLabel();
    QCOMPARE(l.Style(), ItemLabel::FileNameOnly);
    QCOMPARE(l.Alignment(), 2);
    QCOMPARE(l.LabelPosition(), ItemLabel::Below);
    QCOMPARE(l.Font().Size, 10.0);
    QCOMPARE(l.Font().Name, QStringLiteral("Current Face")); // the font's face stays
    QCOMPARE(l.Spacing(), 0.1f);
    QCOMPARE(l.StoredLabelHeight(), -1000.0f);
    QCOMPARE(doc.Header().Style(), HeaderFooter::None);
    QCOMPARE(doc.Footer().Style(), HeaderFooter::None);
    QCOMPARE(doc.Header().Height(), 0.0f);
    QCOMPARE(doc.DocSetting().SpacingX(), 0.1f);
    QCOMPARE(doc.DocSetting().SpacingY(), 0.1f);
    QCOMPARE(doc.DocSetting().HAlignment(), 1);
    QCOMPARE(doc.DocSetting().VAlignment(), 1);
    QCOMPARE(doc.DocSetting().Orientation(), PageOrientation::Portrait);
    QCOMPARE(doc.PrintScale(), Unit::Inch);

    // A new item takes them.
    PhotoItem *item = doc.Add(QStringLiteral("sea.jpg"), QStringLiteral("/p/"));
    QCOMPARE(item->PrintWidth(), 3.0f);
    QCOMPARE(item->PrintHeight(), 2.0f);
    // The new item's label drops the extension, matching the FileNameOnly default style.
    QCOMPARE(item->ItemLabel().GetText(), QStringLiteral("sea"));
    // Reading stores nothing.
    QVERIFY(ListSection(AppName, QStringLiteral("AlbumPrinter\\Doc")).isEmpty());
}

void TestLayoutStore::sectionsKeepTableOrder()
{
    Doc doc;
    // GetSetting fills the defaults, then SaveSetting writes every section. The lists below pin
    // the exact order in which keys are written.
    LayoutStore::GetSetting(doc);
    LayoutStore::SaveSetting(doc);
    QCOMPARE(keysOf(QStringLiteral("AlbumPrinter\\Doc")),
             (QStringList{"SpacingX", "SpacingY", "PrintScale", "Orientation", "HAlignment",
                          "VAlignment"}));
    QCOMPARE(keysOf(QStringLiteral("AlbumPrinter\\Header")),
             (kFontKeys + QStringList{"PrintScale"}));
    QCOMPARE(keysOf(QStringLiteral("AlbumPrinter\\Footer")),
             (kFontKeys + QStringList{"PrintScale"}));
    QCOMPARE(
        keysOf(QStringLiteral("AlbumPrinter\\DefaultPhoto")),
        (QStringList{"Frame", "FrameType", "FrameExtend", "FrameColor", "PrintHeight", "PrintWidth",
                     "PrintScale", "Rotate", "Shadow", "ClipShape", "Style", "ShadowScale",
                     "FrameScale", "ShadowExtend", "ShadowDirection", "ShadowColor"}));
    QCOMPARE(keysOf(QStringLiteral("AlbumPrinter\\DefaultLabel")),
             (kFontKeys + QStringList{"LabelPosition", "LabelHeight", "PrintScale"}));
    // Colours are stored as decimal text, so the default shadow colour 0x555555 becomes 5592405.
    // Booleans are stored as words such as "False".
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter\\DefaultPhoto"),
                         QStringLiteral("ShadowColor")),
             QStringLiteral("5592405"));
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter\\DefaultLabel"),
                         QStringLiteral("FontBold")),
             QStringLiteral("False"));
}

void TestLayoutStore::roundTrip()
{
    // Every value is set away from its default, so a dropped or swapped key would show in the copy
    // comparison below.
    Doc doc;
    DocSetting &s = doc.DocSetting();
    s.setSpacingX(0.25f);
    s.setSpacingY(0.5f);
    s.setPrintScale(Unit::Centimetre);
    s.setOrientation(FromCode<PageOrientation>(2));
    s.setHAlignment(3);
    s.setVAlignment(2);
    doc.Header().setStyle(HeaderFooter::PageNo);
    // The caption holds a comma and quotes, which the store must write back unchanged.
    doc.Header().setCaption(QStringLiteral("Page, \"one\""));
    doc.Header().Font().Name = QStringLiteral("DejaVu Serif");
    doc.Header().Font().setSize(11.5);
    doc.Header().Font().Italic = true;
    doc.Footer().setStyle(HeaderFooter::Time);
    doc.Footer().setSpacing(0.375f);
    doc.Footer().Font().Underline = true;
    PhotoItem &d = doc.DefaultPhoto();
    d.setFrame(true);
    d.setFrameType(1);
    d.setFrameColor(0xFF);
    d.setItemWidth(7.5f);
    d.setItemHeight(5.25f);
    d.setPrintScale(Unit::Centimetre);
    d.setRotate(ItemRotation::FromStored(-90));
    d.setShadow(true);
    d.setClipShape(PhotoItem::RoundedRectangle);
    d.setShadowScale(Unit::Millimetre);
    d.setFrameScale(Unit::Millimetre);
    d.setFrameExtend(1.25f);
    d.setShadowExtend(2.5f);
    d.setShadowDirection(PhotoItem::UpperLeft);
    d.setShadowColor(0x102030);
    ItemLabel &l = doc.DefaultLabel();
    l.setStyle(ItemLabel::FileNameExt);
    // The label position is set to Above; read back, it must still be Above.
    l.setLabelPosition(ItemLabel::Above); // above stays above after a restart
    l.setAlignment(1);
    l.setFontColor(0xABCDEF);
    // Leading and trailing spaces must survive the round trip.
    l.setCaption(QStringLiteral(" spaced "));
    l.setSpacing(0.2f);
    l.setLabelHeight(0.625f);
    l.setPrintScale(Unit::Centimetre);
    l.Font().Strikethrough = true;
    l.Font().setSize(8.25);
    // Written in a comma locale, read in a point locale.
    LayoutStore::SaveSetting(doc, LayoutStore::CurrentPrefix, QLocale(QLocale::German));
    // In the German locale the decimal separator is a comma, so 0.25 is stored as "0,25".
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter\\Doc"), QStringLiteral("SpacingX")),
             QStringLiteral("0,25"));

    Doc back;
    // The read runs under the C locale set in main. An empty problem list shows that comma-written
    // numbers still parse.
    QVERIFY(LayoutStore::GetSetting(back).isEmpty());
    // Saving what was read under another prefix and comparing the sections entry for entry shows
    // that every value survived, without a getter for each.
    LayoutStore::SaveSetting(back, QStringLiteral("Copy"), QLocale(QLocale::German));
    for (const char *section : {"Doc", "Header", "Footer", "DefaultPhoto", "DefaultLabel"})
        QCOMPARE(ListSection(AppName, QStringLiteral("Copy\\") + QLatin1String(section)),
                 ListSection(AppName, QStringLiteral("AlbumPrinter\\") + QLatin1String(section)));
    // init wipes only AlbumPrinter, so the Copy sections are removed here.
    RemoveSection(AppName, QStringLiteral("Copy"));
    QCOMPARE(back.DefaultLabel().LabelPosition(), ItemLabel::Above);
    QCOMPARE(back.DocSetting().Orientation(), FromCode<PageOrientation>(2));
    QCOMPARE(back.DefaultPhoto().FrameExtend(), 1.25f);
}

void TestLayoutStore::missingAndBadValues_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("bad");
    QTest::newRow("letters for the unit") << "Doc"
                                          << "PrintScale"
                                          << "inch" << true;
    QTest::newRow("letters for a width") << "DefaultPhoto"
                                         << "PrintWidth"
                                         << "wide" << true;
    QTest::newRow("not a boolean") << "Header"
                                   << "FontBold"
                                   << "perhaps" << true;
    QTest::newRow("good width alone") << "DefaultPhoto"
                                      << "PrintWidth"
                                      << "5" << false;
}

void TestLayoutStore::missingAndBadValues()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, bad);
    // Each row writes one key. With "wide" for PrintWidth, the only problem reported is
    // AlbumPrinter\DefaultPhoto\PrintWidth, and the width falls back to 3.0.
    const QString full = QStringLiteral("AlbumPrinter\\") + section;
    WriteSetting(AppName, full, key, value);
    Doc doc;
    const QStringList problems = LayoutStore::GetSetting(doc);
    // A problem is reported as section path, backslash, key. A good value reports nothing and is
    // taken as stored.
    QCOMPARE(problems, bad ? QStringList{full + QLatin1Char('\\') + key} : QStringList{});
    // Everything else, and a bad value, takes its default.
    QCOMPARE(doc.PrintScale(), Unit::Inch);
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), bad ? 3.0f : 5.0f);
    QCOMPARE(doc.DefaultPhoto().PrintHeight(), 2.0f);
    QVERIFY(!doc.Header().Font().Bold);
}

void TestLayoutStore::orientationTurnsPrinter()
{
    // The stored code "1" is read as Landscape, as checked below.
    WriteSetting(AppName, QStringLiteral("AlbumPrinter\\Doc"), QStringLiteral("Orientation"),
                 QStringLiteral("1"));
    FakePrinter printer;
    Doc doc;
    // With a printer attached, GetSetting passes the stored code to it exactly once.
    doc.setPrinterOrientation(&printer);
    LayoutStore::GetSetting(doc);
    QCOMPARE(printer.calls, QList<std::int32_t>{1});
    QCOMPARE(doc.DocSetting().Orientation(), PageOrientation::Landscape);

    Doc noPrinter; // nothing to turn: only the value is read
    LayoutStore::GetSetting(noPrinter);
    QCOMPARE(noPrinter.DocSetting().Orientation(), PageOrientation::Landscape);
}

void TestLayoutStore::templates()
{
    Doc doc;
    LayoutStore::GetSetting(doc);
    // A template's sections live under AlbumPrinter\Layout Templates plus the template's name.
    QCOMPARE(LayoutStore::TemplatePrefix(QStringLiteral("Wide")),
             QStringLiteral("AlbumPrinter\\Layout Templates\\Wide"));
    QVERIFY(LayoutStore::TemplateNames().isEmpty());
    doc.DefaultPhoto().setItemWidth(4);
    LayoutStore::SaveTemplate(doc, QStringLiteral("Four"));
    doc.DefaultPhoto().setItemWidth(5);
    LayoutStore::SaveTemplate(doc, QStringLiteral("Five"));
    doc.DefaultPhoto().setItemWidth(6);
    // Saving under an existing name replaces that template. TemplateNames keeps the first-save
    // order, so Four stays before Five.
    LayoutStore::SaveTemplate(doc, QStringLiteral("Four")); // overwrites, listed once
    QCOMPARE(LayoutStore::TemplateNames(), (QStringList{"Four", "Five"}));
    // The index holds the name with an empty value: ReadSetting returns an empty string instead of
    // the "missing" fallback.
    QCOMPARE(ReadSetting(AppName, LayoutStore::TemplateIndex, QStringLiteral("Four"),
                         QStringLiteral("missing")),
             QString());

    // Applying a template: read it, make it the current layout.
    FakeMeasurer measurer;
    Doc other;
    other.setMeasurer(&measurer);
    PhotoItem *item = other.Add(QStringLiteral("a.jpg"), QStringLiteral("/"));
    // Reading a template also updates items already in the document, so the added item becomes 6
    // wide.
    LayoutStore::GetSetting(other, LayoutStore::TemplatePrefix(QStringLiteral("Four")));
    QCOMPARE(other.DefaultPhoto().PrintWidth(), 6.0f);
    QCOMPARE(item->PrintWidth(), 6.0f); // synchronised
    // Saving the applied template makes it the current layout, with the width written as "6".
    LayoutStore::SaveSetting(other);
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter\\DefaultPhoto"),
                         QStringLiteral("PrintWidth")),
             QStringLiteral("6"));
}

void TestLayoutStore::deletingTemplateLeavesNoTrace()
{
    Doc doc;
    LayoutStore::GetSetting(doc);
    LayoutStore::SaveTemplate(doc, QStringLiteral("A"));
    // "AB" begins with "A", so deleting A must not remove sections whose path merely starts with
    // A's name.
    LayoutStore::SaveTemplate(doc, QStringLiteral("AB"));
    // The current layout is saved so the loop can check that deleting a template leaves it alone.
    LayoutStore::SaveSetting(doc);
    LayoutStore::DeleteTemplate(QStringLiteral("A"));
    QCOMPARE(LayoutStore::TemplateNames(), QStringList{"AB"});
    const QString a = LayoutStore::TemplatePrefix(QStringLiteral("A"));
    // For each of the five sections: gone under A, still present under AB and in the current
    // layout.
    for (const char *section : {"Doc", "Header", "Footer", "DefaultPhoto", "DefaultLabel"}) {
        QVERIFY(ListSection(AppName, a + QLatin1Char('\\') + QLatin1String(section)).isEmpty());
        QVERIFY(!ListSection(AppName, LayoutStore::TemplatePrefix(QStringLiteral("AB")) +
                                          QLatin1Char('\\') + QLatin1String(section))
                     .isEmpty());
        QVERIFY(!ListSection(AppName, QStringLiteral("AlbumPrinter\\") + QLatin1String(section))
                     .isEmpty());
    }
}

// A custom main sets the environment before QCoreApplication exists. XDG_CONFIG_HOME points at a
// temporary folder that is removed when main returns.
int main(int argc, char **argv)
{
    // Never touch a real store, however the test is started.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // LC_ALL=C gives a point-decimal locale, which roundTrip relies on when it reads back
    // comma-written numbers.
    qputenv("LC_ALL", "C");
    QCoreApplication app(argc, argv);
    TestLayoutStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layoutstore.moc"
