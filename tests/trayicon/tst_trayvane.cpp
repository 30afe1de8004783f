// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeNotificationArea.h"
#include "LiveTrayIcons.h"
#include "PropertyBag.h"
#include "SystemNotificationArea.h"
#include "Trayvane.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace trayvane;
using trayvane::testing::FakeNotificationArea;

namespace {

// A property bag kept in a hash, so ReadProperties and WriteProperties can be checked without any
// file; a name never written reads back as the default the caller passes.
class MemoryBag : public PropertyBag
{
public:
    QHash<QString, QString> values;
    QString readProperty(const QString &name, const QString &defaultValue) const override
    {
        return values.value(name, defaultValue);
    }
    void writeProperty(const QString &name, const QString &value) override
    {
        values.insert(name, value);
    }
};

// Renders a picture at 32 by 32 and converts it to ARGB32, so pictures from different sources can
// be compared pixel for pixel with QCOMPARE.
QImage pixelsOf(const TrayPicture &picture)
{
    return picture.icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A 32 by 32 icon of one solid colour, so a test can check any pixel after the icon has been
// stored and read back.
QIcon filledIcon(QColor colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

class TestTrayvane : public QObject
{
    Q_OBJECT

private slots:
    void newControlHasDefaults();
    void showPutsOneIconIn();
    void refusedShowCanBeRetried();
    void hideTakesTheIconOut();
    void toolTipReachesShownIconAndLaterShow();
    void toolTipIsCutToTheField_data();
    void toolTipIsCutToTheField();
    void pictureThatIsNotAnIconBecomesDefault();
    void idAndMsgNoAreFrozenWhileShown();
    void mouseMessagesRaiseEvents_data();
    void mouseMessagesRaiseEvents();
    void callbacksReachOnlyTheirOwnControl();
    void liveTrayIconsFollowsInstances();
    void propertiesReadWithDefaults();
    void propertiesRoundTrip();
    void desktopWithoutNotificationArea();
    void aboutMeShowsNameAndVersion();
};

void TestTrayvane::newControlHasDefaults()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    QCOMPARE(tray.ToolTipText(), QString());
    QCOMPARE(tray.ID(), 9999);
    QCOMPARE(tray.MsgNo(), 0);
    QVERIFY(tray.Picture().isIcon());
    QCOMPARE(pixelsOf(tray.Picture()), pixelsOf(TrayPicture::defaultIcon()));
    QVERIFY(!pixelsOf(tray.Picture()).isNull());
    QVERIFY(!tray.isShown());
    // Constructing a control sends nothing to the area; the first request only comes with
    // ShowIcon.
    QVERIFY(area.requests.isEmpty());
}

void TestTrayvane::showPutsOneIconIn()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    QVERIFY(tray.ShowIcon());
    QVERIFY(tray.isShown());
    // A leftover icon of the same window and identifier is cleared first.
    QCOMPARE(area.requests.size(), 2);
    QCOMPARE(area.requests.at(0).first, TrayOperation::Delete);
    QCOMPARE(area.requests.at(1).first, TrayOperation::Add);
    // The area keys icons by window and identifier, so the record is found under the control's
    // window and the default ID 9999.
    const IconRecord r = area.icons.value({tray.hhWnd(), 9999});
    QCOMPARE(r.size, 88u);
    QCOMPARE(r.window, tray.hhWnd());
    QCOMPARE(r.flags, 7u);
    QCOMPARE(r.callbackMessage, 1024u);
    QVERIFY(!r.icon.isNull());

    // A second ShowIcon while the icon is shown is refused and sends no further Add, leaving
    // exactly one icon.
    QVERIFY(!tray.ShowIcon());
    QCOMPARE(area.icons.size(), 1);
    QCOMPARE(area.count(TrayOperation::Add), 1);
}

void TestTrayvane::refusedShowCanBeRetried()
{
    FakeNotificationArea area;
    // With running false the area refuses every request, as a desktop without a panel would, so
    // ShowIcon reports failure.
    area.running = false;
    Trayvane tray(area);
    QSignalSpy clicks(&tray, &Trayvane::Click);
    QVERIFY(!tray.ShowIcon());
    QVERIFY(!tray.isShown());
    // Not subclassed: a stray callback of its number reaches nothing.
    TrayWindowProc(tray.hhWnd(), 1024, 9999, qintptr(MouseMessage::LeftDown));
    QCOMPARE(clicks.count(), 0);

    // Once the area accepts, the same control shows its icon and the callback now raises Click, so
    // a refused show leaves nothing half done.
    area.running = true;
    QVERIFY(tray.ShowIcon());
    QVERIFY(area.click(tray.hhWnd(), 9999, MouseMessage::LeftDown));
    QCOMPARE(clicks.count(), 1);
}

void TestTrayvane::hideTakesTheIconOut()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    // Hiding an icon that was never shown sends no request at all.
    tray.HideIcon();
    QVERIFY(area.requests.isEmpty());

    QVERIFY(tray.ShowIcon());
    QSignalSpy clicks(&tray, &Trayvane::Click);
    tray.HideIcon();
    QVERIFY(!tray.isShown());
    QVERIFY(area.icons.isEmpty());
    QCOMPARE(area.requests.last().first, TrayOperation::Delete);
    TrayWindowProc(tray.hhWnd(), 1024, 9999, qintptr(MouseMessage::LeftDown));
    QCOMPARE(clicks.count(), 0);
    // ChangeIcon needs a shown icon and fails once it has been hidden.
    QVERIFY(!tray.ChangeIcon());

    // Shown again after hiding, and ended while shown: the icon goes too.
    auto later = std::make_unique<Trayvane>(area);
    QVERIFY(later->ShowIcon());
    QCOMPARE(area.icons.size(), 1);
    // Destroying a control whose icon is shown sends a Delete, so the area is left empty.
    later.reset();
    QVERIFY(area.icons.isEmpty());
}

void TestTrayvane::toolTipReachesShownIconAndLaterShow()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    QSignalSpy changed(&tray, &Trayvane::propertyChanged);
    // While hidden, the change only updates the property and emits propertyChanged with the name
    // ToolTipText; the area gets the text with the later Add.
    tray.setToolTipText(QStringLiteral("Before"));
    QCOMPARE(area.count(TrayOperation::Modify), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("ToolTipText"));
    QVERIFY(tray.ShowIcon());
    QCOMPARE(area.icons.value({tray.hhWnd(), 9999}).tipText(), QStringLiteral("Before"));

    // While shown, each change reaches the area at once as a Modify.
    tray.setToolTipText(QStringLiteral("After"));
    QCOMPARE(area.requests.last().first, TrayOperation::Modify);
    QCOMPARE(area.icons.value({tray.hhWnd(), 9999}).tipText(), QStringLiteral("After"));
    QCOMPARE(tray.ToolTipText(), QStringLiteral("After"));
}

void TestTrayvane::toolTipIsCutToTheField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << QStringLiteral("Kelvora") << QStringLiteral("Kelvora");
    QTest::newRow("63 bytes fit") << QString(63, u'a') << QString(63, u'a');
    // The stored tip holds at most 63 bytes, so a 64th ASCII byte is dropped.
    QTest::newRow("64 bytes lose one") << QString(64, u'a') << QString(63, u'a');
    // 62 ASCII bytes and a two-byte letter would need 64: the letter goes whole.
    QTest::newRow("no half letter")
        << QString(62, u'a') + QStringLiteral("éb") << QString(62, u'a');
    // Each euro sign takes three bytes in UTF-8, so 21 of them fill 63 bytes and a 22nd would need
    // 66.
    QTest::newRow("euro signs") << QString(30, QChar(0x20AC)) << QString(21, QChar(0x20AC));
}

void TestTrayvane::toolTipIsCutToTheField()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    FakeNotificationArea area;
    Trayvane tray(area);
    tray.setToolTipText(text);
    QVERIFY(tray.ShowIcon());
    const IconRecord r = area.icons.value({tray.hhWnd(), 9999});
    // Whatever the text, the stored tip stays shorter than the field size.
    QVERIFY(r.tip.size() < IconRecord::kTipBytes);
    QCOMPARE(r.tipText(), shown);
    // The property keeps the whole text.
    QCOMPARE(tray.ToolTipText(), text);
}

void TestTrayvane::pictureThatIsNotAnIconBecomesDefault()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    QVERIFY(tray.ShowIcon());
    const QIcon red = filledIcon(Qt::red);
    // An icon picture replaces the shown one through a Modify.
    tray.setPicture(TrayPicture::fromIcon(red));
    QCOMPARE(area.requests.last().first, TrayOperation::Modify);
    QCOMPARE(pixelsOf(TrayPicture::fromIcon(area.icons.value({tray.hhWnd(), 9999}).icon)),
             pixelsOf(TrayPicture::fromIcon(red)));

    QImage bitmap(32, 32, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    // A bitmap and an empty picture are both replaced by the default icon, in the property and in
    // the record the area holds.
    for (const TrayPicture &notIcon : {TrayPicture::fromBitmap(bitmap), TrayPicture()}) {
        tray.setPicture(notIcon);
        QVERIFY(tray.Picture().isIcon());
        QCOMPARE(pixelsOf(tray.Picture()), pixelsOf(TrayPicture::defaultIcon()));
        QCOMPARE(pixelsOf(TrayPicture::fromIcon(area.icons.value({tray.hhWnd(), 9999}).icon)),
                 pixelsOf(TrayPicture::defaultIcon()));
    }
}

void TestTrayvane::idAndMsgNoAreFrozenWhileShown()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    // Setters called while hidden take effect.
    tray.setMsgNo(5);
    tray.setID(42);
    QCOMPARE(tray.MsgNo(), 5);
    QCOMPARE(tray.ID(), 42);
    QVERIFY(tray.ShowIcon());
    const IconRecord r = area.icons.value({tray.hhWnd(), 42});
    // The callback number sent is the default 1024 plus MsgNo, here 1024 + 5 = 1029.
    QCOMPARE(r.callbackMessage, 1029u);

    QSignalSpy clicks(&tray, &Trayvane::Click);
    // Only callbacks with the control's own number are delivered, so the default 1024 no longer
    // reaches it.
    TrayWindowProc(tray.hhWnd(), 1024, 42, qintptr(MouseMessage::LeftDown));
    QCOMPARE(clicks.count(), 0);
    TrayWindowProc(tray.hhWnd(), 1029, 42, qintptr(MouseMessage::LeftDown));
    QCOMPARE(clicks.count(), 1);

    QSignalSpy changed(&tray, &Trayvane::propertyChanged);
    // While shown, MsgNo and ID changes are dropped without propertyChanged, so the identity the
    // area knows stays fixed.
    tray.setMsgNo(7);
    tray.setID(43);
    QCOMPARE(tray.MsgNo(), 5);
    QCOMPARE(tray.ID(), 42);
    QCOMPARE(changed.count(), 0);
    // HideIcon still uses ID 42, so the icon is found and removed.
    tray.HideIcon();
    QVERIFY(area.icons.isEmpty());
}

void TestTrayvane::mouseMessagesRaiseEvents_data()
{
    // Each down or double-click message raises one event; moves and button releases raise none.
    QTest::addColumn<quint32>("message");
    QTest::addColumn<QString>("event");
    QTest::newRow("left down") << quint32(0x201) << QStringLiteral("Click");
    QTest::newRow("left double") << quint32(0x203) << QStringLiteral("DblClick");
    QTest::newRow("right down") << quint32(0x204) << QStringLiteral("RClick");
    QTest::newRow("right double") << quint32(0x206) << QStringLiteral("RDblClick");
    QTest::newRow("middle down") << quint32(0x207) << QStringLiteral("MClick");
    QTest::newRow("middle double") << quint32(0x209) << QStringLiteral("MDblClick");
    QTest::newRow("move") << quint32(0x200) << QString();
    QTest::newRow("left up") << quint32(0x202) << QString();
    QTest::newRow("right up") << quint32(0x205) << QString();
    QTest::newRow("middle up") << quint32(0x208) << QString();
}

void TestTrayvane::mouseMessagesRaiseEvents()
{
    QFETCH(quint32, message);
    QFETCH(QString, event);
    FakeNotificationArea area;
    Trayvane tray(area);
    QStringList raised;
    // Connects a signal to a lambda that appends its name, so the test sees exactly which events
    // fired.
    const auto record = [&raised, &tray](void (Trayvane::*signal)(), const QString &name) {
        QObject::connect(&tray, signal, &tray, [&raised, name] { raised << name; });
    };
    record(&Trayvane::Click, QStringLiteral("Click"));
    record(&Trayvane::DblClick, QStringLiteral("DblClick"));
    record(&Trayvane::RClick, QStringLiteral("RClick"));
    record(&Trayvane::RDblClick, QStringLiteral("RDblClick"));
    record(&Trayvane::MClick, QStringLiteral("MClick"));
    record(&Trayvane::MDblClick, QStringLiteral("MDblClick"));
    QVERIFY(tray.ShowIcon());
    QVERIFY(area.click(tray.hhWnd(), 9999, MouseMessage(message)));
    // An empty event column means no signal may fire at all.
    QCOMPARE(raised, event.isEmpty() ? QStringList() : QStringList{event});
}

void TestTrayvane::callbacksReachOnlyTheirOwnControl()
{
    FakeNotificationArea area;
    Trayvane first(area);
    Trayvane second(area);
    // Each control has its own window number, which is how TrayWindowProc routes a callback to one
    // control only.
    QVERIFY(first.hhWnd() != second.hhWnd());
    QVERIFY(first.ShowIcon());
    QVERIFY(second.ShowIcon());
    QCOMPARE(area.icons.size(), 2);
    QSignalSpy firstClicks(&first, &Trayvane::Click);
    QSignalSpy secondClicks(&second, &Trayvane::Click);
    QSignalSpy secondRClicks(&second, &Trayvane::RClick);

    QVERIFY(area.click(first.hhWnd(), 9999, MouseMessage::LeftDown));
    QCOMPARE(firstClicks.count(), 1);
    QCOMPARE(secondClicks.count(), 0);
    QVERIFY(area.click(second.hhWnd(), 9999, MouseMessage::RightDown));
    QCOMPARE(secondRClicks.count(), 1);
    QCOMPARE(firstClicks.count(), 1);
    QCOMPARE(secondClicks.count(), 0);
}

void TestTrayvane::liveTrayIconsFollowsInstances()
{
    FakeNotificationArea area;
    // The registry is shared by every test, so counts are taken relative to what was there before.
    const int before = LiveTrayIcons::count();
    auto tray = std::make_unique<Trayvane>(area);
    const quint32 window = tray->hhWnd();
    // Live controls are keyed by their window number written in decimal.
    const QString key = QString::number(window);
    QCOMPARE(LiveTrayIcons::count(), before + 1);
    QVERIFY(LiveTrayIcons::keys().contains(key));
    QCOMPARE(LiveTrayIcons::find(key), tray.get());

    // A handler that ends its own control while the callback is delivered.
    QVERIFY(tray->ShowIcon());
    // The handler destroys the control from inside its own Click, while TrayWindowProc is still
    // delivering the callback.
    QObject::connect(tray.get(), &Trayvane::Click, tray.get(), [&tray] { tray.reset(); });
    // Delivery still reports success, and afterwards the control is gone from both the registry
    // and the area.
    QVERIFY(area.click(window, 9999, MouseMessage::LeftDown));
    QVERIFY(!tray);
    QCOMPARE(LiveTrayIcons::count(), before);
    QCOMPARE(LiveTrayIcons::find(key), nullptr);
    QVERIFY(area.icons.isEmpty());
}

void TestTrayvane::propertiesReadWithDefaults()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    tray.setToolTipText(QStringLiteral("old"));
    tray.setID(1);
    tray.setMsgNo(3);
    tray.setPicture(TrayPicture::fromIcon(filledIcon(Qt::red)));

    MemoryBag empty;
    // Reading an empty bag resets every property to its default instead of keeping the earlier
    // values.
    tray.ReadProperties(empty);
    QCOMPARE(tray.ToolTipText(), QString());
    QCOMPARE(tray.ID(), 9999);
    QCOMPARE(tray.MsgNo(), 0);
    QCOMPARE(pixelsOf(tray.Picture()), pixelsOf(TrayPicture::defaultIcon()));

    // Values that do not read as their kind fall back the same way; a stored
    // bitmap is no icon.
    QImage bitmap(16, 16, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    MemoryBag bad;
    // "many" and an empty text do not read as numbers, and the picture is a base64-encoded bitmap,
    // which is not accepted as an icon.
    bad.values = {{QStringLiteral("ID"), QStringLiteral("many")},
                  {QStringLiteral("MsgNo"), QStringLiteral("")},
                  {QStringLiteral("Picture"),
                   QString::fromLatin1(TrayPicture::fromBitmap(bitmap).toData().toBase64())}};
    tray.ReadProperties(bad);
    QCOMPARE(tray.ID(), 9999);
    QCOMPARE(tray.MsgNo(), 0);
    QCOMPARE(pixelsOf(tray.Picture()), pixelsOf(TrayPicture::defaultIcon()));
}

void TestTrayvane::propertiesRoundTrip()
{
    FakeNotificationArea area;
    MemoryBag bag;
    {
        Trayvane tray(area);
        tray.setToolTipText(QStringLiteral("Fotos – Kelvora"));
        tray.setID(77);
        tray.setMsgNo(5);
        tray.setPicture(TrayPicture::fromIcon(filledIcon(QColor(10, 200, 30))));
        tray.WriteProperties(bag);
    }
    // MsgNo is stored as the full callback number 1024 + 5 = 1029 and comes back as 5 when read
    // below.
    QCOMPARE(bag.values.value(QStringLiteral("MsgNo")), QStringLiteral("1029"));
    QCOMPARE(bag.values.value(QStringLiteral("ID")), QStringLiteral("77"));

    Trayvane restored(area);
    restored.ReadProperties(bag);
    QCOMPARE(restored.ToolTipText(), QStringLiteral("Fotos – Kelvora"));
    QCOMPARE(restored.ID(), 77);
    QCOMPARE(restored.MsgNo(), 5);
    QVERIFY(restored.Picture().isIcon());
    // The centre pixel shows the icon's image itself, not only its kind, survived the trip through
    // the bag.
    QCOMPARE(pixelsOf(restored.Picture()).pixelColor(16, 16), QColor(10, 200, 30));
}

void TestTrayvane::desktopWithoutNotificationArea()
{
    // The tests run without a panel: the real area refuses, nothing breaks.
    Trayvane tray;
    QVERIFY(!tray.ShowIcon());
    QVERIFY(!tray.isShown());
    // Every call reports failure or does nothing, and the tooltip property keeps its value
    // regardless.
    QVERIFY(!tray.ChangeIcon());
    tray.setToolTipText(QStringLiteral("still works"));
    tray.HideIcon();
    QCOMPARE(tray.ToolTipText(), QStringLiteral("still works"));
}

void TestTrayvane::aboutMeShowsNameAndVersion()
{
    FakeNotificationArea area;
    Trayvane tray(area);
    QString shownText;
    // The zero timer fires inside the modal loop AboutMe runs; it reads the label named lblAbout
    // and accepts the dialog so AboutMe returns, and if no modal dialog is up it does nothing and
    // the checks below fail.
    QTimer::singleShot(0, this, [&shownText] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblAbout")))
            shownText = label->text();
        dialog->accept();
    });
    tray.AboutMe();
    QVERIFY(shownText.contains(QStringLiteral("Trayvane")));
    QVERIFY(shownText.contains(Trayvane::version()));
    // Once accepted, no modal widget is left open.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestTrayvane)
#include "tst_trayvane.moc"
