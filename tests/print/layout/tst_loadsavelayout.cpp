// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocControl.h"
#include "ImagePrinterSystem.h"
#include "LayoutCommands.h"
#include "LayoutStore.h"
#include "ModalHelper.h"
#include "SettingsStore.h"
#include "frmLoadSaveLayout.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kelvora;

namespace {

struct Setup
{
    // Declared before control, because members are built in declaration order and control is built
    // from printers.
    ImagePrinterSystem printers{8, 10.5, 0.25, 50};
    DocControl control{printers};
    // Setup() reads the stored current layout, so a later Setup acts as a restart.
    Setup() { control.Setup(); }
    Doc &doc() { return control.aDoc(); }
};

QPushButton *Button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

QLineEdit *NameBox(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtLayout"));
}

QListWidget *List(QWidget *dialog)
{
    return dialog->findChild<QListWidget *>(QStringLiteral("lstLayout"));
}

// New empties the name box and makes it writable, so the typed text is the whole name.
// sameNameTwice would otherwise see two names run together.
void SaveNew(QWidget *dialog, const QString &typed)
{
    Button(dialog, "cmdNew")->click();
    QTest::keyClicks(NameBox(dialog), typed);
    Button(dialog, "cmdSave")->click();
}

// Sends a real mouse click at the row's centre. Unlike Select, this raises the click even on a row
// that is already current.
void Click(QListWidget *list, const QString &name)
{
    const auto rows = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!rows.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(rows.first()).center());
}

// Makes the row current without a click. The dialog copies the row's name into the box from that
// change, as loadMakesTemplateCurrent checks.
void Select(QWidget *dialog, const QString &name)
{
    const auto rows = List(dialog)->findItems(name, Qt::MatchExactly);
    QVERIFY(!rows.isEmpty());
    List(dialog)->setCurrentItem(rows.first());
}

} // namespace

class TestLoadSaveLayout : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with no stored templates or current layout.
    void init() { RemoveSection(AppName, QStringLiteral("AlbumPrinter")); }
    void namingMode();
    void slashesAreRefused();
    void blankNameSavesNothing();
    void sameNameTwice();
    void loadMakesTemplateCurrent();
    void deleteLeavesNoTrace();
    void templatePrintsLikeItsLayout();
    void namesDifferingInCaseAreOneTemplate_data();
    void namesDifferingInCaseAreOneTemplate();
    void clickOnCurrentRowCopiesName();
};

void TestLoadSaveLayout::namingMode()
{
    Setup s;
    frmLoadSaveLayout dialog(s.control);
    dialog.show();
    // The name box stays read-only until New is pressed.
    QVERIFY(NameBox(&dialog)->isReadOnly());
    Button(&dialog, "cmdNew")->click();
    QVERIFY(!NameBox(&dialog)->isReadOnly());
    // While naming, only Save and Close can be used, and the list is disabled.
    for (const char *off : {"cmdLoad", "cmdDelete"})
        QVERIFY(!Button(&dialog, off)->isEnabled());
    QVERIFY(!List(&dialog)->isEnabled());
    QVERIFY(Button(&dialog, "cmdSave")->isEnabled());
    QVERIFY(Button(&dialog, "cmdClose")->isEnabled());
}

void TestLoadSaveLayout::slashesAreRefused()
{
    Setup s;
    frmLoadSaveLayout dialog(s.control);
    dialog.show();
    SaveNew(&dialog, QStringLiteral("Sum/mer\\ 4x6"));
    QCOMPARE(LayoutStore::TemplateNames(), QStringList{QStringLiteral("Summer 4x6")});
    // The name just saved becomes the current row.
    QCOMPARE(List(&dialog)->currentItem()->text(), QStringLiteral("Summer 4x6"));
}

void TestLoadSaveLayout::blankNameSavesNothing()
{
    Setup s;
    frmLoadSaveLayout dialog(s.control);
    dialog.show();
    // A name made only of spaces is blank once trimmed. Nothing is saved, and the dialog still
    // leaves naming mode.
    SaveNew(&dialog, QStringLiteral("   "));
    QVERIFY(LayoutStore::TemplateNames().isEmpty());
    QCOMPARE(List(&dialog)->count(), 0);
    QVERIFY(NameBox(&dialog)->isReadOnly());
    QVERIFY(List(&dialog)->isEnabled());
}

void TestLoadSaveLayout::sameNameTwice()
{
    Setup s;
    frmLoadSaveLayout dialog(s.control);
    dialog.show();
    SaveNew(&dialog, QStringLiteral("Cards"));
    // The width is changed between the two saves, so the stored width shows which save won.
    s.doc().DefaultPhoto().setPrintWidth(1.5f);
    // Surrounding spaces are trimmed, so ' Cards ' is the same name as Cards.
    SaveNew(&dialog, QStringLiteral(" Cards "));
    QCOMPARE(LayoutStore::TemplateNames(), QStringList{QStringLiteral("Cards")});
    QCOMPARE(List(&dialog)->count(), 1);
    // The second save overwrote the first.
    Setup other;
    // A second control loads the template by its settings prefix, which reads the store rather
    // than the dialog.
    other.control.GetSetting(LayoutStore::TemplatePrefix(QStringLiteral("Cards")));
    QCOMPARE(other.doc().DefaultPhoto().PrintWidth(), 1.5f);
}

void TestLoadSaveLayout::loadMakesTemplateCurrent()
{
    Setup s;
    s.doc().DefaultPhoto().setPrintWidth(2.5f);
    s.doc().DefaultLabel().setLabelPosition(ItemLabel::Above);
    // Saved straight to the store. The document is then changed, so loading must bring back the
    // width of 2.5 and the Above position.
    LayoutStore::SaveTemplate(s.doc(), QStringLiteral("Above"));
    s.doc().DefaultPhoto().setPrintWidth(1.0f);
    s.doc().DefaultLabel().setLabelPosition(ItemLabel::Below);
    // A listed picture, to show that loading also reaches items already in the document.
    s.doc().Add(QStringLiteral("red_300x200.png"), QStringLiteral(KELVORA_FIXTURES "/print/"));

    WhenModalOf<frmLoadSaveLayout>([](frmLoadSaveLayout *dialog) {
        Select(dialog, QStringLiteral("Above"));
        QCOMPARE(NameBox(dialog)->text(), QStringLiteral("Above"));
        Button(dialog, "cmdLoad")->click();
    });
    // Returns true after Load.
    QVERIFY(LoadSaveLayout(s.control, nullptr));
    QCOMPARE(s.doc().DefaultPhoto().PrintWidth(), 2.5f);
    // The listed picture takes the loaded width as well.
    QCOMPARE(s.doc().Item(1)->PrintWidth(), 2.5f);
    // It is the current layout after a restart too.
    Setup restarted;
    QCOMPARE(restarted.doc().DefaultPhoto().PrintWidth(), 2.5f);
    QCOMPARE(restarted.doc().DefaultLabel().LabelPosition(), ItemLabel::Above);
}

void TestLoadSaveLayout::deleteLeavesNoTrace()
{
    Setup s;
    LayoutStore::SaveTemplate(s.doc(), QStringLiteral("Gone"));
    LayoutStore::SaveTemplate(s.doc(), QStringLiteral("Kept"));
    frmLoadSaveLayout dialog(s.control);
    dialog.show();
    Select(&dialog, QStringLiteral("Gone"));
    Button(&dialog, "cmdDelete")->click();
    QCOMPARE(LayoutStore::TemplateNames(), QStringList{QStringLiteral("Kept")});
    QCOMPARE(List(&dialog)->count(), 1);
    const QString gone = LayoutStore::TemplatePrefix(QStringLiteral("Gone"));
    // The template's DefaultPhoto section is gone from the store, not only its name.
    QVERIFY(ListSection(AppName, gone + QStringLiteral("\\DefaultPhoto")).isEmpty());
    // Delete with nothing selected does nothing.
    Button(&dialog, "cmdDelete")->click();
    QCOMPARE(LayoutStore::TemplateNames(), QStringList{QStringLiteral("Kept")});
}

void TestLoadSaveLayout::namesDifferingInCaseAreOneTemplate_data()
{
    // Whether PartyAB is already stored when the dialog opens, or is saved through it.
    QTest::addColumn<bool>("storedBefore");
    QTest::newRow("saved in this dialog") << false;
    QTest::newRow("already in the store") << true;
}

// The store ignores the case of names, so "partyab" saved beside "PartyAB" is
// an overwrite of that template, and deleting it leaves nothing listed.
void TestLoadSaveLayout::namesDifferingInCaseAreOneTemplate()
{
    QFETCH(bool, storedBefore);
    Setup s;
    LayoutStore::SaveTemplate(s.doc(), QStringLiteral("Kept"));
    if (storedBefore)
        LayoutStore::SaveTemplate(s.doc(), QStringLiteral("PartyAB"));
    frmLoadSaveLayout dialog(s.control);
    dialog.show();
    if (!storedBefore)
        SaveNew(&dialog, QStringLiteral("PartyAB"));
    // The width is changed before the second save, so the stored width shows whether it overwrote.
    s.doc().DefaultPhoto().setPrintWidth(1.5f);
    // Saving as partyab writes over PartyAB and keeps the stored spelling.
    SaveNew(&dialog, QStringLiteral("partyab"));

    const QStringList names{QStringLiteral("Kept"), QStringLiteral("PartyAB")};
    QCOMPARE(LayoutStore::TemplateNames(), names);
    QCOMPARE(List(&dialog)->count(), 2);
    // The list and the name box show the stored spelling, not the typed one.
    QCOMPARE(List(&dialog)->currentItem()->text(), QStringLiteral("PartyAB"));
    QCOMPARE(NameBox(&dialog)->text(), QStringLiteral("PartyAB"));
    Setup other;
    other.control.GetSetting(LayoutStore::TemplatePrefix(QStringLiteral("PartyAB")));
    QCOMPARE(other.doc().DefaultPhoto().PrintWidth(), 1.5f);

    // Delete acts on the current row, which is PartyAB.
    Button(&dialog, "cmdDelete")->click();
    QCOMPARE(LayoutStore::TemplateNames(), QStringList{QStringLiteral("Kept")});
    QCOMPARE(List(&dialog)->count(), 1);
    QCOMPARE(List(&dialog)->item(0)->text(), QStringLiteral("Kept"));
    QVERIFY(ListSection(AppName, LayoutStore::TemplatePrefix(QStringLiteral("PartyAB")) +
                                     QStringLiteral("\\DefaultPhoto"))
                .isEmpty());
    // Kept's settings survive, so deleting one template removes only its own sections.
    QVERIFY(!ListSection(AppName, LayoutStore::TemplatePrefix(QStringLiteral("Kept")) +
                                      QStringLiteral("\\DefaultPhoto"))
                 .isEmpty());
}

// After Delete the box is empty and the next row is current but not
// selected; clicking that row must still put its name in the box.
void TestLoadSaveLayout::clickOnCurrentRowCopiesName()
{
    Setup s;
    for (const char *name : {"One", "Two", "Three"})
        LayoutStore::SaveTemplate(s.doc(), QLatin1String(name));
    frmLoadSaveLayout dialog(s.control);
    dialog.show();
    // Waits until the dialog is exposed, so the row rectangles used for clicks are laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *list = List(&dialog);
    Click(list, QStringLiteral("Two"));
    QCOMPARE(NameBox(&dialog)->text(), QStringLiteral("Two"));
    Button(&dialog, "cmdDelete")->click();
    QVERIFY(NameBox(&dialog)->text().isEmpty());
    QVERIFY(list->currentItem());
    const QString current = list->currentItem()->text();
    // Clicking the current row must fill the box even though the current row does not change.
    Click(list, current);
    QCOMPARE(NameBox(&dialog)->text(), current);

    // Likewise after New and an empty Save, on the row that stayed current.
    Button(&dialog, "cmdNew")->click();
    // A Save with nothing typed leaves naming mode without saving, and the name box stays empty.
    Button(&dialog, "cmdSave")->click();
    QVERIFY(NameBox(&dialog)->text().isEmpty());
    Click(list, list->currentItem()->text());
    QCOMPARE(NameBox(&dialog)->text(), list->currentItem()->text());
}

namespace {
// Adds three copies of the fixture, lays them out and prints them. The target's finished images
// come back, so two layouts can be compared pixel for pixel.
QList<QImage> PrintThreePictures(Setup &s)
{
    for (int i = 0; i < 3; ++i)
        s.doc().Add(QStringLiteral("red_300x200.png"), QStringLiteral(KELVORA_FIXTURES "/print/"));
    // The layout is prepared before printing, so the pages use the current defaults.
    s.control.PrepareLayout();
    s.control.Print();
    return s.printers.target().finished();
}
} // namespace

void TestLoadSaveLayout::templatePrintsLikeItsLayout()
{
    QList<QImage> original;
    {
        Setup s;
        Doc &doc = s.doc();
        doc.DefaultPhoto().setPrintWidth(2.5f);
        doc.DefaultPhoto().setClipShape(PhotoItem::Ellipse);
        doc.DefaultPhoto().setFrame(true);
        doc.DefaultLabel().setStyle(ItemLabel::None);
        doc.Header().setStyle(HeaderFooter::PageNo);
        doc.DocSetting().setHAlignment(2);
        frmLoadSaveLayout dialog(s.control);
        dialog.show();
        SaveNew(&dialog, QStringLiteral("Ovals"));
        // Printed with the same control after saving, so original reflects the saved template.
        original = PrintThreePictures(s);
    }
    // The current layout goes back to a first run's; a new control is a restart.
    RemoveSection(AppName, QStringLiteral("AlbumPrinter\\Doc"));
    RemoveSection(AppName, QStringLiteral("AlbumPrinter\\DefaultPhoto"));
    Setup restarted;
    // Rectangle confirms that the restart did not pick up the ellipse from Ovals.
    QCOMPARE(restarted.doc().DefaultPhoto().ClipShape(), PhotoItem::Rectangle);
    // Only the template brings the ellipse, frame, header and alignment back.
    restarted.control.GetSetting(LayoutStore::TemplatePrefix(QStringLiteral("Ovals")));
    const QList<QImage> again = PrintThreePictures(restarted);
    // The list is checked to be non-empty, so the loop below compares at least one image.
    QVERIFY(!original.isEmpty());
    QCOMPARE(again.size(), original.size());
    for (int i = 0; i < original.size(); ++i)
        QCOMPARE(again.at(i), original.at(i));
}

QTEST_MAIN(TestLoadSaveLayout)
#include "tst_loadsavelayout.moc"
