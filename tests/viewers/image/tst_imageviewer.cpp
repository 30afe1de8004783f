// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the image viewer, the slide show and its settings dialog.
#include "ImageCanvas.h"
#include "ImageViewerWindows.h"
#include "ModalHelper.h"
#include "RecentImages.h"
#include "SettingsStore.h"
#include "WindowRegistry.h"
#include "frmImageViewer.h"
#include "frmSlideShow.h"
#include "frmSlideShowSetting.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace kelvora;

namespace {

QString PrintFixture(const char *name)
{
    return QStringLiteral(KELVORA_FIXTURES "/print/") + QLatin1String(name);
}

QString PictureFixture(const char *name)
{
    return QStringLiteral(KELVORA_FIXTURES "/pictures/") + QLatin1String(name);
}

const QColor TopLeft(Qt::red), TopRight(Qt::green), BottomLeft(Qt::blue), BottomRight(Qt::yellow);

// A picture of four coloured quarters that states no resolution, so it is
// shown pixel for pixel.
QString WriteQuarters(const QString &folder, QSize size, const char *format = "png")
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, TopLeft);
    painter.fillRect(w, 0, size.width() - w, h, TopRight);
    painter.fillRect(0, h, w, size.height() - h, BottomLeft);
    painter.fillRect(w, h, size.width() - w, size.height() - h, BottomRight);
    painter.end();
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    const QString path = folder + QStringLiteral("/quarters %1x%2.%3")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(QLatin1String(format));
    if (!image.save(path, format, 95))
        return {};
    return path;
}

bool Near(QColor got, QColor want)
{
    return qAbs(got.red() - want.red()) < 40 && qAbs(got.green() - want.green()) < 40 &&
           qAbs(got.blue() - want.blue()) < 40;
}

QString ColorText(QColor c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

int CheckedCount(const frmImageViewer &viewer)
{
    int checked = 0;
    for (QAction *item : viewer.zoomItems())
        checked += item->isChecked() ? 1 : 0;
    return checked;
}

void WriteShowSettings(const QString &seconds, bool loop, bool keepLast, bool autoResize)
{
    const QString section = QStringLiteral("AlbumSlideShow");
    WriteSetting(AppName, section, QStringLiteral("AutoShowTimer"), seconds);
    WriteBoolSetting(section, QStringLiteral("AutoShowLoop"), loop);
    WriteBoolSetting(section, QStringLiteral("KeepLast"), keepLast);
    WriteBoolSetting(section, QStringLiteral("AutoResize"), autoResize);
}

// The colour a plain-coloured fixture shows.
QColor FixtureColour(const char *name)
{
    const QImage image(PrintFixture(name));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QColor CentreOf(QWidget *window)
{
    const QImage shot = window->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

} // namespace

class TestImageViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init()
    {
        RemoveSection(AppName, QStringLiteral("ImageViewer"));
        RemoveSection(AppName, QStringLiteral("AlbumSlideShow"));
    }

    void opensAtOneHundredPercent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("dpi");
        QTest::newRow("no resolution") << PictureFixture("quad_nodpi.png") << 0.0;
        QTest::newRow("150 dpi") << PictureFixture("quad.png") << 150.0;
        QTest::newRow("300 dpi jpeg") << PictureFixture("quad.jpg") << 300.0;
    }
    void opensAtOneHundredPercent()
    {
        QFETCH(QString, path);
        QFETCH(double, dpi);
        frmImageViewer viewer;
        viewer.show();
        // Spaces around the path are the caller's: the caption keeps them.
        const QString given = path + QStringLiteral("  ");
        QVERIFY(viewer.LoadImage(given));
        QCOMPARE(viewer.windowTitle(), given);
        QCOMPARE(viewer.checkedZoom(), 2);
        QCOMPARE(viewer.zoomItems().at(2)->text(), QStringLiteral("100%"));
        QCOMPARE(CheckedCount(viewer), 1);
        QCOMPARE(viewer.canvas()->horizontalScrollBar()->value(), 0);
        QCOMPARE(viewer.canvas()->verticalScrollBar()->value(), 0);
        QCOMPARE(viewer.canvas()->horizontalScrollBar()->maximum(), 1000);
        QCOMPARE(viewer.canvas()->verticalScrollBar()->maximum(), 1000);
        // The 48 x 32 picture's physical size on this screen.
        const double sx = dpi > 0 ? viewer.logicalDpiX() / dpi : 1.0;
        const double sy = dpi > 0 ? viewer.logicalDpiY() / dpi : 1.0;
        QCOMPARE(viewer.canvas()->canvasSize(), QSize(qRound(48 * sx), qRound(32 * sy)));
        QCOMPARE(RecentImages::List().first(), given);
    }

    void zoomScalesTheCanvasAndTheBarsReachTheEdges()
    {
        const QString path = WriteQuarters(m_dir.path(), QSize(900, 700));
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.resize(500, 400);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadImage(path));
        ImageCanvas *canvas = viewer.canvas();
        QCOMPARE(canvas->canvasSize(), QSize(900, 700));

        viewer.zoomItems().at(1)->trigger(); // 200%
        QCOMPARE(viewer.checkedZoom(), 1);
        QCOMPARE(CheckedCount(viewer), 1);
        QCOMPARE(canvas->canvasSize(), QSize(1800, 1400));
        canvas->horizontalScrollBar()->setValue(1000);
        canvas->verticalScrollBar()->setValue(1000);
        const QSize view = canvas->viewportSize();
        QCOMPARE(canvas->canvasOffset(), QPointF(view.width() - 1800, view.height() - 1400));

        // Another zoom returns to the top-left corner.
        viewer.zoomItems().at(5)->trigger(); // 25%
        QCOMPARE(canvas->canvasSize(), QSize(225, 175));
        QCOMPARE(canvas->horizontalScrollBar()->value(), 0);
        QCOMPARE(canvas->canvasOffset(), QPointF(0, 0));
        QCOMPARE(CheckedCount(viewer), 1);
        // A picture smaller than the viewport still moves, and stays in sight.
        canvas->horizontalScrollBar()->setValue(1000);
        QCOMPARE(canvas->canvasOffset().x(), double(view.width() - 225));
    }

    // At 400 % only the visible part is drawn, from the file's own pixels.
    void drawsTheVisiblePartAtHighZoom()
    {
        const QString path = WriteQuarters(m_dir.path(), QSize(1600, 1200), "jpg");
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.resize(600, 450);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadImage(path));
        viewer.zoomItems().at(0)->trigger(); // 400%
        ImageCanvas *canvas = viewer.canvas();
        QCOMPARE(canvas->canvasSize(), QSize(6400, 4800));
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 20000);
        QCOMPARE(canvas->picture().size(), QSize(1600, 1200));

        const auto corner = [canvas](bool right, bool bottom) {
            const QImage shot = canvas->viewport()->grab().toImage();
            return shot.pixelColor(right ? shot.width() - 3 : 2, bottom ? shot.height() - 3 : 2);
        };
        QVERIFY2(Near(corner(false, false), TopLeft), qPrintable(ColorText(corner(false, false))));
        canvas->horizontalScrollBar()->setValue(1000);
        canvas->verticalScrollBar()->setValue(1000);
        QVERIFY2(Near(corner(true, true), BottomRight), qPrintable(ColorText(corner(true, true))));
        canvas->verticalScrollBar()->setValue(0);
        QVERIFY2(Near(corner(true, false), TopRight), qPrintable(ColorText(corner(true, false))));
    }

    // The first picture fills a screen at most; the zoom then gets the
    // pixels it needs, and no more.
    void decodesAtTheSizeTheZoomNeeds()
    {
        const QString path = WriteQuarters(m_dir.path(), QSize(3200, 2400), "jpg");
        frmImageViewer viewer;
        viewer.show();
        QVERIFY(viewer.LoadImage(path));
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 20000);
        QCOMPARE(viewer.canvas()->picture().size(), QSize(3200, 2400));
        viewer.chooseZoom(5); // 25%
        QVERIFY(viewer.isDecoding());
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 20000);
        QCOMPARE(viewer.canvas()->picture().size(), QSize(800, 600));
    }

    void unreadablePictureClosesTheViewer()
    {
        RecentImages::RememberViewedImage(QStringLiteral("/photos/kept.jpg"));
        const QStringList before = RecentImages::List();
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        QPointer<frmImageViewer> viewer = new frmImageViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
        QVERIFY(!viewer->LoadImage(PrintFixture("broken.jpg")));
        QCOMPARE(icon, QMessageBox::Critical);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(!lines.first().isEmpty(), "the reason comes first");
        QCOMPARE(lines.last(), QStringLiteral("Can't load this file!"));
        QTRY_VERIFY(viewer.isNull());
        QCOMPARE(RecentImages::List(), before);
    }

    void escapeClosesOnlyTheActiveViewer()
    {
        frmImageViewer first;
        frmImageViewer second;
        for (frmImageViewer *v : {&first, &second}) {
            v->show();
            QVERIFY(v->LoadImage(PictureFixture("quad.png")));
        }
        QApplication::setActiveWindow(&first);
        QTRY_VERIFY(first.isActiveWindow());
        QTest::keyClick(&first, Qt::Key_Escape);
        QVERIFY(!first.isVisible());
        QVERIFY(second.isVisible());
        // "&Close" does the same.
        second.findChild<QAction *>(QStringLiteral("mnuClose"))->trigger();
        QVERIFY(!second.isVisible());
    }

    void windowIsAtLeastThreeThousandTwips()
    {
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.show();
        viewer.resize(40, 30);
        QCOMPARE(viewer.width(), 3000 * viewer.logicalDpiX() / 1440);
        QCOMPARE(viewer.height(), 3000 * viewer.logicalDpiY() / 1440);
    }

    void registryMakesAViewerPerPictureAndOneShow()
    {
        WindowRegistry registry;
        RegisterImageViewerWindows(registry);
        QWidget *a = registry.load(WindowName::ImageViewer);
        QWidget *b = registry.load(WindowName::ImageViewer);
        QVERIFY(dynamic_cast<ImageViewerCommands *>(a));
        QVERIFY(a != b);
        QWidget *show = registry.load(WindowName::SlideShow);
        QVERIFY(dynamic_cast<SlideShowCommands *>(show));
        QCOMPARE(registry.load(WindowName::SlideShow), show);
        QWidget *setting = registry.load(WindowName::SlideShowSetting);
        QVERIFY(qobject_cast<QDialog *>(setting));
        for (QWidget *w : {a, b, show, setting})
            delete w;
    }

    // Three pictures, one tick at a time: black first, then each picture,
    // then what the options say.
    void slideShowTicks_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("keepLast");
        QTest::newRow("plain: closes after the last") << false << false;
        QTest::newRow("keep last on screen") << false << true;
        QTest::newRow("loop: first follows last") << true << false;
        QTest::newRow("loop wins over keep last") << true << true;
    }
    void slideShowTicks()
    {
        QFETCH(bool, loop);
        QFETCH(bool, keepLast);
        WriteShowSettings(QStringLiteral("3"), loop, keepLast, true);
        frmSlideShow show;
        show.ClearList();
        show.AddToList(PrintFixture("red_300x200.png"));
        show.AddToList(PrintFixture("green_200x300.jpg"));
        show.AddToList(PrintFixture("blue_100x100.png"));
        show.show();
        QVERIFY(QTest::qWaitForWindowExposed(&show));
        QVERIFY(show.isTimerActive());
        QCOMPARE(show.interval(), 3000);

        QCOMPARE(show.currentIndex(), -1);
        QVERIFY(Near(CentreOf(&show), Qt::black));
        const QList<QColor> colours = {FixtureColour("red_300x200.png"),
                                       FixtureColour("green_200x300.jpg"),
                                       FixtureColour("blue_100x100.png")};
        for (int i = 0; i < 3; ++i) {
            show.Advance();
            QCOMPARE(show.currentIndex(), i);
            QVERIFY2(Near(CentreOf(&show), colours.at(i)), qPrintable(ColorText(CentreOf(&show))));
        }
        show.Advance();
        if (loop) {
            QCOMPARE(show.currentIndex(), 0);
            QVERIFY(Near(CentreOf(&show), Qt::red));
            QVERIFY(show.isTimerActive());
            QVERIFY(show.isVisible());
        } else {
            QVERIFY(!show.isTimerActive());
            QCOMPARE(show.isVisible(), keepLast);
            if (keepLast) {
                QCOMPARE(show.currentIndex(), 2);
                QVERIFY(Near(CentreOf(&show), Qt::blue));
            }
        }
    }

    void nextPictureIsDecodedAhead()
    {
        WriteShowSettings(QStringLiteral("4"), false, false, true);
        frmSlideShow show;
        show.AddToList(PrintFixture("red_300x200.png"));
        show.AddToList(PrintFixture("blue_100x100.png"));
        // The first picture is on its way before the first tick.
        QVERIFY(show.isPreparingNext());
        show.show();
        QTRY_VERIFY_WITH_TIMEOUT(!show.isPreparingNext(), 20000);
        show.Advance();
        // A small picture may already be decoded while Advance lets events run.
        QTRY_COMPARE_WITH_TIMEOUT(show.readyPath(), PrintFixture("blue_100x100.png"), 20000);
        show.Advance();
        QVERIFY(Near(CentreOf(&show), Qt::blue));
    }

    void refillingRestartsAtTheFirstPicture()
    {
        WriteShowSettings(QStringLiteral("4"), false, false, true);
        frmSlideShow show;
        show.AddToList(PrintFixture("red_300x200.png"));
        show.AddToList(PrintFixture("blue_100x100.png"));
        show.show();
        show.Advance();
        show.Advance();
        QCOMPARE(show.currentIndex(), 1);
        show.ClearList();
        show.AddToList(PrintFixture("green_200x300.jpg"));
        QCOMPARE(show.currentIndex(), -1);
        show.Advance();
        QCOMPARE(show.currentIndex(), 0);
        QVERIFY(Near(CentreOf(&show), FixtureColour("green_200x300.jpg")));
    }

    void unreadablePictureShowsBlackAndTheShowGoesOn()
    {
        WriteShowSettings(QStringLiteral("4"), false, false, true);
        frmSlideShow show;
        show.AddToList(PrintFixture("broken.jpg"));
        show.AddToList(PrintFixture("red_300x200.png"));
        show.show();
        show.Advance();
        QCOMPARE(show.slide().image.size(), QSize(10, 10));
        QVERIFY(Near(CentreOf(&show), Qt::black));
        show.Advance();
        QVERIFY(Near(CentreOf(&show), Qt::red));
    }

    void emptyListAndZeroIntervalStayBlack()
    {
        WriteShowSettings(QStringLiteral("0"), false, false, false);
        frmSlideShow show;
        show.show();
        QVERIFY(!show.isTimerActive());
        show.Advance();
        QVERIFY(show.isVisible());
        QCOMPARE(show.currentIndex(), -1);
        QVERIFY(Near(CentreOf(&show), Qt::black));
    }

    void settingsAreReadAtLoad()
    {
        WriteShowSettings(QStringLiteral("2.5"), true, false, true);
        frmSlideShow show;
        WriteShowSettings(QStringLiteral("9"), false, true, false);
        QCOMPARE(show.interval(), 2500);
        QVERIFY(show.settings().loop);
        QVERIFY(!show.settings().keepLast);
        QVERIFY(show.settings().autoResize);
    }

    void escapeOrAnyMouseButtonEndsTheShow_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << 0;
        QTest::newRow("left button") << int(Qt::LeftButton);
        QTest::newRow("right button") << int(Qt::RightButton);
        QTest::newRow("middle button") << int(Qt::MiddleButton);
    }
    void escapeOrAnyMouseButtonEndsTheShow()
    {
        QFETCH(int, how);
        WriteShowSettings(QStringLiteral("4"), false, true, false);
        frmSlideShow show;
        show.AddToList(PrintFixture("red_300x200.png"));
        show.show();
        QVERIFY(QTest::qWaitForWindowExposed(&show));
        if (how == 0)
            QTest::keyClick(&show, Qt::Key_Escape);
        else
            QTest::mousePress(&show, Qt::MouseButton(how));
        QVERIFY(!show.isVisible());
        QVERIFY(!show.isTimerActive());
    }

    void settingDialogShowsTheStoredValues()
    {
        WriteShowSettings(QStringLiteral("2.5"), true, false, true);
        frmSlideShowSetting dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Slide Show Setting"));
        QCOMPARE(dialog.txtTimer()->text(), QStringLiteral("2.5"));
        QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("chkLoop"))->isChecked());
        QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("chkAutoResize"))->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("chkKeepLastOnScreen"))->isChecked());
    }

    void settingDialogOkStoresTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("number then text") << "2.5abc"
                                          << "2.5";
        QTest::newRow("no number") << "soon"
                                   << "0";
        QTest::newRow("longest interval") << "65.535"
                                          << "65.535";
    }
    void settingDialogOkStoresTheLeadingNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frmSlideShowSetting dialog;
        dialog.show();
        dialog.txtTimer()->setText(typed);
        dialog.findChild<QCheckBox *>(QStringLiteral("chkKeepLastOnScreen"))->setChecked(true);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString section = QStringLiteral("AlbumSlideShow");
        QCOMPARE(ReadSetting(AppName, section, QStringLiteral("AutoShowTimer")), stored);
        QCOMPARE(ReadSetting(AppName, section, QStringLiteral("KeepLast")), QStringLiteral("True"));
        QCOMPARE(ReadSetting(AppName, section, QStringLiteral("AutoShowLoop")),
                 QStringLiteral("False"));
    }

    void settingDialogRefusesWhatTheTimerCannotKeep()
    {
        WriteShowSettings(QStringLiteral("4"), false, false, false);
        frmSlideShowSetting dialog;
        dialog.show();
        dialog.txtTimer()->setText(QStringLiteral("70"));
        bool told = false;
        WhenModal([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                told = box->text().contains(QStringLiteral("65.535"));
                box->accept();
            }
        });
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        QVERIFY(told);
        QVERIFY(dialog.isVisible());
        QCOMPARE(
            ReadSetting(AppName, QStringLiteral("AlbumSlideShow"), QStringLiteral("AutoShowTimer")),
            QStringLiteral("4"));
    }

    void settingDialogCancelStoresNothing()
    {
        frmSlideShowSetting dialog;
        dialog.show();
        dialog.txtTimer()->setText(QStringLiteral("9"));
        dialog.findChild<QCheckBox *>(QStringLiteral("chkLoop"))->setChecked(true);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        QVERIFY(ListSection(AppName, QStringLiteral("AlbumSlideShow")).isEmpty());
    }

    void upDownStepsByOneWithinItsRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up") << "4" << 1 << "5";
        QTest::newRow("up from a fraction") << "2.5" << 1 << "3";
        QTest::newRow("down from a fraction") << "2.5" << -1 << "2";
        QTest::newRow("top") << "100" << 1 << "100";
        QTest::newRow("bottom") << "1" << -1 << "1";
    }
    void upDownStepsByOneWithinItsRange()
    {
        QFETCH(QString, start);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        frmSlideShowSetting dialog;
        dialog.txtTimer()->setText(start);
        const QList<QToolButton *> arrows =
            dialog.findChild<QWidget *>(QStringLiteral("UpDown1"))->findChildren<QToolButton *>();
        QCOMPARE(arrows.size(), 2);
        (direction > 0 ? arrows.first() : arrows.last())->click();
        QCOMPARE(dialog.txtTimer()->text(), expected);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestImageViewer)
#include "tst_imageviewer.moc"
