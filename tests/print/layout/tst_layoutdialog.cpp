// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocControl.h"
#include "ImagePrinterSystem.h"
#include "LayoutCommands.h"
#include "LayoutControls.h"
#include "ModalHelper.h"
#include "SettingsStore.h"
#include "TestDoubles.h"
#include "frmLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace kelvora;

namespace {

// An 8 x 10.5 inch sheet with quarter-inch margins: 7.5 x 10 printable.
struct Setup
{
    // Declared before control because members are built in declaration order, and control is built
    // from printers, so printers must exist first.
    ImagePrinterSystem printers{8, 10.5, 0.25, 50};
    DocControl control{printers};
    // The document keeps the address of this test double once Setup hands it over, so it is only
    // good for as long as this Setup lives.
    test::FakeMeasurer measurer;
    Setup()
    {
        // Setup() reads the stored layout, so a second Setup in the same test reads back whatever
        // an earlier dialog stored; several tests use that as a restart.
        control.Setup();
        // The measurer is set after control.Setup(), on the document that call left in place.
        doc().setMeasurer(&measurer);
    }
    Doc &doc() { return control.aDoc(); }
};

// Finds a named descendant of type T. A miss logs the name before returning null, so a renamed
// control can be traced in the test log.
template <typename T> T *Child(QWidget *dialog, const QString &name)
{
    T *child = dialog->findChild<T *>(name);
    if (!child)
        qWarning("no control %s", qPrintable(name));
    return child;
}

// The line edit is emptied with select-all and Backspace, and the text is then sent as key clicks
// rather than through setText. This way the box's own input filtering runs, and numberEntry
// depends on that.
void Type(QWidget *dialog, const QString &box, const QString &text)
{
    auto *edit = Child<QLineEdit>(dialog, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Tab moves on, so the box rewrites itself as it would for a user.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Tests must wait until the dialog is the active window, or key clicks and focusWidget() would
// miss it. A failed QVERIFY here only returns from this helper; the test records the failure and
// carries on.
void Show(QWidget &dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// Option buttons are named group_index, so group optHeaderSetting with index 2 finds
// optHeaderSetting_2.
QAbstractButton *Option(QWidget *dialog, const QString &group, int index)
{
    return Child<QAbstractButton>(dialog, QStringLiteral("%1_%2").arg(group).arg(index));
}

// Clicks Ok and returns the text of the message it raised (empty for none).
QString PressOk(QWidget *dialog)
{
    // The watch ends with the click, so it cannot catch a later test's box.
    QString message;
    // If Ok raises a modal message box, click() does not return until that box closes. This timer
    // runs in the same thread, so it fires inside the box's event loop every 10 ms.
    QTimer watch;
    watch.setInterval(10);
    // Only a QMessageBox is recorded and closed; any other modal widget is left alone. done(0)
    // ends the box's exec so that click() can return.
    QObject::connect(&watch, &QTimer::timeout, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->done(0);
        }
    });
    watch.start();
    // When Ok raises nothing, the timer never finds a box and message stays empty.
    Child<QPushButton>(dialog, QStringLiteral("cmdOk"))->click();
    return message;
}

} // namespace

// Each slot drives a real frmLayout over a fresh Setup, then checks what Ok or Escape left in the
// document and in the settings store.
class TestLayoutDialog : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a first run's layout.
    void init() { RemoveSection(AppName, QStringLiteral("AlbumPrinter")); }
    // width and height are typed as text. message is the exact text Ok should raise, or empty when
    // the size is accepted.
    void sizeAgainstPrintableArea_data();
    void sizeAgainstPrintableArea();
    void headerLineAndSpacingCount();
    void extendMaximum_data();
    void extendMaximum();
    void numberEntry();
    void malformedNumberIsRefused();
    void headerTextBoxFollowsKind();
    void okReplacesAndStoresLayout();
    void labelKindOptions_data();
    void labelKindOptions();
    void ctrlTabWraps();
    void escapeChangesNothing();
};

void TestLayoutDialog::sizeAgainstPrintableArea_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message");
    // 7.5 equals the printable width, so a size that exactly fills the width is accepted. 8 is
    // over it by half an inch and is refused with a message quoting the 7.5 x 10 area.
    QTest::newRow("fits the width") << "7.5"
                                    << "2" << QString();
    QTest::newRow("wider than the paper")
        << "8"
        << "2"
        << "Photographic size larger than paper size!!\r\nThe paper size is 7.5Inch * 10Inch.";
    // Zero has its own message, checked before the paper size. The 0.0 row shows the value is
    // compared as a number, not as text.
    QTest::newRow("zero width") << "0"
                                << "2"
                                << "Photographic size should larger than zero!!";
    QTest::newRow("zero height") << "2"
                                 << "0.0"
                                 << "Photographic size should larger than zero!!";
}

void TestLayoutDialog::sizeAgainstPrintableArea()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, message);
    Setup s;
    // With the label switched off, only the typed size decides the outcome.
    s.doc().DefaultLabel().setStyle(ItemLabel::None);
    const float before = s.doc().DefaultPhoto().PrintWidth();
    // The last two arguments are the printable width and height, which the refusal message quotes
    // as 7.5Inch * 10Inch.
    frmLayout dialog(s.control, 7.5f, 10.0f);
    Show(dialog);
    Type(&dialog, QStringLiteral("txtPictureSizeX"), width);
    Type(&dialog, QStringLiteral("txtPictureSizeY"), height);
    // PressOk closes any box it finds, so after a refusal the dialog itself is still open.
    QCOMPARE(PressOk(&dialog), message);
    if (message.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.doc().DefaultPhoto().PrintWidth(), width.toFloat());
    } else {
        QVERIFY(dialog.isVisible());
        QCOMPARE(s.doc().DefaultPhoto().PrintWidth(), before);
    }
}

void TestLayoutDialog::headerLineAndSpacingCount()
{
    Setup s;
    Doc &doc = s.doc();
    doc.DefaultLabel().setStyle(ItemLabel::None);
    doc.Footer().setStyle(HeaderFooter::None);
    // Only a header takes room here: one line of its font plus the typed header spacing.
    doc.Header().setStyle(HeaderFooter::PageNo);
    // 9.6 points at 1.5 lines is 14.4 points: 0.2 inch.
    doc.Header().Font().setSize(9.6);
    frmLayout dialog(s.control, 7.5f, 10.0f);
    Show(dialog);
    Type(&dialog, QStringLiteral("txtHeaderSpacing"), QStringLiteral("0.1"));
    // The room left is 10 - 0.2 for the header line - 0.1 for the spacing = 9.7 inches, so a
    // height of 9.8 is refused.
    Type(&dialog, QStringLiteral("txtPictureSizeY"), QStringLiteral("9.8"));
    QVERIFY(PressOk(&dialog).startsWith(QStringLiteral("Photographic size larger")));
    // 9.6 is under the 9.7 inches left, so it is accepted and stored.
    Type(&dialog, QStringLiteral("txtPictureSizeY"), QStringLiteral("9.6"));
    QCOMPARE(PressOk(&dialog), QString());
    QCOMPARE(doc.DefaultPhoto().PrintHeight(), 9.6f);
}

void TestLayoutDialog::extendMaximum_data()
{
    // Four rows: the photo sizes typed into the dialog and the maximum that both extent spin boxes
    // must offer.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("maximum");
    // The rows fit a maximum of 24 per inch of the shorter side, cut to a whole number. 2 inches
    // gives 48 either way round, 1 inch gives 24, and 3 cm is 1.18 inches, giving 28.3 and so 28.
    QTest::newRow("3 x 2 inches") << 5 << "3"
                                  << "2" << 48;
    QTest::newRow("2 x 3 inches") << 5 << "2"
                                  << "3" << 48;
    QTest::newRow("1 x 1 inch") << 5 << "1"
                                << "1" << 24;
    QTest::newRow("3 x 6 cm") << 7 << "6"
                              << "3" << 28;
}

void TestLayoutDialog::extendMaximum()
{
    QFETCH(int, code);
    // Each row's integer code is converted to the unit its row name describes.
    const Unit unit = FromCode<Unit>(code);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, maximum);
    Setup s;
    // Both the control and the default photo get the unit, so the typed sizes are read in it.
    s.control.setPrintScale(unit);
    s.doc().DefaultPhoto().setPrintScale(unit);
    // 500 is far above any maximum the rows produce, which tests the clamp checked below.
    s.doc().DefaultPhoto().setFrameExtend(500);
    // A 100 x 100 printable area keeps every typed size from being refused, so only the extents
    // vary.
    frmLayout dialog(s.control, 100, 100);
    Show(dialog);
    // A stored extent beyond the end is shown at the end.
    QCOMPARE(Child<QSpinBox>(&dialog, QStringLiteral("txtFrameExtend"))->value(),
             dialog.FrameExtendMaximum());
    Type(&dialog, QStringLiteral("txtPictureSizeX"), width);
    Type(&dialog, QStringLiteral("txtPictureSizeY"), height);
    // The maximum is read again after typing: it follows the typed size, not the size the dialog
    // opened with.
    QCOMPARE(dialog.FrameExtendMaximum(), maximum);
    QCOMPARE(dialog.ShadowExtendMaximum(), maximum);
}

void TestLayoutDialog::numberEntry()
{
    Setup s;
    frmLayout dialog(s.control, 7.5f, 10.0f);
    Show(dialog);
    auto *box = Child<QLineEdit>(&dialog, QStringLiteral("txtPictureSpacingX"));
    // Letters, the minus, the comma and the space are dropped while typing, leaving 2.50. Tab then
    // makes the box rewrite it as 2.5.
    Type(&dialog, QStringLiteral("txtPictureSpacingX"), QStringLiteral("a2-,x.50 "));
    QCOMPARE(box->text(), QStringLiteral("2.5"));
    // Number boxes are right-aligned; only the horizontal alignment bits are compared.
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void TestLayoutDialog::malformedNumberIsRefused()
{
    Setup s;
    frmLayout dialog(s.control, 7.5f, 10.0f);
    Show(dialog);
    // Two points make the text unreadable as a number, so Ok raises the message and the dialog
    // stays open.
    Type(&dialog, QStringLiteral("txtPictureSpacingY"), QStringLiteral("1.2.3"));
    QCOMPARE(PressOk(&dialog), QStringLiteral("Please enter a number."));
    QVERIFY(dialog.isVisible());
    // An empty box is refused the same way rather than read as zero.
    Type(&dialog, QStringLiteral("txtPictureSpacingY"), QString());
    QCOMPARE(PressOk(&dialog), QStringLiteral("Please enter a number."));
    QVERIFY(dialog.isVisible());
}

void TestLayoutDialog::headerTextBoxFollowsKind()
{
    Setup s;
    frmLayout dialog(s.control, 7.5f, 10.0f);
    Show(dialog);
    auto *text = Child<QLineEdit>(&dialog, QStringLiteral("txtHeaderContext"));
    // There are six header kinds, 0 to 5. Only kind 2, the text kind as okReplacesAndStoresLayout
    // shows, takes typed text, so only then is the context box enabled.
    for (int kind = 0; kind < 6; ++kind) {
        Option(&dialog, QStringLiteral("optHeaderSetting"), kind)->click();
        QCOMPARE(text->isEnabled(), kind == 2);
    }
}

void TestLayoutDialog::okReplacesAndStoresLayout()
{
    Setup s;
    Doc &doc = s.doc();
    // The caption and frame type are set before the dialog and not touched in it. This shows Ok
    // keeps what the dialog did not change.
    doc.DefaultLabel().setCaption(QStringLiteral("typed"));
    doc.DefaultPhoto().setFrameType(3);
    // One picture is added to the list to check that Ok applies the new defaults to items already
    // there.
    doc.Add(QStringLiteral("red_300x200.png"), QStringLiteral(KELVORA_FIXTURES "/print/"));
    // The lambda is armed before SetDefaultLayout opens the dialog. It then drives that dialog and
    // presses Ok.
    WhenModalOf<frmLayout>([](frmLayout *dialog) {
        Option(dialog, QStringLiteral("optLabelPosition"), 1)->click();
        Option(dialog, QStringLiteral("optLabelAlignment"), 1)->click();
        Option(dialog, QStringLiteral("optLabelSetting"), 3)->click();
        Option(dialog, QStringLiteral("optHeaderSetting"), 2)->click();
        Type(dialog, QStringLiteral("txtHeaderContext"), QStringLiteral("Summer"));
        Option(dialog, QStringLiteral("optHAlignment"), 2)->click();
        Option(dialog, QStringLiteral("optShape"), 2)->click();
        // Checking the non-shadow box turns the shadow off, as the Shadow() check below expects.
        Child<QCheckBox>(dialog, QStringLiteral("chkNonShadow"))->setChecked(true);
        Type(dialog, QStringLiteral("txtPictureSizeX"), QStringLiteral("2.5"));
        Type(dialog, QStringLiteral("txtPictureSpacingX"), QStringLiteral("0.25"));
        QCOMPARE(PressOk(dialog), QString());
    });
    // Returns true because Ok accepted the dialog; escapeChangesNothing gets false.
    QVERIFY(SetDefaultLayout(s.control, nullptr));

    const ItemLabel &label = doc.DefaultLabel();
    QCOMPARE(label.LabelPosition(), ItemLabel::Below);
    // Alignment option index 1 is stored as 2, and the HAlignment index 2 clicked above is stored
    // as 3. Both are one above their option index.
    QCOMPARE(label.Alignment(), 2);
    QCOMPARE(label.Style(), ItemLabel::FileNameOnly);
    QCOMPARE(label.Caption(), QStringLiteral("typed"));
    QCOMPARE(doc.DefaultPhoto().FrameType(), 3);
    QCOMPARE(doc.DefaultPhoto().ClipShape(), PhotoItem::Circle);
    QCOMPARE(doc.DefaultPhoto().Shadow(), false);
    QCOMPARE(doc.Header().Style(), HeaderFooter::Text);
    QCOMPARE(doc.Header().Caption(), QStringLiteral("Summer"));
    QCOMPARE(doc.DocSetting().HAlignment(), 3);
    QCOMPARE(doc.DocSetting().SpacingX(), 0.25f);
    // The list item took the new defaults when the dialog closed.
    QCOMPARE(doc.Item(1)->PrintWidth(), 2.5f);
    QCOMPARE(doc.Item(1)->ClipShape(), PhotoItem::Circle);

    // Stored as the current layout: a fresh control reads it back.
    Setup again;
    QCOMPARE(again.doc().DefaultPhoto().PrintWidth(), 2.5f);
    QCOMPARE(again.doc().DefaultLabel().LabelPosition(), ItemLabel::Below);
    QCOMPARE(again.doc().Header().Caption(), QStringLiteral("Summer"));
    QCOMPARE(again.doc().DocSetting().SpacingX(), 0.25f);
}

void TestLayoutDialog::labelKindOptions_data()
{
    // option is the button index, caption is its text, and kind is the stored code. They follow no
    // single rule: option 4 is kind 1 but option 8 is kind 9. The && in a button text stands for
    // one literal &.
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << 4 << "User defined text" << 1;
    QTest::newRow("last written date and time") << 8 << "Last Written Date && Time" << 9;
    QTest::newRow("date taken") << 9 << "Date Taken" << 10;
    QTest::newRow("date and time taken") << 10 << "Date and Time Taken" << 11;
}

// The dialog shows the default label's kind on its option, and Ok stores the
// chosen option's kind in the document and the current layout.
void TestLayoutDialog::labelKindOptions()
{
    QFETCH(int, option);
    QFETCH(QString, caption);
    QFETCH(int, kind);
    Setup s;
    // The dialog should open with this kind's option checked.
    s.doc().DefaultLabel().setStyle(FromCode<ItemLabel::Kind>(kind));
    {
        frmLayout dialog(s.control, 7.5f, 10.0f);
        Show(dialog);
        // The anchors in the pattern keep any other name that merely starts with optLabelSetting
        // out of the count.
        const auto options = dialog.findChildren<QAbstractButton *>(
            QRegularExpression(QStringLiteral("^optLabelSetting_\\d+$")));
        QCOMPARE(options.size(), 11);
        QCOMPARE(Option(&dialog, QStringLiteral("optLabelSetting"), option)->text(), caption);
        QVERIFY(Option(&dialog, QStringLiteral("optLabelSetting"), option)->isChecked());
    }
    // The kind is reset to None, so Ok has to store the clicked kind rather than keep the one
    // already set.
    s.doc().DefaultLabel().setStyle(ItemLabel::None);
    WhenModalOf<frmLayout>([option](frmLayout *dialog) {
        Option(dialog, QStringLiteral("optLabelSetting"), option)->click();
        QCOMPARE(PressOk(dialog), QString());
    });
    QVERIFY(SetDefaultLayout(s.control, nullptr));
    QCOMPARE(ToCode(s.doc().DefaultLabel().Style()), kind);
    // The kind's code is stored as a decimal string under the Style key of the current layout's
    // DefaultLabel section.
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter\\DefaultLabel"),
                         QStringLiteral("Style"), QString()),
             QString::number(kind));
}

void TestLayoutDialog::ctrlTabWraps()
{
    Setup s;
    frmLayout dialog(s.control, 7.5f, 10.0f);
    Show(dialog);
    auto *tabs = Child<QTabWidget>(&dialog, QStringLiteral("tbstLayout"));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("fraPhotographicSize"));
    // The footer tab is at index 4. Ctrl+Tab from it goes back to the photographic-size tab, and
    // the next Ctrl+Tab goes on to spacing.
    tabs->setCurrentIndex(4);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("fraFooter"));
    // Keys are sent to the focused control, as a user's keys would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("fraPhotographicSize"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("fraSpacing"));
}

void TestLayoutDialog::escapeChangesNothing()
{
    Setup s;
    const float width = s.doc().DefaultPhoto().PrintWidth();
    const ItemLabel::Position position = s.doc().DefaultLabel().LabelPosition();
    WhenModalOf<frmLayout>([](frmLayout *dialog) {
        Type(dialog, QStringLiteral("txtPictureSizeX"), QStringLiteral("1"));
        Option(dialog, QStringLiteral("optLabelPosition"), 1)->click();
        // Escape rejects the dialog, so the size typed and the option clicked are dropped.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Returns false because the dialog was rejected.
    QVERIFY(!SetDefaultLayout(s.control, nullptr));
    QCOMPARE(s.doc().DefaultPhoto().PrintWidth(), width);
    QCOMPARE(s.doc().DefaultLabel().LabelPosition(), position);
}

// QTEST_MAIN creates the QApplication these widget tests need.
QTEST_MAIN(TestLayoutDialog)
#include "tst_layoutdialog.moc"
