// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocControl.h"
#include "ImagePrinterSystem.h"
#include "LayoutCommands.h"
#include "ModalHelper.h"
#include "SettingsStore.h"
#include "frmLayoutWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace kelvora;
using namespace Qt::StringLiterals;

namespace {

// 8 x 11 inches with quarter-inch margins: 7.5 x 10.5 printable.
struct Setup
{
    // Declared before control, because members are built in declaration order and control is built
    // from printers.
    ImagePrinterSystem printers{8, 11, 0.25, 50};
    DocControl control{printers};
    // Setup() reads the stored layout, so a second Setup in a test acts as a restart that sees
    // what the first one stored.
    Setup() { control.Setup(); }
    Doc &doc() { return control.aDoc(); }
};

QPushButton *Button(QWidget *wizard, const char *name)
{
    return wizard->findChild<QPushButton *>(QLatin1String(name));
}

QAbstractButton *Option(QWidget *wizard, const QString &name)
{
    return wizard->findChild<QAbstractButton *>(name);
}

void Show(QWidget &dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// Types into a box and leaves it with Tab, as a user does.
void Type(QWidget *box, const QString &text)
{
    box->setFocus();
    // selectAll is declared separately on QAbstractSpinBox and on QLineEdit, so the two kinds of
    // box are told apart here.
    if (auto *spin = qobject_cast<QSpinBox *>(box))
        spin->selectAll();
    else
        qobject_cast<QLineEdit *>(box)->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    // Leaving with Tab makes a spin box apply its range, which is the behaviour rowColLimits
    // checks.
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

class TestLayoutWizard : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with no stored AlbumPrinter section, as on a first run.
    void init() { RemoveSection(AppName, QStringLiteral("AlbumPrinter")); }
    void trimming_data();
    void trimming();
    void navigation();
    void rowColLimits_data();
    void rowColLimits();
    void finishAtOnceGivesTwoByTwo();
    void gridWithSpacing_data();
    void gridWithSpacing();
    void cancelChangesNothing();
    void spacingLeavingNoRoomIsRefused_data();
    void spacingLeavingNoRoomIsRefused();
};

void TestLayoutWizard::trimming_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("trimmed");
    // Trimmed cuts values down and never rounds them up. 2.5 loses its one decimal, 3.75 keeps one
    // of its two decimals, and 10/3 keeps five decimals.
    QTest::newRow("whole") << 3.0f << 3.0f;
    QTest::newRow("one decimal loses it") << 2.5f << 2.0f;
    QTest::newRow("two decimals") << 3.75f << 3.7f;
    QTest::newRow("seven digits") << 10.0f / 3.0f << 3.33333f;
}

void TestLayoutWizard::trimming()
{
    QFETCH(float, value);
    QFETCH(float, trimmed);
    QCOMPARE(frmLayoutWizard::Trimmed(value), trimmed);
}

void TestLayoutWizard::navigation()
{
    Setup s;
    frmLayoutWizard wizard(s.control);
    Show(wizard);
    QPushButton *back = Button(&wizard, "cmdBack");
    QPushButton *next = Button(&wizard, "cmdNext");
    // The wizard has steps 0 to 5. Back is disabled only on step 0, and Next only on step 5.
    QCOMPARE(wizard.step(), 0);
    QVERIFY(!back->isEnabled());
    QVERIFY(next->isEnabled());
    for (int step = 1; step <= 5; ++step) {
        next->click();
        QCOMPARE(wizard.step(), step);
        QVERIFY(back->isEnabled());
        QCOMPARE(next->isEnabled(), step < 5);
    }
    for (int step = 4; step >= 0; --step) {
        back->click();
        QCOMPARE(wizard.step(), step);
        QVERIFY(next->isEnabled());
        QCOMPARE(back->isEnabled(), step > 0);
    }
    // Finish is enabled on step 0 as well, so a layout can be finished without visiting the later
    // steps.
    QVERIFY(Button(&wizard, "cmdFinish")->isEnabled());
}

void TestLayoutWizard::rowColLimits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    // The box shows values from 1 to 50, so 60 shows 50 and 0 shows 1.
    QTest::newRow("above the end") << "60" << 50;
    QTest::newRow("zero") << "0" << 1;
    // Letters are dropped while typing, so 1x2 reads as 12.
    QTest::newRow("letters dropped") << "1x2" << 12;
    QTest::newRow("in range") << "7" << 7;
}

void TestLayoutWizard::rowColLimits()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    Setup s;
    frmLayoutWizard wizard(s.control);
    Show(wizard);
    Button(&wizard, "cmdNext")->click();
    Button(&wizard, "cmdNext")->click();
    auto *box = wizard.findChild<QSpinBox *>(QStringLiteral("txtRowCol_0"));
    Type(box, typed);
    // Both the value and the text are compared, so the digits shown must be the clamped value, not
    // what was typed.
    QCOMPARE(box->value(), shown);
    QCOMPARE(box->text(), QString::number(shown));
}

void TestLayoutWizard::finishAtOnceGivesTwoByTwo()
{
    Setup s;
    Doc &doc = s.doc();
    // A header, a frame and a centimetre scale are set first. The checks below then show that
    // Finish replaces them with the wizard's defaults.
    doc.Header().setStyle(HeaderFooter::PageNo);
    doc.DefaultPhoto().setFrame(true);
    s.control.setPrintScale(Unit::Centimetre);
    WhenModalOf<frmLayoutWizard>(
        [](frmLayoutWizard *wizard) { Button(wizard, "cmdFinish")->click(); });
    // Returns true because Finish accepted the wizard.
    QVERIFY(SetViaLayoutWizard(s.control, nullptr));
    QCOMPARE(doc.PrintScale(), Unit::Inch);
    QCOMPARE(s.control.Orientation(), PageOrientation::Portrait);
    // With two across and two down on 7.5 x 10.5: 7.5 / 2 = 3.75 is trimmed to 3.7, and 10.5 / 2 =
    // 5.25 is trimmed to 5.2.
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), 3.7f);
    QCOMPARE(doc.DefaultPhoto().PrintHeight(), 5.2f);
    QCOMPARE(doc.DocSetting().SpacingX(), 0.0f);
    QCOMPARE(doc.DocSetting().HAlignment(), 2);
    QCOMPARE(doc.DocSetting().VAlignment(), 2);
    QCOMPARE(doc.Header().Style(), HeaderFooter::None);
    QCOMPARE(doc.DefaultLabel().Style(), ItemLabel::None);
    QVERIFY(!doc.DefaultPhoto().Frame());
    QCOMPARE(doc.DefaultPhoto().Rotate().kind, RotationKind::Auto);
    // Two across and two down give four pictures per page.
    QCOMPARE(s.control.ItemPerPage(), 4);
    // Stored as the current layout.
    Setup restarted;
    QCOMPARE(restarted.doc().DefaultPhoto().PrintWidth(), 3.7f);
    QCOMPARE(restarted.doc().PrintScale(), Unit::Inch);
}

void TestLayoutWizard::gridWithSpacing_data()
{
    QTest::addColumn<QString>("across");
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<bool>("cm");
    QTest::addColumn<float>("spacingX");
    QTest::addColumn<float>("width");
    // Three across with no spacing: 7.5 / 3 = 2.5, which is trimmed to 2.0.
    QTest::newRow("3 across, no spacing") << "3" << QString() << false << 0.0f << 2.0f;
    // The 1 cm spacing is stored in inches, about 0.3937. The width is what is left of 7.5 after
    // one gap, halved and then trimmed.
    QTest::newRow("2 across, 1 cm")
        << "2"
        << "1" << true << 1.0f / 2.54f << frmLayoutWizard::Trimmed((7.5f - 1 / 2.54f) / 2);
    // (7.5 - 0.5) / 2 = 3.5, which is trimmed to 3.0.
    QTest::newRow("2 across, 0.5 inch") << "2"
                                        << "0.5" << false << 0.5f << 3.0f;
}

void TestLayoutWizard::gridWithSpacing()
{
    QFETCH(QString, across);
    QFETCH(QString, spacing);
    QFETCH(bool, cm);
    QFETCH(float, spacingX);
    QFETCH(float, width);
    Setup s;
    frmLayoutWizard wizard(s.control);
    Show(wizard);
    Type(wizard.findChild<QSpinBox *>(QStringLiteral("txtRowCol_0")), across);
    if (!spacing.isEmpty()) {
        // optSpacingX_1 turns on the spacing box, as the check that follows confirms.
        Option(&wizard, QStringLiteral("optSpacingX_1"))->click();
        auto *box = wizard.findChild<QLineEdit *>(QStringLiteral("txtPictureSpacingX"));
        QVERIFY(box->isEnabled());
        Type(box, spacing);
    }
    // optScale_1 chooses centimetres, so the typed 1 is read as 1 cm.
    if (cm)
        Option(&wizard, QStringLiteral("optScale_1"))->click();
    // The wizard is not run modally here, so result() shows whether Finish accepted it.
    Button(&wizard, "cmdFinish")->click();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(s.doc().DocSetting().SpacingX(), spacingX);
    if (cm)
        QVERIFY(qAbs(spacingX - 0.3937f) < 1e-4f);
    QCOMPARE(s.doc().DefaultPhoto().PrintWidth(), width);
}

void TestLayoutWizard::cancelChangesNothing()
{
    Setup s;
    Doc &doc = s.doc();
    // Centimetres are set so that a Finish would visibly switch to inches, as
    // finishAtOnceGivesTwoByTwo shows.
    s.control.setPrintScale(Unit::Centimetre);
    const float width = doc.DefaultPhoto().PrintWidth();
    const ItemLabel::Kind label = doc.DefaultLabel().Style();
    WhenModalOf<frmLayoutWizard>([](frmLayoutWizard *wizard) {
        // optOrientation_1 is landscape, and Escape must drop it.
        Option(wizard, QStringLiteral("optOrientation_1"))->click();
        QTest::keyClick(wizard, Qt::Key_Escape);
    });
    QVERIFY(!SetViaLayoutWizard(s.control, nullptr));
    QCOMPARE(doc.PrintScale(), Unit::Centimetre);
    QCOMPARE(s.control.Orientation(), PageOrientation::Portrait);
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), width);
    QCOMPARE(doc.DefaultLabel().Style(), label);
}

void TestLayoutWizard::spacingLeavingNoRoomIsRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<bool>("landscape");
    // Printable area 7.5 x 10.5 inches, 10.5 x 7.5 in landscape.
    QTest::newRow("2 across, 10 inches") << u"X"_s << u"2"_s << u"10"_s << false;
    // Two gaps of 3.75 fill the whole 7.5, leaving cells zero wide.
    QTest::newRow("3 across, exactly the width") << u"X"_s << u"3"_s << u"3.75"_s << false;
    // Two gaps of 3 leave 1.5, which is 0.5 per cell, and Trimmed cuts 0.5 to 0.0.
    QTest::newRow("3 across, 0.5 trimmed to nothing") << u"X"_s << u"3"_s << u"3"_s << false;
    // One 11-inch gap down is already more than the 10.5-inch height.
    QTest::newRow("2 down, 11 inches") << u"Y"_s << u"2"_s << u"11"_s << false;
    // In landscape the area is 10.5 wide, so 11 inches across leaves no room.
    QTest::newRow("landscape, 2 across, 11 inches") << u"X"_s << u"2"_s << u"11"_s << true;
    // In landscape the height is 7.5, so 8 inches down leaves no room.
    QTest::newRow("landscape, 2 down, 8 inches") << u"Y"_s << u"2"_s << u"8"_s << true;
}

// A layout whose cells have no width or height is refused with a message; the
// wizard stays open on its step and the document and store keep the old layout.
void TestLayoutWizard::spacingLeavingNoRoomIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, count);
    QFETCH(QString, spacing);
    QFETCH(bool, landscape);
    Setup s;
    Doc &doc = s.doc();
    s.control.setPrintScale(Unit::Centimetre);
    const float width = doc.DefaultPhoto().PrintWidth();
    const float height = doc.DefaultPhoto().PrintHeight();
    frmLayoutWizard wizard(s.control);
    Show(wizard);
    // X picks the across count box and Y picks the down count box.
    Type(wizard.findChild<QSpinBox *>(box == u"X" ? QStringLiteral("txtRowCol_0")
                                                  : QStringLiteral("txtRowCol_1")),
         count);
    // optSpacingX_1 or optSpacingY_1 enables the spacing box for the same direction.
    Option(&wizard, QStringLiteral("optSpacing%1_1").arg(box))->click();
    Type(wizard.findChild<QLineEdit *>(QStringLiteral("txtPictureSpacing") + box), spacing);
    // Landscape is chosen after the spacing, so the check on Finish uses the swapped area.
    if (landscape)
        Option(&wizard, QStringLiteral("optOrientation_1"))->click();
    // Four Next clicks bring the wizard to step 4, where it must still be after the refusal.
    for (int i = 0; i < 4; ++i)
        Button(&wizard, "cmdNext")->click();

    QString told;
    // Armed before Finish, because the message box is modal: the lambda records the text and
    // accepts the box while click() waits.
    WhenModalOf<QMessageBox>([&told, &wizard](QMessageBox *box) {
        told = box->text();
        // When KELVORA_SHOTS is set, pictures of the wizard and the box are saved in that folder.
        // When it is unset, nothing is written.
        const QString shots = qEnvironmentVariable("KELVORA_SHOTS");
        if (!shots.isEmpty()) {
            wizard.grab().save(shots + QStringLiteral("/wizard-no-room.png"));
            box->grab().save(shots + QStringLiteral("/wizard-no-room-message.png"));
        }
        box->accept();
    });
    Button(&wizard, "cmdFinish")->click();
    QVERIFY2(told.startsWith(QStringLiteral("Photographic size should larger than zero!!")),
             qPrintable(told));
    // The message also quotes the page size in inches.
    QVERIFY2(told.contains(QStringLiteral("Inch * ")), qPrintable(told));
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.step(), 4);
    QCOMPARE(s.control.Orientation(), PageOrientation::Portrait);
    QCOMPARE(doc.PrintScale(), Unit::Centimetre);
    QCOMPARE(doc.DefaultPhoto().PrintWidth(), width);
    QCOMPARE(doc.DefaultPhoto().PrintHeight(), height);
    // Nothing was written under the current layout's DefaultPhoto section.
    QVERIFY(ListSection(AppName, QStringLiteral("AlbumPrinter\\DefaultPhoto")).isEmpty());
}

QTEST_MAIN(TestLayoutWizard)
#include "tst_layoutwizard.moc"
