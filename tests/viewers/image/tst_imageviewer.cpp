// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the image viewer, the slide show and its settings dialog.
#include "FolderPictures.h"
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
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <initializer_list>

using namespace kelvora;

namespace {

// Appends the name to the print fixture folder, which is joined at compile time from the
// KELVORA_FIXTURES literal; for example, "broken.jpg" becomes that folder followed by
// "/print/broken.jpg". The slide show tests use these single-colour files and the broken file.
QString PrintFixture(const char *name)
{
    return QStringLiteral(KELVORA_FIXTURES "/print/") + QLatin1String(name);
}

// Like PrintFixture, but for the "/pictures/" folder. The quad files there are 48 x 32 and are
// stored with no resolution, 150 dpi or 300 dpi.
QString PictureFixture(const char *name)
{
    return QStringLiteral(KELVORA_FIXTURES "/pictures/") + QLatin1String(name);
}

// WriteQuarters paints these corner colours, and the high-zoom test samples the viewport's corners
// against them, so changing one changes both.
const QColor TopLeft(Qt::red), TopRight(Qt::green), BottomLeft(Qt::blue), BottomRight(Qt::yellow);

// A picture of four coloured quarters that states no resolution, so it is
// shown pixel for pixel.
QString WriteQuarters(const QString &folder, QSize size, const char *format = "png")
{
    // RGB32 has no alpha channel, so a grabbed corner pixel is the painted colour with nothing
    // blended from behind.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // Integer halves, so an odd size gives the extra column or row to the right or lower quarters.
    // For a width of 901, the left quarters are 450 wide and the right ones 451.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, TopLeft);
    painter.fillRect(w, 0, size.width() - w, h, TopRight);
    painter.fillRect(0, h, w, size.height() - h, BottomLeft);
    painter.fillRect(w, h, size.width() - w, size.height() - h, BottomRight);
    painter.end();
    // Zero dots per metre on both axes is what leaves the saved file without a resolution for the
    // viewer to scale by.
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    // The size and format are in the name, so pictures of different sizes share m_dir without
    // clashing; the space in the name puts a space inside every path. A picture of the same size
    // and format is rewritten with the same content.
    const QString path = folder + QStringLiteral("/quarters %1x%2.%3")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(QLatin1String(format));
    // Quality 95 keeps JPEG quarters close to their colours for Near. An empty path signals a
    // failed write; callers pass it on, and the load or wait that follows then fails.
    if (!image.save(path, format, 95))
        return {};
    return path;
}

// A viewer window of the given size, on screen, with its first decoding of
// the picture arrived.
bool ShownWithPicture(frmImageViewer &viewer, const QString &path, QSize size)
{
    // The plain state is set before resizing so a maximised or full-screen state cannot override
    // the requested size.
    viewer.setWindowState(Qt::WindowNoState);
    viewer.resize(size);
    viewer.show();
    // The && chain stops at the first failure. LoadImage returns before decoding is done, so the
    // picture's size is polled for up to 20 s before the window counts as showing it.
    return QTest::qWaitForWindowExposed(&viewer) && viewer.LoadImage(path) &&
           QTest::qWaitFor([&viewer] { return viewer.pictureSize().isValid(); }, 20000);
}

// Plain grey pictures of the given names in the folder; their paths, in
// the names' order, as far as they could be written.
QStringList WritePlainPictures(const QTemporaryDir &folder,
                               std::initializer_list<const char *> names, QSize size)
{
    // One grey image is saved under every name, and QImage::save picks the format from each name's
    // extension.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QStringList paths;
    for (const char *name : names) {
        const QString path = folder.filePath(QLatin1String(name));
        // Stops at the first failed write, so the result is a prefix of the names; callers compare
        // its size to the number of names.
        if (!image.save(path))
            break;
        paths.append(path);
    }
    return paths;
}

// Each channel may differ by less than 40, which absorbs JPEG artefacts and the blending of scaled
// edges. For example, (230,10,10) is near red (255,0,0): the differences are 25, 10 and 10.
bool Near(QColor got, QColor want)
{
    return qAbs(got.red() - want.red()) < 40 && qAbs(got.green() - want.green()) < 40 &&
           qAbs(got.blue() - want.blue()) < 40;
}

// Used in failure messages only, for example "255,0,0" for red.
QString ColorText(QColor c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Counts the checked fixed zoom steps. The tests expect 1 after a step is chosen and 0 in free
// zoom or fitted mode.
int CheckedCount(const frmImageViewer &viewer)
{
    int checked = 0;
    for (QAction *item : viewer.zoomItems())
        checked += item->isChecked() ? 1 : 0;
    return checked;
}

// The interval goes in as text so values such as "2.5", "0" and "60" are stored exactly as
// written; the three flags go through the boolean writer.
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
    // The centre pixel as decoded, so a JPEG fixture is compared with its real colour rather than
    // a nominal one.
    const QImage image(PrintFixture(name));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QColor CentreOf(QWidget *window)
{
    // grab renders the widget as it would paint now, so the centre reflects the current slide.
    const QImage shot = window->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

// A slide not decoded ahead arrives after the step returns.
bool SlideShown(const frmSlideShow &show)
{
    // An empty waitingPath means no slide is pending; returns false if one is still pending after
    // 20 s.
    return QTest::qWaitFor([&show] { return show.waitingPath().isEmpty(); }, 20000);
}

} // namespace

// QtTest runs the private slots in declaration order, with init before each test and before each
// data row, and feeds each test the rows of its _data slot. m_dir is shared by every test that
// writes quarter pictures.
class TestImageViewer : public QObject
{
    Q_OBJECT

private slots:
    // Every test that writes into m_dir depends on this directory having been created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Clears both settings sections before each test and row, so stored zoom and slide show
    // choices never leak from one test into the next.
    void init()
    {
        RemoveSection(AppName, QStringLiteral("ImageViewer"));
        RemoveSection(AppName, QStringLiteral("AlbumSlideShow"));
    }

    // A picture opens whole: fitted when larger than the window, at its own
    // pixel size (never enlarged) when smaller, centred either way.
    void opensFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("larger");
        QTest::newRow("camera-like photo") << QSize(3000, 2000) << true;
        QTest::newRow("tall photo") << QSize(1200, 2000) << true;
        QTest::newRow("small picture") << QSize(120, 80) << false;
    }
    // Runs once per row, with a 640 x 480 window and a JPEG of the row's pixel size.
    void opensFittedAndCentred()
    {
        QFETCH(QSize, pixels);
        QFETCH(bool, larger);
        const QString path = WriteQuarters(m_dir.path(), pixels, "jpg");
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.resize(640, 480);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // Spaces around the path are the caller's: the caption keeps them.
        const QString given = path + QStringLiteral("  ");
        QVERIFY(viewer.LoadImage(given));
        QCOMPARE(viewer.windowTitle(), given);
        // The size is valid only once the first decode has arrived, which may take a while for
        // 3000 x 2000.
        QTRY_VERIFY_WITH_TIMEOUT(viewer.pictureSize().isValid(), 20000);
        QCOMPARE(viewer.pictureSize(), pixels);
        QVERIFY(viewer.fitItem()->isChecked());
        // -1 is what checkedZoom reports while fitting, with none of the fixed steps checked.
        QCOMPARE(viewer.checkedZoom(), -1);
        ImageCanvas *canvas = viewer.canvas();
        const QSize view = canvas->viewportSize();
        const QSize shown = canvas->canvasSize();
        if (larger) {
            // Fitting scales until one side meets the viewport, so at least one dimension matches
            // exactly.
            QVERIFY(shown.width() == view.width() || shown.height() == view.height());
            // The aspect ratio survives fitting within 0.01. For a 3000 x 2000 picture, width over
            // height must stay near 1.5.
            QVERIFY(qAbs(double(shown.width()) / shown.height() -
                         double(pixels.width()) / pixels.height()) < 0.01);
        } else {
            // Smaller than the window, the picture is shown at its own pixel size and is not
            // enlarged.
            QCOMPARE(shown, pixels);
        }
        // Whole and centred.
        const QPointF at = canvas->canvasOffset();
        // Centring means the offset doubled plus the shown size equals the viewport, within 1 px
        // of rounding. For example, a 120-wide picture in a 640-wide viewport sits at x = 260.
        QVERIFY(at.x() >= 0 && at.y() >= 0);
        QVERIFY(qAbs(at.x() * 2 + shown.width() - view.width()) <= 1);
        QVERIFY(qAbs(at.y() * 2 + shown.height() - view.height()) <= 1);
        // The recent list keeps the path as given, trailing spaces included, and puts it first;
        // QTRY allows it to be recorded after the load.
        QTRY_COMPARE(RecentImages::List().value(0), given);
        // The reduced picture serves the fitted view: no more is decoded.
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 20000);
        // The decoded picture is at most twice the larger of the viewport width and just over half
        // the file's width. For 120 x 80, that bound is twice the viewport width, so the file's
        // own pixels pass.
        QVERIFY(canvas->picture().width() <= std::max(view.width(), pixels.width() / 2 + 1) * 2);
    }

    // The fixed steps keep their meaning: the picture's printed size.
    void stepsKeepThePhysicalSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("dpi");
        QTest::newRow("no resolution") << PictureFixture("quad_nodpi.png") << 0.0;
        QTest::newRow("150 dpi") << PictureFixture("quad.png") << 150.0;
        QTest::newRow("300 dpi jpeg") << PictureFixture("quad.jpg") << 300.0;
    }
    // Runs once per fixture. The expected size follows from the file's stored dpi, or from none.
    void stepsKeepThePhysicalSize()
    {
        QFETCH(QString, path);
        QFETCH(double, dpi);
        frmImageViewer viewer;
        viewer.show();
        QVERIFY(viewer.LoadImage(path));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.pictureSize().isValid(), 20000);
        // Index 2 is the 100% step, as the label check below confirms; it must clear fitting and
        // be the only checked step.
        viewer.zoomItems().at(2)->trigger();
        QCOMPARE(viewer.zoomItems().at(2)->text(), QStringLiteral("100%"));
        QCOMPARE(CheckedCount(viewer), 1);
        QVERIFY(!viewer.fitItem()->isChecked());
        // The horizontal bar runs from 0 to 1000 whatever the picture's size. The other tests move
        // to a far edge by setting 1000.
        QCOMPARE(viewer.canvas()->horizontalScrollBar()->value(), 0);
        QCOMPARE(viewer.canvas()->horizontalScrollBar()->maximum(), 1000);
        // The 48 x 32 picture's physical size on this screen.
        const double sx = dpi > 0 ? viewer.logicalDpiX() / dpi : 1.0;
        const double sy = dpi > 0 ? viewer.logicalDpiY() / dpi : 1.0;
        QCOMPARE(viewer.canvas()->canvasSize(), QSize(qRound(48 * sx), qRound(32 * sy)));
    }

    void zoomScalesTheCanvasAndTheBarsReachTheEdges()
    {
        // 900 x 700 overflows a 500 x 400 window at 100% and 200%, but not at 25%.
        const QString path = WriteQuarters(m_dir.path(), QSize(900, 700));
        frmImageViewer viewer;
        QVERIFY(ShownWithPicture(viewer, path, QSize(500, 400)));
        ImageCanvas *canvas = viewer.canvas();
        viewer.zoomItems().at(2)->trigger(); // 100%
        // 100% equals the pixel size here because WriteQuarters stored no resolution.
        QCOMPARE(canvas->canvasSize(), QSize(900, 700));

        viewer.zoomItems().at(1)->trigger(); // 200%
        QCOMPARE(viewer.checkedZoom(), 1);
        QCOMPARE(CheckedCount(viewer), 1);
        QCOMPARE(canvas->canvasSize(), QSize(1800, 1400));
        // A bar value of 1000 is the far end. The offset then goes negative by the overflow: for a
        // 480-wide viewport, x is 480 - 1800 = -1320.
        canvas->horizontalScrollBar()->setValue(1000);
        canvas->verticalScrollBar()->setValue(1000);
        const QSize view = canvas->viewportSize();
        QCOMPARE(canvas->canvasOffset(), QPointF(view.width() - 1800, view.height() - 1400));

        // Another zoom returns to the top-left corner; a canvas smaller than
        // the viewport is centred, and bars that could not move it are gone.
        viewer.zoomItems().at(5)->trigger(); // 25%
        // 25% of 900 x 700 is 225 x 175, small enough to fit in the window.
        QCOMPARE(canvas->canvasSize(), QSize(225, 175));
        QCOMPARE(canvas->horizontalScrollBar()->value(), 0);
        const QSize whole = canvas->viewportSize();
        // With both bars hidden, the viewport has the whole available area.
        QCOMPARE(whole, canvas->availableSize());
        // Centred: for example, an available width of 498 gives x = (498 - 225) / 2 = 136.5.
        QCOMPARE(canvas->canvasOffset(),
                 QPointF((whole.width() - 225) / 2.0, (whole.height() - 175) / 2.0));
        QCOMPARE(CheckedCount(viewer), 1);
        QVERIFY(!canvas->horizontalScrollBar()->isVisible());
        QVERIFY(!canvas->verticalScrollBar()->isVisible());
    }

    // A scroll bar shows only while the picture overflows that way; the
    // fitted picture then takes the bars' room, and zooming about the
    // pointer keeps the point under it as the bars come.
    void barsShowOnlyWhenNeeded_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("fit") << "fit" << false << false;
        QTest::newRow("100%, wider than the window") << "100%" << true << false;
        QTest::newRow("200%") << "200%" << true << true;
        QTest::newRow("25%") << "25%" << false << false;
    }
    // The 900 x 300 picture overflows a 500 x 400 window in width at 100%, in both directions only
    // at 200%, and in neither when fitted or at 25%.
    void barsShowOnlyWhenNeeded()
    {
        QFETCH(QString, zoom);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        const QString path = WriteQuarters(m_dir.path(), QSize(900, 300));
        frmImageViewer viewer;
        QVERIFY(ShownWithPicture(viewer, path, QSize(500, 400)));
        ImageCanvas *canvas = viewer.canvas();
        // Starting from 200% means every row moves from two visible bars, so hiding them is tested
        // as well as showing them.
        viewer.zoomItems().at(1)->trigger(); // 200% first: both bars up
        // Triggers the fixed step whose label matches the row; the "fit" row is set by fitToWindow
        // below.
        for (QAction *item : viewer.zoomItems()) {
            if (item->text() == zoom)
                item->trigger();
        }
        if (zoom == QLatin1String("fit")) {
            viewer.fitToWindow();
            // The wide picture is limited by width, so fitting fills the full available width, and
            // the room the bars took is given back.
            QCOMPARE(canvas->canvasSize().width(), canvas->availableSize().width());
        }
        QCOMPARE(canvas->horizontalScrollBar()->isVisible(), horizontal);
        QCOMPARE(canvas->verticalScrollBar()->isVisible(), vertical);
        // A vertical bar narrows the viewport and a horizontal bar shortens it, so each comparison
        // must match the other bar's visibility.
        QCOMPARE(canvas->viewportSize().width() < canvas->availableSize().width(), vertical);
        QCOMPARE(canvas->viewportSize().height() < canvas->availableSize().height(), horizontal);
    }

    void zoomAboutThePointerAsTheBarsCome()
    {
        // Fitted into 500 x 400, the 1200 x 900 picture needs no bars; doubling it makes them
        // appear and shrinks the viewport mid-zoom.
        const QString path = WriteQuarters(m_dir.path(), QSize(1200, 900));
        frmImageViewer viewer;
        QVERIFY(ShownWithPicture(viewer, path, QSize(500, 400)));
        ImageCanvas *canvas = viewer.canvas();
        QVERIFY(!canvas->horizontalScrollBar()->isVisible());
        // A point three quarters across and down, away from the centre, so a zoom about the centre
        // would fail the check.
        const QPointF at(canvas->viewportSize().width() * 0.75,
                         canvas->viewportSize().height() * 0.75);
        // Gives the fraction of the picture's width and height under a viewport point: 0 at the
        // left or top edge, 1 at the right or bottom.
        const auto pictureUnder = [canvas](QPointF point) {
            return QPointF((point.x() - canvas->canvasOffset().x()) / canvas->canvasSize().width(),
                           (point.y() - canvas->canvasOffset().y()) /
                               canvas->canvasSize().height());
        };
        const QPointF before = pictureUnder(at);
        // Doubles the scale about the point; the bars appearing must not shift the picture under
        // it.
        viewer.zoomBy(2, at);
        QVERIFY(canvas->horizontalScrollBar()->isVisible());
        const QPointF after = pictureUnder(at);
        // The point must stay within 1% of the picture on each axis.
        QVERIFY2(qAbs(after.x() - before.x()) < 0.01 && qAbs(after.y() - before.y()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
    }

    // At 400 % only the visible part is drawn, from the file's own pixels.
    void drawsTheVisiblePartAtHighZoom()
    {
        // A 1600 x 1200 JPEG at 400% gives a 6400 x 4800 canvas that is never decoded at that
        // size.
        const QString path = WriteQuarters(m_dir.path(), QSize(1600, 1200), "jpg");
        frmImageViewer viewer;
        QVERIFY(ShownWithPicture(viewer, path, QSize(600, 450)));
        viewer.zoomItems().at(0)->trigger(); // 400%
        ImageCanvas *canvas = viewer.canvas();
        QCOMPARE(canvas->canvasSize(), QSize(6400, 4800));
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 20000);
        // Once decoding settles, the picture held is the file's own 1600 x 1200 pixels, not an
        // enlarged copy.
        QCOMPARE(canvas->picture().size(), QSize(1600, 1200));

        // Samples 2 px in from the requested corner of the viewport, clear of any edge blending.
        const auto corner = [canvas](bool right, bool bottom) {
            const QImage shot = canvas->viewport()->grab().toImage();
            return shot.pixelColor(right ? shot.width() - 3 : 2, bottom ? shot.height() - 3 : 2);
        };
        QVERIFY2(Near(corner(false, false), TopLeft), qPrintable(ColorText(corner(false, false))));
        // Both bars at their far end bring the lower right quarter into view.
        canvas->horizontalScrollBar()->setValue(1000);
        canvas->verticalScrollBar()->setValue(1000);
        QVERIFY2(Near(corner(true, true), BottomRight), qPrintable(ColorText(corner(true, true))));
        // The vertical bar back at the top, with the horizontal bar still at its end, shows the
        // upper right quarter.
        canvas->verticalScrollBar()->setValue(0);
        QVERIFY2(Near(corner(true, false), TopRight), qPrintable(ColorText(corner(true, false))));
    }

    // The first picture fills the window at most; the zoom then gets the
    // pixels it needs, and no more.
    void decodesAtTheSizeTheZoomNeeds()
    {
        // 3200 x 2400 into a 640 x 480 window, so the first decode needs far fewer than the file's
        // pixels.
        const QString path = WriteQuarters(m_dir.path(), QSize(3200, 2400), "jpg");
        frmImageViewer viewer;
        QVERIFY(ShownWithPicture(viewer, path, QSize(640, 480)));
        QVERIFY(viewer.canvas()->picture().width() < 3200);
        // Actual pixels gives the full-size canvas at once, and the full-resolution decode
        // follows.
        viewer.actualPixelsItem()->trigger();
        QCOMPARE(viewer.canvas()->canvasSize(), QSize(3200, 2400));
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 20000);
        QCOMPARE(viewer.canvas()->picture().size(), QSize(3200, 2400));
        // Step 5 is 25%. A new decode starts as soon as it is chosen and yields 3200 / 4 by 2400 /
        // 4 = 800 x 600.
        viewer.chooseZoom(5); // 25%
        QVERIFY(viewer.isDecoding());
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 20000);
        QCOMPARE(viewer.canvas()->picture().size(), QSize(800, 600));
    }

    void keysZoomFitAndShowActualPixels()
    {
        // Activating the window is needed for keyClick to reach the viewer's shortcuts.
        const QString path = WriteQuarters(m_dir.path(), QSize(2000, 1000), "jpg");
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.resize(640, 480);
        viewer.show();
        QApplication::setActiveWindow(&viewer);
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QVERIFY(viewer.LoadImage(path));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.pictureSize().isValid(), 20000);
        ImageCanvas *canvas = viewer.canvas();
        const int fitted = canvas->canvasSize().width();
        // Fitted into 640 x 480, the 2000-wide picture is shown below half its width.
        QVERIFY(fitted < 2000 / 2);

        // Plus leaves the fixed steps for free zoom: no step is checked and fitting is cleared.
        QTest::keyClick(&viewer, Qt::Key_Plus);
        QCOMPARE(viewer.zoomMode(), frmImageViewer::ZoomMode::Free);
        QCOMPARE(CheckedCount(viewer), 0);
        QVERIFY(!viewer.fitItem()->isChecked());
        const int once = canvas->canvasSize().width();
        QVERIFY(once > fitted);
        QTest::keyClick(&viewer, Qt::Key_Plus);
        QVERIFY(canvas->canvasSize().width() > once);
        // Minus after plus gives back exactly the earlier width, so the two factors undo each
        // other.
        QTest::keyClick(&viewer, Qt::Key_Minus);
        QCOMPARE(canvas->canvasSize().width(), once);

        // Key 1 means one picture pixel per device pixel, hence the division by the pixel ratio;
        // at a ratio of 2 the canvas is 1000 x 500.
        QTest::keyClick(&viewer, Qt::Key_1);
        QVERIFY(viewer.actualPixelsItem()->isChecked());
        QCOMPARE(canvas->canvasSize(), QSize(2000, 1000) / viewer.devicePixelRatioF());
        // Key 0 refits and gives the same width as the first fit.
        QTest::keyClick(&viewer, Qt::Key_0);
        QVERIFY(viewer.fitItem()->isChecked());
        QCOMPARE(canvas->canvasSize().width(), fitted);
    }

    // Ctrl + wheel zooms about the pointer: the picture point under it stays.
    void ctrlWheelZoomsAboutThePointer()
    {
        const QString path = WriteQuarters(m_dir.path(), QSize(2000, 1500), "jpg");
        frmImageViewer viewer;
        QVERIFY(ShownWithPicture(viewer, path, QSize(640, 480)));
        // At actual pixels the 2000 x 1500 canvas is 2000 wide, so one wheel step has a known
        // result.
        viewer.actualPixelsItem()->trigger();
        ImageCanvas *canvas = viewer.canvas();
        // Pans into the picture first, so the offset the zoom must adjust is not zero.
        canvas->panBy(QPointF(-700, -500));
        const QPointF pointer(150, 120);
        // The fraction of the picture under the fixed pointer position.
        const auto pictureUnder = [canvas, pointer] {
            const QPointF at = canvas->canvasOffset();
            return QPointF((pointer.x() - at.x()) / canvas->canvasSize().width(),
                           (pointer.y() - at.y()) / canvas->canvasSize().height());
        };
        const QPointF before = pictureUnder();
        // An angle delta of 120 is one wheel notch up, sent with Ctrl held to the viewport, where
        // the canvas reads it.
        QWheelEvent wheel(pointer, canvas->viewport()->mapToGlobal(pointer), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(canvas->viewport(), &wheel);
        // One notch multiplies the scale by 1.5: a width of 2000 becomes 3000.
        QCOMPARE(canvas->canvasSize().width(), 3000); // 1 -> 1.5
        const QPointF after = pictureUnder();
        // The fraction's drift times the new canvas size is the drift in pixels, which must stay
        // under 1.5 px on each axis.
        QVERIFY(qAbs(after.x() - before.x()) * 3000 < 1.5);
        QVERIFY(qAbs(after.y() - before.y()) * 2250 < 1.5);
    }

    void dragPansThePicture()
    {
        const QString path = WriteQuarters(m_dir.path(), QSize(2000, 1500), "jpg");
        frmImageViewer viewer;
        QVERIFY(ShownWithPicture(viewer, path, QSize(640, 480)));
        viewer.actualPixelsItem()->trigger();
        ImageCanvas *canvas = viewer.canvas();
        QWidget *port = canvas->viewport();
        canvas->GetScale();
        // Actual pixels starts the canvas at its top-left corner.
        QCOMPARE(canvas->canvasOffset(), QPointF(0, 0));
        // A drag from (300,300) to (200,220) moves the picture by (-100,-80), and the offset
        // follows exactly.
        QTest::mousePress(port, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(port, QPoint(250, 260));
        QTest::mouseMove(port, QPoint(200, 220));
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(200, 220));
        QCOMPARE(canvas->canvasOffset(), QPointF(-100, -80));
        QVERIFY(canvas->horizontalScrollBar()->value() > 0);
        // Never past the picture's edges.
        QTest::mousePress(port, Qt::LeftButton, {}, QPoint(200, 220));
        QTest::mouseMove(port, QPoint(300, 320));
        QTest::mouseMove(port, QPoint(400, 400));
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(400, 400));
        QCOMPARE(canvas->canvasOffset(), QPointF(0, 0));
    }

    // Next and previous follow the list the caller gave (its order and
    // filter), the caption follows, and the neighbours are decoded ahead.
    void walksTheFolderInTheListsOrder()
    {
        QTemporaryDir folder;
        // Written as c, a, b; the viewer must keep this order, not sort it.
        const QStringList paths = WritePlainPictures(folder, {"c.png", "a.png", "b.png"}, {64, 48});
        QCOMPARE(paths.size(), 3);
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.resize(640, 480);
        viewer.show();
        QApplication::setActiveWindow(&viewer);
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        // The list is handed over before loading, so no folder listing is needed.
        viewer.setFolderPictures(paths);
        // Index 1 is a.png, in the middle, so both neighbours can be decoded ahead.
        QVERIFY(viewer.LoadImage(paths.at(1)));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.pictureSize().isValid(), 20000);
        // Both neighbours, c.png and b.png, are decoded ahead.
        QTRY_COMPARE_WITH_TIMEOUT(viewer.decodedAhead().size(), 2, 20000);

        // Each key and the index it must lead to. Right at the last index stays there, since the
        // walk does not wrap; End and Home jump to the ends.
        const QList<std::pair<Qt::Key, int>> walk{
            {Qt::Key_Right, 2},    {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_PageUp, 0},
            {Qt::Key_PageDown, 1}, {Qt::Key_End, 2},   {Qt::Key_Home, 0}};
        for (const auto &[key, index] : walk) {
            QTest::keyClick(&viewer, key);
            QCOMPARE(viewer.currentPath(), paths.at(index));
            QCOMPARE(viewer.windowTitle(), paths.at(index));
        }
        // A neighbour decoded ahead shows at once, without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(viewer.decodedAhead().contains(paths.at(1)), 20000);
        QTest::keyClick(&viewer, Qt::Key_Right);
        // The picture is on the canvas straight after the key, with no decode in progress.
        QVERIFY(!viewer.canvas()->picture().isNull());
        QVERIFY(!viewer.isDecoding());
        QCOMPARE(viewer.pictureSize(), QSize(64, 48));
    }

    // Without a list from the caller the folder's pictures are walked;
    // other files are left out.
    void listsTheFolderItself()
    {
        QTemporaryDir folder;
        // Two pictures of different formats plus a text file that the listing must leave out.
        QCOMPARE(WritePlainPictures(folder, {"one.png", "two.jpg"}, {8, 8}).size(), 2);
        QFile notes(folder.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        // Given one file's path, FolderPictures lists its folder; the result is sorted because
        // only membership is checked here.
        QStringList found = FolderPictures(folder.filePath(QStringLiteral("one.png")));
        found.sort();
        QCOMPARE(found, QStringList({folder.filePath(QStringLiteral("one.png")),
                                     folder.filePath(QStringLiteral("two.jpg"))}));
        // SteppedIndex gives -1 for a step past either end: Next from 1 of 2, Previous from 0.
        // Last from 0 of 2 gives 1.
        QCOMPARE(SteppedIndex(PictureStep::Next, 1, 2), -1);
        QCOMPARE(SteppedIndex(PictureStep::Previous, 0, 2), -1);
        QCOMPARE(SteppedIndex(PictureStep::Last, 0, 2), 1);
    }

    // The folder is listed on a worker; a step asked for before the list
    // arrives is taken when it does, from the picture on screen.
    void stepWaitsForTheFolderListing()
    {
        QTemporaryDir folder;
        const QStringList paths = WritePlainPictures(folder, {"a.png", "b.png", "c.png"}, {16, 12});
        QCOMPARE(paths.size(), 3);
        frmImageViewer viewer;
        // Not waited for: the step below is asked for while the listing is still on its way.
        viewer.show();
        QVERIFY(viewer.LoadImage(paths.at(1)));
        // Asked for straight after LoadImage, before the list exists; it is held, then taken from
        // index 1 when the list arrives.
        viewer.step(PictureStep::Next);
        QTRY_COMPARE_WITH_TIMEOUT(viewer.currentPath(), paths.at(2), 20000);
        // The listing arrives in the order a, b, c, the order the files were written in.
        QCOMPARE(viewer.folderPictures(), paths);
        // Once the list is known, a step is taken at once, with no waiting.
        viewer.step(PictureStep::First);
        QCOMPARE(viewer.currentPath(), paths.at(0));
    }

    void unreadablePictureClosesTheViewer()
    {
        // Seeds the recent list so the check at the end can show that a failed file adds nothing.
        RecentImages::RememberViewedImage(QStringLiteral("/photos/kept.jpg"));
        const QStringList before = RecentImages::List();
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool parentShown = false;
        // Records the message box's text, icon and whether its parent is on screen, then accepts
        // it so the test goes on.
        WhenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            text = box->text();
            icon = box->icon();
            parentShown = box->parentWidget() && box->parentWidget()->isVisible();
            box->accept();
        });
        // The QPointer becomes null when the viewer is deleted, and WA_DeleteOnClose makes closing
        // delete it.
        QPointer<frmImageViewer> viewer = new frmImageViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
        // The window does not wait for the file: the message comes when the
        // decoding fails, over the viewer.
        QVERIFY(viewer->LoadImage(PrintFixture("broken.jpg")));
        QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 20000);
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(parentShown);
        // Two lines: the file's name, then the fixed message.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().contains(QStringLiteral("broken.jpg")), "the file is named");
        QCOMPARE(lines.last(), QStringLiteral("Can't load this file!"));
        // Accepting the message closes the viewer, which then deletes itself.
        QTRY_VERIFY(viewer.isNull());
        QCOMPARE(RecentImages::List(), before);
    }

    void aboutIsOfferedWhenTheProgramHasOne()
    {
        // A viewer made without a registry has no About window to show, so the item is disabled.
        frmImageViewer alone;
        QVERIFY(!alone.findChild<QAction *>(QStringLiteral("mnuAbout"))->isEnabled());
        WindowRegistry registry;
        // Registering a factory for About is enough to enable the item in a viewer given this
        // registry.
        registry.registerWindow(WindowName::About, []() -> QWidget * { return new QDialog; });
        frmImageViewer viewer(&registry);
        QVERIFY(viewer.findChild<QAction *>(QStringLiteral("mnuAbout"))->isEnabled());
    }

    void escapeClosesOnlyTheActiveViewer()
    {
        // Two viewers open at once, so closing must pick the one that has the key.
        frmImageViewer first;
        frmImageViewer second;
        for (frmImageViewer *v : {&first, &second}) {
            v->show();
            QVERIFY(v->LoadImage(PictureFixture("quad.png")));
        }
        QApplication::setActiveWindow(&first);
        // Activation arrives asynchronously, hence the polling.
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
        // 3000 twips at 1440 per inch; at 96 dpi that is 3000 * 96 / 1440 = 200 px, using integer
        // division like the test.
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.show();
        // 40 x 30 is below the minimum, so the window is held at the minimum size.
        viewer.resize(40, 30);
        QCOMPARE(viewer.width(), 3000 * viewer.logicalDpiX() / 1440);
        QCOMPARE(viewer.height(), 3000 * viewer.logicalDpiY() / 1440);
    }

    void registryMakesAViewerPerPictureAndOneShow()
    {
        WindowRegistry registry;
        RegisterImageViewerWindows(registry);
        // Each ImageViewer load makes a new window, while SlideShow loads return the same one.
        QWidget *a = registry.load(WindowName::ImageViewer);
        QWidget *b = registry.load(WindowName::ImageViewer);
        QVERIFY(dynamic_cast<ImageViewerCommands *>(a));
        QVERIFY(a != b);
        QWidget *show = registry.load(WindowName::SlideShow);
        QVERIFY(dynamic_cast<SlideShowCommands *>(show));
        QCOMPARE(registry.load(WindowName::SlideShow), show);
        QWidget *setting = registry.load(WindowName::SlideShowSetting);
        QVERIFY(qobject_cast<QDialog *>(setting));
        // The test deletes every window it loaded.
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
        // A 3-second interval with auto resize on; the flags come from the row.
        WriteShowSettings(QStringLiteral("3"), loop, keepLast, true);
        frmSlideShow show;
        // Clears the list first, so only the three fixtures below are shown.
        show.ClearList();
        show.AddToList(PrintFixture("red_300x200.png"));
        show.AddToList(PrintFixture("green_200x300.jpg"));
        show.AddToList(PrintFixture("blue_100x100.png"));
        show.show();
        QVERIFY(QTest::qWaitForWindowExposed(&show));
        // The timer runs once the window shows, at 3000 ms from the stored "3".
        QVERIFY(show.isTimerActive());
        QCOMPARE(show.interval(), 3000);

        // Before the first tick nothing is chosen, and the window is black.
        QCOMPARE(show.currentIndex(), -1);
        QVERIFY(Near(CentreOf(&show), Qt::black));
        // The expected colours are read from the fixtures, because the green one is a JPEG.
        const QList<QColor> colours = {FixtureColour("red_300x200.png"),
                                       FixtureColour("green_200x300.jpg"),
                                       FixtureColour("blue_100x100.png")};
        for (int i = 0; i < 3; ++i) {
            // Advance does what one tick does, so the test needs no real waiting between slides.
            show.Advance();
            QVERIFY(SlideShown(show));
            QCOMPARE(show.currentIndex(), i);
            QVERIFY2(Near(CentreOf(&show), colours.at(i)), qPrintable(ColorText(CentreOf(&show))));
        }
        // One step past the last picture: with loop set it goes back to index 0; otherwise the
        // timer stops and keepLast decides whether the window stays, showing index 2.
        show.Advance();
        QVERIFY(SlideShown(show));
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
        QVERIFY(SlideShown(show));
        // Once the first slide is up, the second becomes the ready picture.
        QTRY_COMPARE_WITH_TIMEOUT(show.readyPath(), PrintFixture("blue_100x100.png"), 20000);
        show.Advance();
        // Decoded ahead: on screen as the step returns, with nothing to wait for.
        QVERIFY(show.waitingPath().isEmpty());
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
        QVERIFY(SlideShown(show));
        show.Advance();
        QVERIFY(SlideShown(show));
        QCOMPARE(show.currentIndex(), 1);
        // Clearing and refilling resets the index to -1, so the next step shows the new first
        // picture.
        show.ClearList();
        show.AddToList(PrintFixture("green_200x300.jpg"));
        QCOMPARE(show.currentIndex(), -1);
        show.Advance();
        QVERIFY(SlideShown(show));
        QCOMPARE(show.currentIndex(), 0);
        QVERIFY(Near(CentreOf(&show), FixtureColour("green_200x300.jpg")));
    }

    // Black, and the file with the reason written at the foot: a list of
    // pictures that all moved away is not a silent black screen.
    void unreadablePictureShowsBlackAndTheShowGoesOn_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("broken") << PrintFixture("broken.jpg");
        // A path in m_dir that no test writes, so the file is missing.
        QTest::newRow("moved away") << m_dir.filePath(QStringLiteral("gone away.jpg"));
    }
    void unreadablePictureShowsBlackAndTheShowGoesOn()
    {
        QFETCH(QString, picture);
        WriteShowSettings(QStringLiteral("4"), false, false, true);
        frmSlideShow show;
        // A known window size leaves room for the reason to be drawn.
        show.resize(640, 480);
        show.AddToList(picture);
        show.AddToList(PrintFixture("red_300x200.png"));
        show.show();
        show.Advance();
        QVERIFY(SlideShown(show));
        // A failed picture is replaced by a 10 x 10 placeholder that shows black.
        QCOMPARE(show.slide().image.size(), QSize(10, 10));
        QVERIFY(Near(CentreOf(&show), Qt::black));
        // The reason starts with the path followed by ": ".
        QVERIFY2(show.slide().problem.startsWith(picture + QStringLiteral(": ")),
                 qPrintable(show.slide().problem));
        // Counts light pixels in the lower half, sampling every second pixel each way; more than
        // 20 means text was drawn on the black.
        const QImage shot = show.grab().toImage();
        int light = 0;
        for (int y = shot.height() / 2; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                light += qGray(shot.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(light > 20, "the reason is written on the black window");
        // The next step still shows the following picture.
        show.Advance();
        QVERIFY(SlideShown(show));
        QVERIFY(Near(CentreOf(&show), Qt::red));
    }

    void zeroIntervalStaysAndAnEmptyListSaysSo()
    {
        // An interval of "0" keeps the timer stopped, so the first picture never comes on its own.
        WriteShowSettings(QStringLiteral("0"), false, false, false);
        frmSlideShow show;
        show.AddToList(PrintFixture("red_300x200.png"));
        show.show();
        QVERIFY(!show.isTimerActive());
        QCOMPARE(show.currentIndex(), -1);
        QVERIFY(Near(CentreOf(&show), Qt::black));

        // An empty list tells the user instead of showing a black screen.
        frmSlideShow empty;
        empty.resize(400, 300);
        empty.show();
        // A step with an empty list leaves the window open and draws a message, counted over the
        // whole window.
        empty.Advance();
        QVERIFY(SlideShown(empty));
        QVERIFY(empty.isVisible());
        const QImage shot = empty.grab().toImage();
        int light = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                light += qGray(shot.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(light > 20, "the message is written on the black window");
    }

    // A new user's photos are fitted to the screen; a stored choice stays.
    void autoResizeIsOnForANewUser_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("fitted");
        // A null string means nothing is stored; isNull below tells it apart from an empty value.
        QTest::newRow("nothing stored") << QString() << true;
        QTest::newRow("stored False") << "False" << false;
        QTest::newRow("stored True") << "True" << true;
    }
    void autoResizeIsOnForANewUser()
    {
        QFETCH(QString, stored);
        QFETCH(bool, fitted);
        if (!stored.isNull())
            WriteSetting(AppName, QStringLiteral("AlbumSlideShow"), QStringLiteral("AutoResize"),
                         stored);
        // With nothing stored, Read turns auto resize on; a stored value is kept as written.
        QCOMPARE(SlideShowSettings::Read().autoResize, fitted);
        frmSlideShowSetting dialog;
        QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("chkAutoResize"))->isChecked(),
                 fitted);
    }

    void keysStepAndPauseTheShow()
    {
        // A 60-second interval keeps the timer from firing mid-test, and keepLast is set.
        WriteShowSettings(QStringLiteral("60"), false, true, true);
        frmSlideShow show;
        for (const char *name : {"red_300x200.png", "blue_100x100.png", "green_200x300.jpg"})
            show.AddToList(PrintFixture(name));
        show.show();
        QVERIFY(QTest::qWaitForWindowExposed(&show));
        // The cursor is hidden while the show runs.
        QCOMPARE(show.cursor().shape(), Qt::BlankCursor);
        // Right and Space both step forward.
        QTest::keyClick(&show, Qt::Key_Right);
        QVERIFY(SlideShown(show));
        QCOMPARE(show.currentIndex(), 0);
        QTest::keyClick(&show, Qt::Key_Space);
        QVERIFY(SlideShown(show));
        QCOMPARE(show.currentIndex(), 1);
        QVERIFY(Near(CentreOf(&show), FixtureColour("blue_100x100.png")));
        QTest::keyClick(&show, Qt::Key_Left);
        // Only the next picture is decoded ahead: the previous one is decoded
        // off the window's thread while the blue slide stays.
        QCOMPARE(show.waitingPath(), PrintFixture("red_300x200.png"));
        QVERIFY(SlideShown(show));
        QCOMPARE(show.currentIndex(), 0);
        QVERIFY(Near(CentreOf(&show), Qt::red));
        // Without loop, Left at the first picture stays there.
        QTest::keyClick(&show, Qt::Key_Left); // the first stays without loop
        QVERIFY(SlideShown(show));
        QCOMPARE(show.currentIndex(), 0);

        // P pauses: the timer stops and the cursor comes back.
        QTest::keyClick(&show, Qt::Key_P);
        QVERIFY(show.isPaused());
        QVERIFY(!show.isTimerActive());
        QCOMPARE(show.cursor().shape(), Qt::ArrowCursor);
        // While paused, steps by hand still work, and the timer stays stopped.
        QTest::keyClick(&show, Qt::Key_Right); // still steps by hand
        QVERIFY(SlideShown(show));
        QCOMPARE(show.currentIndex(), 1);
        QVERIFY(!show.isTimerActive());
        // P again resumes: the timer runs and the cursor is hidden.
        QTest::keyClick(&show, Qt::Key_P);
        QVERIFY(!show.isPaused());
        QVERIFY(show.isTimerActive());
        QCOMPARE(show.cursor().shape(), Qt::BlankCursor);
        QVERIFY(show.isVisible());
    }

    void settingsAreReadAtLoad()
    {
        // Settings written before the window is made are the ones it uses; those written after are
        // ignored. "2.5" becomes 2500 ms.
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
        // 0 stands for the Escape key; any other value is the mouse button to press.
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
        // Ending the show hides the window and stops the timer.
        QVERIFY(!show.isVisible());
        QVERIFY(!show.isTimerActive());
    }

    void settingDialogShowsTheStoredValues()
    {
        // The dialog shows the stored interval text as written and one checkbox per stored flag.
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
        // Ok stores the number at the start of the text, or "0" if there is none; 65.535 is the
        // largest value accepted.
        QTest::newRow("number then text") << "2.5abc"
                                          << "2.5";
        QTest::newRow("no number") << "soon"
                                   << "0";
        QTest::newRow("longest interval") << "65.535"
                                          << "65.535";
        // What a comma-decimal locale stored is read back whole.
        QTest::newRow("comma decimal") << "1,5"
                                       << "1.5";
    }
    void settingDialogOkStoresTheLeadingNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frmSlideShowSetting dialog;
        dialog.show();
        dialog.txtTimer()->setText(typed);
        // Checked here and left unchecked for loop, so both stored words can be seen.
        dialog.findChild<QCheckBox *>(QStringLiteral("chkKeepLastOnScreen"))->setChecked(true);
        // Ok is clicked with the dialog shown, and the result is Accepted.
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
        // 70 is above the 65.535 the timer allows.
        dialog.txtTimer()->setText(QStringLiteral("70"));
        bool told = false;
        // Records whether the refusal names the limit, then accepts the box.
        WhenModal([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                told = box->text().contains(QStringLiteral("65.535"));
                box->accept();
            }
        });
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        QVERIFY(told);
        // Refusing keeps the dialog open and leaves the stored interval at "4".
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
        // init removed the section, so finding it empty means Cancel wrote nothing.
        QVERIFY(ListSection(AppName, QStringLiteral("AlbumSlideShow")).isEmpty());
    }

    void upDownStepsByOneWithinItsRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        // Up from 2.5 goes to 3 and down goes to 2, landing on whole seconds. The range is 1 to
        // 65, and a value above 65 steps to 65.
        QTest::newRow("up") << "4" << 1 << "5";
        QTest::newRow("up from a fraction") << "2.5" << 1 << "3";
        QTest::newRow("down from a fraction") << "2.5" << -1 << "2";
        // The arrows stop where Ok would start refusing (the timer's 65.535 s).
        QTest::newRow("top") << "65" << 1 << "65";
        QTest::newRow("above the top") << "70" << 1 << "65";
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
    // One temporary directory for the whole run, removed when the test object is destroyed.
    // Same-named pictures written by several tests replace each other.
    QTemporaryDir m_dir;
};

// Creates the application and runs every private slot of TestImageViewer.
QTEST_MAIN(TestImageViewer)
#include "tst_imageviewer.moc"
