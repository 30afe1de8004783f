// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSwatch.h"
#include "Doc.h"
#include "ItemSetRows.h"
#include "LabelKinds.h"
#include "ModalHelper.h"
#include "PhotoItem.h"
#include "Units.h"
#include "frmItemSet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <climits>
#include <functional>
#include <memory>

using namespace kelvora;

namespace {

// A picture item in inches, 3 by 2, with its own look.
std::unique_ptr<PhotoItem> MakePicture()
{
    auto photo = std::make_unique<PhotoItem>();
    photo->setFilePath(QStringLiteral("/pics/"));
    photo->setFileNameWExt(QStringLiteral("beach.jpg"));
    photo->setPrintScale(Unit::Inch);
    photo->setPrintWidth(3);
    photo->setPrintHeight(2);
    photo->setAsDefault(false);
    photo->setFrame(true);
    photo->setFrameExtend(5);
    photo->setFrameColor(0x0000FF); // red
    photo->setShadow(false);
    photo->setShadowExtend(10);
    photo->setShadowColor(0x555555);
    photo->setShadowDirection(PhotoItem::LowerLeft);
    photo->setRotate(ItemRotation::FromStored(-45));
    photo->setClipShape(PhotoItem::Ellipse);
    ItemLabel &label = photo->ItemLabel();
    label.setAsDefault(false);
    label.setCaption(QStringLiteral("Summer"));
    label.setFontColor(0xFF0000); // blue
    label.setStyle(ItemLabel::PathAndName);
    label.setAlignment(1); // right
    return photo;
}

// Joins the item's and its label's written settings, both in the C locale so decimal marks do not
// depend on the machine, into one string that tests compare before and after a dialog.
QString Snapshot(const PhotoItem &photo)
{
    return photo.GetDOCFileSetting(false, QLocale::c()) +
           photo.ItemLabel().GetDOCFileSetting(false, QLocale::c());
}

// Finds a control by object name; a missing name stops the run with qFatal because QVERIFY only
// returns, which a helper returning a pointer cannot do.
template <typename T> T *Child(const QWidget &dialog, const char *name)
{
    T *child = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// An option array is a QButtonGroup named after the array whose button ids are the row numbers, so
// checkedId is the checked row, or -1 when none is.
int CheckedRow(const QWidget &dialog, const char *array)
{
    return Child<QButtonGroup>(dialog, array)->checkedId();
}

// Near the left edge: check boxes and option buttons take clicks only on
// their indicator and caption, not on the rest of a wide cell.
void ClickButton(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ClickRow(const QWidget &dialog, const char *array, int row)
{
    QAbstractButton *button = Child<QButtonGroup>(dialog, array)->button(row);
    // On failure QVERIFY returns only from this helper; the failure is still recorded, and the
    // test goes on without the click.
    QVERIFY(button);
    ClickButton(button);
}

void Click(const QWidget &dialog, const char *name)
{
    ClickButton(Child<QAbstractButton>(dialog, name));
}

} // namespace

// The first seven pairs check the row and code tables on their own; the rest open frmItemSet on a
// MakePicture item, drive it with clicks, and read the item back after Ok, Cancel or Escape.
class tst_ItemSet : public QObject
{
    Q_OBJECT

private slots:
    void labelRows_data();
    void labelRows();
    void labelRowForKindWithoutOption_data();
    void labelRowForKindWithoutOption();
    void labelKindOptions_data();
    void labelKindOptions();
    void alignmentRows_data();
    void alignmentRows();
    void rotationRows_data();
    void rotationRows();
    void userAngle_data();
    void userAngle();
    void roundHalfEven_data();
    void roundHalfEven();

    void opensShowingItem();
    void extendLimits_data();
    void extendLimits();
    void setAsDefaultTogglesFrames();
    void userDefineEnablesAngle();
    void okWritesPages();
    void okWithSetAsDefaultWritesOnlyFlags();
    void cancelChangesNothing();
    void colorDialog();
    void ctrlTabCyclesTabs();
    void openedThroughDocument();
    void grab();
};

void tst_ItemSet::labelRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("style");
    // Rows do not follow code order: row 1 holds code 3 and row 4 holds code 1, and code 5 has no
    // row at all.
    const int styles[] = {0, 3, 4, 2, 1, 6, 7, 8, 9, 10, 11};
    // Guards the table above: with a different row count, styles[] would be read past its end or
    // rows would go unchecked.
    QCOMPARE(LabelKinds::RowCount(), 11);
    for (int row = 0; row < 11; ++row)
        QTest::addRow("row %d", row) << row << styles[row];
}

void tst_ItemSet::labelRows()
{
    QFETCH(int, row);
    QFETCH(int, style);
    // Both directions are compared, so every row maps to a code and back to the same row.
    QCOMPARE(ToCode(LabelKinds::KindAt(row)), style);
    QCOMPARE(LabelKinds::RowOf(FromCode<ItemLabel::Kind>(style)), row);
}

void tst_ItemSet::labelRowForKindWithoutOption_data()
{
    QTest::addColumn<int>("style");
    // A kind that exists but has no option, and codes outside the range on either side, all fall
    // back to row 0.
    QTest::newRow("path, name and extension") << 5;
    QTest::newRow("unknown") << 12;
    QTest::newRow("negative") << -1;
}

void tst_ItemSet::labelRowForKindWithoutOption()
{
    QFETCH(int, style);
    QCOMPARE(LabelKinds::RowOf(FromCode<ItemLabel::Kind>(style)), 0);
}

void tst_ItemSet::labelKindOptions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << 4 << "Text" << 1;
    // A double ampersand in a button's text shows one literal ampersand, since a single one marks
    // a mnemonic.
    QTest::newRow("last written date and time") << 8 << "Last Written Date && Time" << 9;
    QTest::newRow("date taken") << 9 << "Date Taken" << 10;
    QTest::newRow("date and time taken") << 10 << "Date and Time Taken" << 11;
}

// The page shows a stored kind on its row and Ok stores the row's kind.
void tst_ItemSet::labelKindOptions()
{
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(int, kind);
    auto photo = MakePicture();
    photo->ItemLabel().setStyle(FromCode<ItemLabel::Kind>(kind));
    {
        frmItemSet dialog(*photo);
        dialog.show();
        auto *group = Child<QButtonGroup>(dialog, "optLabelSetting");
        QCOMPARE(group->buttons().size(), 11);
        QCOMPARE(group->button(row)->text(), caption);
        QCOMPARE(group->checkedId(), row);
    }
    // Starting the second dialog from None means only the row click can have put the expected kind
    // into the label.
    photo->ItemLabel().setStyle(ItemLabel::None);
    frmItemSet dialog(*photo);
    dialog.show();
    // The label page is made current before its rows are clicked, as the other tests here do.
    Child<QTabWidget>(dialog, "tbstLayout")->setCurrentIndex(1);
    ClickRow(dialog, "optLabelSetting", row);
    Click(dialog, "cmdOk");
    QCOMPARE(ToCode(photo->ItemLabel().Style()), kind);
}

void tst_ItemSet::alignmentRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("alignment");
    // Row order and stored code differ: Center is row 1 but code 2, and Right is row 2 but code 1.
    QTest::newRow("Left") << 0 << 0;
    QTest::newRow("Center") << 1 << 2;
    QTest::newRow("Right") << 2 << 1;
}

void tst_ItemSet::alignmentRows()
{
    QFETCH(int, row);
    QFETCH(int, alignment);
    QCOMPARE(ItemSetRows::AlignmentFromRow(row), alignment);
    QCOMPARE(ItemSetRows::RowFromAlignment(alignment), row);
}

void tst_ItemSet::rotationRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("rotate");
    // The fixed rows take 1 as the angle to show that they ignore it; only row 5, User Define,
    // uses it, storing it negated.
    QTest::newRow("Auto") << 0 << 1 << 1;
    QTest::newRow("Rotate 90D") << 1 << 1 << 2;
    QTest::newRow("None") << 2 << 1 << 0;
    QTest::newRow("Rotate -90D") << 3 << 1 << 3;
    QTest::newRow("Rotate 180D") << 4 << 1 << 4;
    QTest::newRow("User Define 45") << 5 << 45 << -45;
    // A full turn stays 360 on the way in and back; it is not stored as 0.
    QTest::newRow("User Define 360") << 5 << 360 << -360;
}

void tst_ItemSet::rotationRows()
{
    QFETCH(int, row);
    QFETCH(int, angle);
    QFETCH(int, rotate);
    QCOMPARE(ItemSetRows::RotateFromRow(row, angle).ToStored(), rotate);
    QCOMPARE(ItemSetRows::RowFromRotate(ItemRotation::FromStored(rotate)), row);
}

void tst_ItemSet::userAngle_data()
{
    QTest::addColumn<int>("rotate");
    QTest::addColumn<int>("angle");
    QTest::newRow("45") << -45 << 45;
    QTest::newRow("360") << -360 << 360;
    // Stored values past one turn come back modulo 360: -400 shows 40, but a whole number of turns
    // shows 360, not 0.
    QTest::newRow("past a full turn") << -400 << 40;
    QTest::newRow("two full turns") << -720 << 360;
    // INT_MIN cannot be negated in int, so the expected angle is its magnitude modulo 360 taken in
    // 64 bits, which is 128.
    QTest::newRow("lowest int") << INT_MIN << static_cast<int>(2147483648LL % 360);
}

void tst_ItemSet::userAngle()
{
    QFETCH(int, rotate);
    QFETCH(int, angle);
    QCOMPARE(ItemSetRows::RowFromRotate(ItemRotation::FromStored(rotate)),
             ItemSetRows::UserDefineRow);
    QCOMPARE(ItemSetRows::UserAngleFromRotate(ItemRotation::FromStored(rotate)), angle);
}

void tst_ItemSet::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // Exact halves go to the even neighbour (0.5 to 0, 2.5 to 2, -2.5 to -2); anything above a
    // half, such as 2.51, rounds up to 3.
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("2.51") << 2.51 << 3;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-2.5") << -2.5 << -2;
}

void tst_ItemSet::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(ItemSetRows::RoundHalfEven(value), rounded);
}

// The dialog is not shown here, so these checks see only what the constructor put into the
// controls.
void tst_ItemSet::opensShowingItem()
{
    auto photo = MakePicture();
    frmItemSet dialog(*photo);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Item Setting - /pics/beach.jpg"));

    auto *tabs = Child<QTabWidget>(dialog, "tbstLayout");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("&Photographic"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("&Label"));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("fraPhotographicSize"));

    QVERIFY(!Child<QCheckBox>(dialog, "chkPhotoSetAsDefault")->isChecked());
    // The stored rotation of -45 opens on row 5, User Define, with the angle box showing 45.
    QCOMPARE(CheckedRow(dialog, "optRotation"), 5);
    QCOMPARE(Child<QSpinBox>(dialog, "udRotate")->value(), 45);
    QCOMPARE(CheckedRow(dialog, "optShape"), 3);
    // The check boxes are the opposite of the item's flags: Frame true leaves chkNonFrame clear,
    // and Shadow false checks chkNonShadow.
    QVERIFY(!Child<QCheckBox>(dialog, "chkNonFrame")->isChecked());
    QCOMPARE(Child<QSpinBox>(dialog, "udFrameExtend")->value(), 5);
    // The stored 0x0000FF shows as Qt::red, so a stored colour keeps red in its lowest byte.
    QCOMPARE(Child<ColorSwatch>(dialog, "shpFrameColor")->color(), QColor(Qt::red));
    QVERIFY(Child<QCheckBox>(dialog, "chkNonShadow")->isChecked());
    QCOMPARE(Child<QSpinBox>(dialog, "udShadowExtend")->value(), 10);
    QCOMPARE(Child<ColorSwatch>(dialog, "shpShadowColor")->modelColor(), 0x555555);
    QCOMPARE(CheckedRow(dialog, "optShadowDirection"), 2);

    QVERIFY(!Child<QCheckBox>(dialog, "chkLabelSetAsDefault")->isChecked());
    QCOMPARE(Child<QLineEdit>(dialog, "txtLabelCaption")->text(), QStringLiteral("Summer"));
    QCOMPARE(Child<ColorSwatch>(dialog, "shpLabelColor")->color(), QColor(Qt::blue));
    QCOMPARE(CheckedRow(dialog, "optLabelSetting"), 2);
    // Alignment 1 (right) opens on row 2, matching alignmentRows.
    QCOMPARE(CheckedRow(dialog, "optLabelAlignment"), 2);
}

void tst_ItemSet::extendLimits_data()
{
    QTest::addColumn<Unit>("scale");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("extend");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("shown");

    // A third of 2 inches is 48 points.
    QTest::newRow("inside the limit") << Unit::Inch << 3.0f << 2.0f << 5.0f << 48 << 5;
    // An extend above the limit is clamped to the maximum in the box, and accepting writes the
    // clamped value back to the item.
    QTest::newRow("over the limit") << Unit::Inch << 3.0f << 2.0f << 60.0f << 48 << 48;
    // The limit comes from the shorter printed side: 0.5 inch is 36 points, and a third of that is
    // 12.
    QTest::newRow("shorter side is the width") << Unit::Inch << 0.5f << 2.0f << 60.0f << 12 << 12;
    // 0.1 inch gives 2.4 points.
    QTest::newRow("thin picture") << Unit::Inch << 3.0f << 0.1f << 3.0f << 2 << 2;
    // 1 cm gives 9.45 points.
    QTest::newRow("centimetres") << Unit::Centimetre << 3.0f << 1.0f << 20.0f << 9 << 9;
    // The limit rounds half to even as well: a shorter side of 7.5 points gives 2.5 and then 2,
    // while 10.5 points gives 3.5 and then 4.
    QTest::newRow("limit 2.5 rounds down") << Unit::Point << 9.0f << 7.5f << 20.0f << 2 << 2;
    QTest::newRow("limit 3.5 rounds up") << Unit::Point << 10.5f << 12.0f << 20.0f << 4 << 4;
    // The shown extend rounds the same way, so 2.5 shows as 2 and 3.5 as 4.
    QTest::newRow("width 2.5 shows 2") << Unit::Inch << 3.0f << 2.0f << 2.5f << 48 << 2;
    QTest::newRow("width 3.5 shows 4") << Unit::Inch << 3.0f << 2.0f << 3.5f << 48 << 4;
    // An extend of 0 is raised to 1, the lower end of the box.
    QTest::newRow("below the lower end") << Unit::Inch << 3.0f << 2.0f << 0.0f << 48 << 1;
    // 0.01 inch is 0.72 points, a third of that is 0.24 and rounds to 0, so the maximum is 0 and
    // the value goes down to 0 with it.
    QTest::newRow("no room at all") << Unit::Inch << 3.0f << 0.01f << 3.0f << 0 << 0;
}

void tst_ItemSet::extendLimits()
{
    QFETCH(Unit, scale);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(float, extend);
    QFETCH(int, maximum);
    QFETCH(int, shown);

    auto photo = MakePicture();
    photo->setPrintScale(scale);
    photo->setPrintWidth(width);
    photo->setPrintHeight(height);
    photo->setFrameExtend(extend);
    // Frame and shadow share one limit, so a single extend checks both boxes in the loop below.
    photo->setShadowExtend(extend);
    frmItemSet dialog(*photo);

    for (const char *name : {"udFrameExtend", "udShadowExtend"}) {
        auto *upDown = Child<QSpinBox>(dialog, name);
        QCOMPARE(upDown->maximum(), maximum);
        QCOMPARE(upDown->value(), shown);
    }
    // Accepting without showing writes the pages back as Ok does; what is written is the shown,
    // rounded value.
    dialog.accept();
    QCOMPARE(photo->FrameExtend(), float(shown));
    QCOMPARE(photo->ShadowExtend(), float(shown));
}

void tst_ItemSet::setAsDefaultTogglesFrames()
{
    auto photo = MakePicture();
    photo->setAsDefault(true);
    photo->ItemLabel().setAsDefault(true);
    frmItemSet dialog(*photo);
    dialog.show();

    // These group boxes are disabled while their page's Set-as-default box is checked.
    const char *photoFrames[] = {"fraRotate", "fraPhotoShape", "fraFrame", "fraShadow"};
    const char *labelFrames[] = {"fraLabelGeneral", "fraLabelAlignment", "fraLabelFont"};
    auto expectEnabled = [&](const auto &frames, bool enabled) {
        for (const char *name : frames)
            QVERIFY2(Child<QGroupBox>(dialog, name)->isEnabled() == enabled, name);
    };
    expectEnabled(photoFrames, false);
    expectEnabled(labelFrames, false);

    // Each Set-as-default box governs only its own page's frames; the label page stays disabled
    // here.
    Click(dialog, "chkPhotoSetAsDefault");
    expectEnabled(photoFrames, true);
    expectEnabled(labelFrames, false);

    Child<QTabWidget>(dialog, "tbstLayout")->setCurrentIndex(1);
    Click(dialog, "chkLabelSetAsDefault");
    expectEnabled(labelFrames, true);
    Click(dialog, "chkLabelSetAsDefault");
    expectEnabled(labelFrames, false);
    expectEnabled(photoFrames, true);
}

void tst_ItemSet::userDefineEnablesAngle()
{
    auto photo = MakePicture();
    // Rotate90 opens on row 1, and a fixed row leaves the angle box disabled.
    photo->setRotate({RotationKind::Rotate90});
    frmItemSet dialog(*photo);
    dialog.show();
    auto *angle = Child<QSpinBox>(dialog, "udRotate");
    QCOMPARE(CheckedRow(dialog, "optRotation"), 1);
    QVERIFY(!angle->isEnabled());

    ClickRow(dialog, "optRotation", 5);
    QVERIFY(angle->isEnabled());
    ClickRow(dialog, "optRotation", 0);
    QVERIFY(!angle->isEnabled());
}

void tst_ItemSet::okWritesPages()
{
    auto photo = MakePicture();
    // A kind with no row opens on row 0, and Ok stores row 0's kind, so the label comes back as
    // None.
    photo->ItemLabel().setStyle(ItemLabel::PathNameExt); // has no option row
    frmItemSet dialog(*photo);
    dialog.show();
    QCOMPARE(CheckedRow(dialog, "optLabelSetting"), 0);

    // Row 3 stores RotateMinus90 and shape row 1 stores RoundedRectangle, as checked after Ok.
    ClickRow(dialog, "optRotation", 3);
    ClickRow(dialog, "optShape", 1);
    // Checking chkNonFrame turns the frame off, but the extend set next is still written as 7.
    Click(dialog, "chkNonFrame");
    Child<QSpinBox>(dialog, "udFrameExtend")->setValue(7);
    Click(dialog, "chkNonShadow");
    Child<QSpinBox>(dialog, "udShadowExtend")->setValue(12);
    ClickRow(dialog, "optShadowDirection", 1);
    // The colour written has its bytes the other way round from RGB: 0x10, 0x20, 0x30 stores
    // 0x302010.
    Child<ColorSwatch>(dialog, "shpShadowColor")->setColor(QColor(0x10, 0x20, 0x30));

    Child<QTabWidget>(dialog, "tbstLayout")->setCurrentIndex(1);
    Child<QLineEdit>(dialog, "txtLabelCaption")->setText(QStringLiteral("Winter"));
    ClickRow(dialog, "optLabelAlignment", 1);
    Click(dialog, "cmdOk");

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!photo->AsDefault());
    QCOMPARE(photo->Rotate().kind, RotationKind::RotateMinus90);
    QCOMPARE(photo->ClipShape(), PhotoItem::RoundedRectangle);
    QCOMPARE(photo->Frame(), false);
    QCOMPARE(photo->FrameExtend(), 7.0f);
    QCOMPARE(photo->FrameColor(), 0x0000FF);
    QCOMPARE(photo->Shadow(), true);
    QCOMPARE(photo->ShadowExtend(), 12.0f);
    QCOMPARE(photo->ShadowDirection(), PhotoItem::UpperRight);
    QCOMPARE(photo->ShadowColor(), 0x302010);

    const ItemLabel &label = photo->ItemLabel();
    QVERIFY(!label.AsDefault());
    QCOMPARE(label.Style(), ItemLabel::None);
    QCOMPARE(label.Caption(), QStringLiteral("Winter"));
    QCOMPARE(label.Alignment(), 2);
    QCOMPARE(label.FontColor(), 0xFF0000);

    // The user angle travels negated.
    frmItemSet again(*photo);
    ClickRow(again, "optRotation", 5);
    Child<QSpinBox>(again, "udRotate")->setValue(270);
    again.accept();
    QCOMPARE(photo->Rotate().ToStored(), -270);
}

// With both Set-as-default boxes checked, Ok writes only the two flags: every edit made before it
// is dropped, so the item matches a fresh picture with just the flags set.
void tst_ItemSet::okWithSetAsDefaultWritesOnlyFlags()
{
    auto photo = MakePicture();
    auto expected = MakePicture();
    expected->setAsDefault(true);
    expected->ItemLabel().setAsDefault(true);

    frmItemSet dialog(*photo);
    dialog.show();
    ClickRow(dialog, "optRotation", 0);
    ClickRow(dialog, "optShape", 0);
    Click(dialog, "chkNonFrame");
    Child<QSpinBox>(dialog, "udFrameExtend")->setValue(9);
    Click(dialog, "chkPhotoSetAsDefault");
    Child<QTabWidget>(dialog, "tbstLayout")->setCurrentIndex(1);
    ClickRow(dialog, "optLabelSetting", 1);
    Child<QLineEdit>(dialog, "txtLabelCaption")->setText(QStringLiteral("changed"));
    Click(dialog, "chkLabelSetAsDefault");
    Click(dialog, "cmdOk");

    QCOMPARE(Snapshot(*photo), Snapshot(*expected));
}

void tst_ItemSet::cancelChangesNothing()
{
    auto photo = MakePicture();
    // 2.5 would show as 2, so an Ok would change it; Cancel must leave even this value untouched.
    photo->setFrameExtend(2.5f); // would be rounded by Ok
    const QString before = Snapshot(*photo);

    frmItemSet dialog(*photo);
    dialog.show();
    ClickRow(dialog, "optRotation", 4);
    Click(dialog, "chkNonShadow");
    Click(dialog, "chkPhotoSetAsDefault");
    Child<QLineEdit>(dialog, "txtLabelCaption")->setText(QStringLiteral("changed"));
    Click(dialog, "cmdCancel");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Snapshot(*photo), before);

    frmItemSet escaped(*photo);
    escaped.show();
    Click(escaped, "chkNonFrame");
    // Escape rejects through QDialog, with the same result as Cancel.
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QCOMPARE(escaped.result(), int(QDialog::Rejected));
    QCOMPARE(Snapshot(*photo), before);
}

void tst_ItemSet::colorDialog()
{
    auto photo = MakePicture();
    frmItemSet dialog(*photo);
    dialog.show();
    auto *swatch = Child<ColorSwatch>(dialog, "shpFrameColor");

    QColor offered;
    // Armed before the click, because the click blocks in the colour dialog's exec until this
    // callback closes it.
    WhenModal([&](QWidget *modal) {
        auto *colors = qobject_cast<QColorDialog *>(modal);
        QVERIFY(colors);
        offered = colors->currentColor();
        colors->setCurrentColor(QColor(0x12, 0x34, 0x56));
        colors->accept();
    });
    Click(dialog, "cmdFrameColor");
    // The colour dialog opens on the swatch's current colour, and accepting stores 0x12, 0x34,
    // 0x56 as 0x563412.
    QCOMPARE(offered, QColor(Qt::red));
    QCOMPARE(swatch->modelColor(), 0x563412);

    // Rejecting keeps the earlier colour, whatever was picked in the dialog meanwhile.
    WhenModal([](QWidget *modal) {
        auto *colors = qobject_cast<QColorDialog *>(modal);
        QVERIFY(colors);
        colors->setCurrentColor(Qt::green);
        colors->reject();
    });
    Click(dialog, "cmdFrameColor");
    QCOMPARE(swatch->modelColor(), 0x563412);

    // Only Ok carries the swatch's colour over to the item.
    Click(dialog, "cmdOk");
    QCOMPARE(photo->FrameColor(), 0x563412);
}

void tst_ItemSet::ctrlTabCyclesTabs()
{
    auto photo = MakePicture();
    frmItemSet dialog(*photo);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *tabs = Child<QTabWidget>(dialog, "tbstLayout");

    // Sent to the control with the focus; the dialog must still see it.
    auto *caption = Child<QLineEdit>(dialog, "txtLabelCaption");
    tabs->setCurrentIndex(1);
    caption->setFocus();
    // The key is sent to the focused line edit, and with two tabs Ctrl+Tab moves from the last one
    // back to the first.
    QTest::keyClick(caption, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    // The focus may move when the page changes, so each later key goes to whichever widget holds
    // it at that moment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
}

void tst_ItemSet::openedThroughDocument()
{
    // Positions count from 1: position 2 is a blank cell, and 0 and 3 hold no item.
    Doc doc;
    doc.Add(QStringLiteral("beach.jpg"), QStringLiteral("/pics/"));
    doc.Add(QStringLiteral("Blank"), QStringLiteral("Blank"))->setStyle(PhotoItem::Blank);
    QWidget owner;
    // Connects the document's item-setting call to the dialog, with owner as the dialog's parent,
    // which the callback below checks.
    InstallItemSetting(doc, &owner);

    QString title;
    WhenModal([&](QWidget *modal) {
        title = modal->windowTitle();
        QCOMPARE(modal->parentWidget(), &owner);
        Click(*modal, "chkPhotoSetAsDefault");
        Click(*modal, "cmdOk");
    });
    doc.ItemSetting(1);
    QCOMPARE(title, QStringLiteral("Item Setting - /pics/beach.jpg"));
    // Read back through the document, the flag is the one the click toggled and Ok stored.
    QVERIFY(!doc.Item(1)->AsDefault());

    // A blank cell or a bad position opens nothing.
    QVERIFY(!ShowItemSetting(&owner, doc, 2));
    QVERIFY(!ShowItemSetting(&owner, doc, 3));
    QVERIFY(!ShowItemSetting(&owner, doc, 0));
    // None of the refused calls left a dialog open.
    QVERIFY(!QApplication::activeModalWidget());

    // ShowItemSetting returns true only when the dialog is accepted.
    WhenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QVERIFY(!ShowItemSetting(&owner, doc, 1));
    WhenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); });
    QVERIFY(ShowItemSetting(&owner, doc, 1));
}

// Pictures of both pages for a person to look at; set KELVORA_GRAB_DIR.
void tst_ItemSet::grab()
{
    const QString folder = qEnvironmentVariable("KELVORA_GRAB_DIR");
    // Skipped by default, so ordinary runs write no files.
    if (folder.isEmpty())
        QSKIP("KELVORA_GRAB_DIR not set");
    auto photo = MakePicture();
    frmItemSet dialog(*photo);
    dialog.show();
    auto *tabs = Child<QTabWidget>(dialog, "tbstLayout");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        const QString file = QDir(folder).filePath(QStringLiteral("itemset-%1.png").arg(tab));
        QVERIFY(dialog.grab().save(file));
    }
    // The look of pages that follow the defaults.
    Child<QCheckBox>(dialog, "chkLabelSetAsDefault")->setChecked(true);
    tabs->setCurrentIndex(0);
    // setChecked rather than a click: this test only takes pictures and checks nothing about the
    // frames.
    Child<QCheckBox>(dialog, "chkPhotoSetAsDefault")->setChecked(true);
    QVERIFY(dialog.grab().save(QDir(folder).filePath(QStringLiteral("itemset-default.png"))));
}

// QTEST_MAIN creates the QApplication that the widgets and the modal dialogs need.
QTEST_MAIN(tst_ItemSet)
#include "tst_itemset.moc"
