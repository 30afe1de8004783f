// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocControl.h"
#include "ImagePrinterSystem.h"
#include "Messages.h"
#include "ModalHelper.h"
#include "PrintCommands.h"
#include "SettingsStore.h"
#include "Units.h"
#include "frmOnPrinting.h"
#include "frmPrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace kelvora;

namespace {
// The same fixture folder as tst_printjob, joined by the preprocessor.
const QString Fixtures = QStringLiteral(KELVORA_FIXTURES "/print/");

// Stores each message instead of showing it, so tests can check its icon and text; an empty list
// means nothing was shown.
class RecordingMessenger : public Messenger
{
public:
    QList<QPair<MessageIcon, QString>> messages;
    void show(MessageIcon icon, const QString &text) override { messages.append({icon, text}); }
};

bool HasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// Each exact match adds 1, because the bool comparison converts to 0 or 1.
int CountColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == colour;
    return n;
}

// Answers the question about pictures that would not print well, once it
// is up: Print or Cancel. The text it showed goes to *text.
void AnswerPictureWarnings(bool print, std::shared_ptr<QString> text = {})
{
    // text is captured by value as a shared_ptr, so the caller's copy still receives the box's
    // text after this function has returned.
    WhenModalOf<QMessageBox>(
        [print, text](QMessageBox *box) {
            if (text)
                *text = box->text();
            // Clicks the first button whose role being AcceptRole equals print: the accept button
            // when printing, and otherwise the first other button, such as Cancel.
            for (QAbstractButton *button : box->buttons())
                if ((box->buttonRole(button) == QMessageBox::AcceptRole) == print) {
                    button->click();
                    return;
                }
        },
        30000);
}

// Where screenshots go when a person wants to look at them.
void Shoot(QWidget &window, const QString &name)
{
    // Nothing is saved unless KELVORA_SHOTS names a folder; the file is then <folder>/<name>.png.
    const QString dir = qEnvironmentVariable("KELVORA_SHOTS");
    if (!dir.isEmpty())
        window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct Album
{
    // Same printer as in tst_printjob: 8.5 x 11 inch sheets at 50 dpi, so the cells are 2 x 2 a
    // page.
    ImagePrinterSystem printers{8.5, 11, 0.25, 50};
    DocControl control{printers};
    // pages: 4 cells (2 x 2) a page.
    explicit Album(int items)
    {
        control.Setup();
        Doc &doc = control.aDoc();
        doc.DefaultPhoto().setPrintWidth(3.5f);
        doc.DefaultPhoto().setPrintHeight(4.5f);
        doc.DefaultPhoto().setShadow(true);
        doc.DefaultPhoto().setFrame(true);
        // A page-number header and a text footer, so the preview has header and footer content to
        // outline.
        doc.Header().setStyle(HeaderFooter::PageNo);
        doc.Footer().setStyle(HeaderFooter::Text);
        doc.Footer().setCaption(QStringLiteral("Summer album"));
        // Four fixtures are cycled by i modulo 4, so item 5 uses the red picture again.
        const QStringList files{"red_300x200.png", "green_200x300.jpg", "blue_100x100.png",
                                "halves_200x100.png"};
        for (int i = 0; i < items; ++i) {
            PhotoItem *item = doc.Add(files[i % files.size()], Fixtures);
            // Each item leaves the defaults, so its own clip shape, shadow, frame and extents
            // apply.
            item->setAsDefault(false);
            // Clip codes run 0 to 3 and repeat, so the first four items each get a different
            // shape.
            item->setClipShape(FromCode<PhotoItem::Clip>(i % 4));
            item->setShadow(true);
            item->setFrame(true);
            item->setFrameExtend(4);
            item->setShadowExtend(10);
        }
    }
    // Lays out the document, then copies the printer's paper size in inches into the window; every
    // test calls this before Load.
    void openPreview(frmPrintPreview &window)
    {
        QVERIFY(control.PrepareLayout().ok());
        window.paperWidth = control.DP().PaperWidth(Unit::Inch);
        window.paperHeight = control.DP().PaperHeight(Unit::Inch);
    }
};
} // namespace

class TestPrintUi : public QObject
{
    Q_OBJECT

private slots:
    void printDialogChoiceBecomesCurrent();
    void pictureWarningsBeforePrinting_data();
    void pictureWarningsBeforePrinting();
    void longWarningListIsCut();
    void badgeSwitchRedrawsAndIsStored();
    void sharpPicturesPrintWithoutAsking();
    void init();
    void previewStartsAt100WithAllOutlines();
    void placeholderUntilThePageIsDrawn();
    void zoomIsStoredAndHalvesThePage();
    void outlineSwitchRedrawsAndIsStored();
    void pageChooserRunsOverThePages();
    void unknownStoredZoomCannotPreview();
    void smallestWindow();
    void pageThatFitsDoesNotScroll();
    void escapeCloses();
    void pageKeys_data();
    void pageKeys();
    void typedPage_data();
    void typedPage();
    void fitPageShowsTheWholePage();
    void firstSizeFitsTheScreen();
    void placeIsRestored_data();
    void placeIsRestored();
    void previewCommandOnEmptyDocumentShowsNothing();
    void progressMessage();
    void printOutPrintsTheChosenPages();
    void cancelButtonStopsTheJob();
    void cancelledDialogPrintsNothing();
    void everyPrinterSystemAsksForPages();
};

void TestPrintUi::init()
{
    // QTest runs init before each test function; clearing the stored preview section makes each
    // test start from the defaults checked in previewStartsAt100WithAllOutlines.
    RemoveSection(AppName, frmPrintPreview::SettingsSection);
}

void TestPrintUi::previewStartsAt100WithAllOutlines()
{
    Album album(6);
    frmPrintPreview window(album.control);
    album.openPreview(window);
    // Load reports whether a preview could be shown; unknownStoredZoomCannotPreview shows the
    // false case.
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.cboZoom->currentText(), QStringLiteral("100"));
    QCOMPARE(window.zoom, 1.0f);
    for (QAction *a : {window.mnuPrintableArea, window.mnuPictureArea, window.mnuHeader,
                       window.mnuFooter, window.mnuLabel})
        QVERIFY(a->isChecked());
    QCOMPARE(window.lblPage->text(), QStringLiteral("1"));
    // Six items at four a page make two pages.
    QCOMPARE(window.lblTotalPage->text(), QStringLiteral("of 2"));
    QCOMPARE(window.currentPage(), 1);
    // The sheet at screen resolution, with red cells, blue printable area, green lines.
    QTRY_VERIFY(window.isPageReady());
    const QImage &page = window.pageImage();
    const double dpi = PreviewTarget::ScreenDpi();
    // The page image is the sheet at screen resolution: 8.5 x 11 inches times the screen's dpi.
    QCOMPARE(page.size(), QSize(qRound(8.5 * dpi), qRound(11 * dpi)));
    QVERIFY(HasColour(page, QColor(255, 0, 0)));
    QVERIFY(HasColour(page, QColor(0, 0, 255)));
    QVERIFY(HasColour(page, QColor(0, 255, 0)));
    QVERIFY(HasColour(page, QColor(0, 160, 0)) || HasColour(page, QColor(0, 161, 0)));
    window.resize(900, 700);
    QTRY_COMPARE(window.size(), QSize(900, 700));
    Shoot(window, QStringLiteral("preview-100"));
    // Moving the page chooser updates the page label at once; the drawing follows later, which is
    // why readiness is polled.
    window.hsrPage->setValue(2);
    QCOMPARE(window.lblPage->text(), QStringLiteral("2"));
    QTRY_VERIFY(window.isPageReady());
    Shoot(window, QStringLiteral("preview-page2"));
}

void TestPrintUi::placeholderUntilThePageIsDrawn()
{
    Album album(10);
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QSignalSpy shown(&window, &frmPrintPreview::pageShown);
    QVERIFY(window.Load());
    // Load returns before the page is drawn: a blank sheet of the page's size.
    QVERIFY(!window.isPageReady());
    const double dpi = PreviewTarget::ScreenDpi();
    QCOMPARE(window.pageImage().size(), QSize(qRound(8.5 * dpi), qRound(11 * dpi)));
    QCOMPARE(CountColour(window.pageImage(), QColor(255, 0, 0)), 0);
    // Pages passed over before any was drawn never come on screen.
    window.hsrPage->setValue(2);
    window.hsrPage->setValue(3);
    QVERIFY(!window.isPageReady());
    QTRY_VERIFY(window.isPageReady());
    QVERIFY(CountColour(window.pageImage(), QColor(255, 0, 0)) > 0);
    // Only the page finally chosen is drawn and announced: exactly one pageShown, carrying page 3.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toInt(), 3);
}

void TestPrintUi::zoomIsStoredAndHalvesThePage()
{
    Album album(2);
    QSize full;
    {
        frmPrintPreview window(album.control);
        album.openPreview(window);
        QVERIFY(window.Load());
        // The preview's size at 100 percent, kept to compare against 50 percent.
        full = window.picPreview->size();
        window.cboZoom->setCurrentIndex(window.cboZoom->findText(QStringLiteral("50")));
        QCOMPARE(window.zoom, 0.5f);
        // The zoom is written to the settings as soon as the entry changes, before the window
        // closes.
        QCOMPARE(
            ReadRealSetting(frmPrintPreview::SettingsSection, QStringLiteral("PreviewZoom"), 0),
            0.5);
        // Halving may round either way, so a one-pixel difference is allowed.
        QVERIFY(qAbs(window.picPreview->width() * 2 - full.width()) <= 1);
        QVERIFY(qAbs(window.picPreview->height() * 2 - full.height()) <= 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Shoot(window, QStringLiteral("preview-50"));
    }
    // The first window was destroyed at the end of the block, so this one starts only from the
    // stored settings.
    frmPrintPreview again(album.control);
    album.openPreview(again);
    QVERIFY(again.Load());
    QCOMPARE(again.cboZoom->currentText(), QStringLiteral("50"));
}

void TestPrintUi::outlineSwitchRedrawsAndIsStored()
{
    Album album(2);
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QVERIFY(window.Load());
    const QColor red(255, 0, 0);
    QTRY_VERIFY(window.isPageReady());
    // Baseline red count: the pictures plus their red picture-area outlines.
    const int withOutlines = CountColour(window.pageImage(), red);
    window.mnuPictureArea->trigger();
    QVERIFY(!window.mnuPictureArea->isChecked());
    // Only the red picture is left.
    QTRY_VERIFY(window.isPageReady());
    const int withoutOutlines = CountColour(window.pageImage(), red);
    // Turning the outlines off must remove more than 500 red pixels, which keeps small rounding
    // changes from passing as a redraw.
    QVERIFY(withoutOutlines < withOutlines - 500);
    // The choice is stored as the text "False" or "True".
    QCOMPARE(ReadSetting(AppName, frmPrintPreview::SettingsSection, QStringLiteral("PictureArea")),
             QStringLiteral("False"));
    window.mnuPictureArea->trigger();
    QTRY_VERIFY(window.isPageReady());
    // Turning the outlines back on restores the exact count, so the redraw is repeatable.
    QCOMPARE(CountColour(window.pageImage(), red), withOutlines);
    QCOMPARE(ReadSetting(AppName, frmPrintPreview::SettingsSection, QStringLiteral("PictureArea")),
             QStringLiteral("True"));
}

void TestPrintUi::pageChooserRunsOverThePages()
{
    Album album(10);
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QVERIFY(window.Load());
    QCOMPARE(window.hsrPage->minimum(), 1);
    // Ten items at four a page make three pages, numbered from 1.
    QCOMPARE(window.hsrPage->maximum(), 3);
    QCOMPARE(window.hsrPage->pageStep(), 10);
    QCOMPARE(window.lblTotalPage->text(), QStringLiteral("of 3"));
    QTRY_VERIFY(window.isPageReady());
    const QImage first = window.pageImage();
    window.hsrPage->setValue(3);
    QCOMPARE(window.lblPage->text(), QStringLiteral("3"));
    QTRY_VERIFY(window.isPageReady());
    QVERIFY(window.pageImage() != first);
}

void TestPrintUi::unknownStoredZoomCannotPreview()
{
    // 0.33 is not one of the zoom entries, so Load fails and reports one critical message.
    WriteSetting(AppName, frmPrintPreview::SettingsSection, QStringLiteral("PreviewZoom"),
                 QStringLiteral("0.33"));
    Album album(1);
    RecordingMessenger messenger;
    frmPrintPreview window(album.control, nullptr, &messenger);
    album.openPreview(window);
    QVERIFY(!window.Load());
    QCOMPARE(messenger.messages.size(), 1);
    QCOMPARE(messenger.messages[0].first, MessageIcon::Critical);
    QCOMPARE(messenger.messages[0].second, QStringLiteral("Print Error!\nCan't Preview"));
}

void TestPrintUi::smallestWindow()
{
    Album album(1);
    frmPrintPreview window(album.control);
    const double dpi = PreviewTarget::ScreenDpi();
    // The minimum is 5000 x 4000 twips, at 1440 twips an inch; at 96 dpi that is 333 x 267 pixels.
    QCOMPARE(window.minimumSize(), QSize(qRound(5000 * dpi / 1440), qRound(4000 * dpi / 1440)));
}

void TestPrintUi::pageThatFitsDoesNotScroll()
{
    Album album(1);
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QVERIFY(window.Load());
    window.cboZoom->setCurrentIndex(window.cboZoom->findText(QStringLiteral("10")));
    window.resize(800, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // At 10 percent the page fits in the view, so both scroll steps are 0 and moving the scroll
    // bars leaves the page at the origin.
    QCOMPARE(window.horizontalStep(), 0.0);
    QCOMPARE(window.verticalStep(), 0.0);
    window.horizontalScroll->setValue(150);
    window.verticalScroll->setValue(150);
    QCOMPARE(window.picPreview->pos(), QPoint(0, 0));

    // At 100 % the page is larger: step 180 brings its far edge to the viewport's.
    window.cboZoom->setCurrentIndex(0);
    QVERIFY(window.verticalStep() > 0);
    window.verticalScroll->setValue(180);
    QCOMPARE(window.picPreview->geometry().bottom(), window.sheetArea->height() - 1);
}

void TestPrintUi::escapeCloses()
{
    Album album(1);
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.cboZoom->setFocus();
    // Escape closes the window even while the zoom box has focus.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestPrintUi::pageKeys_data()
{
    QTest::addColumn<QString>("focus");
    // An empty name leaves focus wherever the window puts it.
    QTest::newRow("window") << QString();
    QTest::newRow("zoom box") << QStringLiteral("cboZoom");
    QTest::newRow("page chooser") << QStringLiteral("hsrPage");
    // Found by object name through findChild.
    QTest::newRow("viewport scroll bar") << QStringLiteral("VScroll1");
}

void TestPrintUi::pageKeys()
{
    QFETCH(QString, focus);
    Album album(10); // 3 pages
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (!focus.isEmpty())
        window.findChild<QWidget *>(focus)->setFocus();
    QTRY_VERIFY(window.isPageReady());
    const QImage first = window.pageImage();

    // PageDown on the last page stays on page 3, and PageUp on the first stays on page 1; Home and
    // End jump to the ends.
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 2},
        {Qt::Key_Home, 1},     {Qt::Key_PageUp, 1},   {Qt::Key_End, 3},
    };
    for (const auto &[key, page] : steps) {
        // Keys go to whichever widget has focus, so each data row checks that this widget passes
        // page keys on to the preview.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(window.currentPage(), page);
        QCOMPARE(window.lblPage->text(), QString::number(page));
    }
    QTRY_VERIFY(window.isPageReady());
    QVERIFY(window.pageImage() != first);
    // The keys went to the pages, not to the zoom.
    QCOMPARE(window.cboZoom->currentText(), QStringLiteral("100"));
    QCOMPARE(window.zoom, 1.0f);
}

void TestPrintUi::typedPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    // Out-of-range numbers are clamped to the pages 1 to 3; empty or non-numeric input keeps the
    // current page 2.
    QTest::newRow("a page") << "3" << 3;
    QTest::newRow("beyond the last") << "99" << 3;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("nothing") << "" << 2;
    QTest::newRow("letters") << "x" << 2;
    QTest::newRow("minus") << "-1" << 1;
}

void TestPrintUi::typedPage()
{
    QFETCH(QString, typed);
    QFETCH(int, page);
    Album album(10); // 3 pages
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.hsrPage->setValue(2);
    QTRY_VERIFY(window.isPageReady());
    const QImage second = window.pageImage();

    // lblPage takes typed text; a click gives it focus.
    QTest::mouseClick(window.lblPage, Qt::LeftButton);
    QVERIFY(window.lblPage->hasFocus());
    // Selecting all and pressing Backspace clears the old number before typing.
    window.lblPage->selectAll();
    QTest::keyClick(window.lblPage, Qt::Key_Backspace);
    QTest::keyClicks(window.lblPage, typed);
    QTest::keyClick(window.lblPage, Qt::Key_Return);
    QCOMPARE(window.currentPage(), page);
    QCOMPARE(window.lblPage->text(), QString::number(page));
    QTRY_VERIFY(window.isPageReady());
    // The image changes exactly when the page changed, and for "", "x" it stays on page 2.
    QCOMPARE(window.pageImage() != second, page != 2);

    // Enter hands the keys back to the pages.
    QVERIFY(!window.lblPage->hasFocus());
    // Return moved focus away from lblPage, so End is sent to whatever widget has focus now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(window.currentPage(), 3);
}

void TestPrintUi::fitPageShowsTheWholePage()
{
    Album album(2);
    {
        frmPrintPreview window(album.control);
        album.openPreview(window);
        QVERIFY(window.Load());
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.verticalStep() > 0); // at 100 % the page is taller than the view

        // True when the whole page is inside the view and fills it to within 2 pixels in width or
        // height.
        auto fits = [&window] {
            const QSize page = window.picPreview->size();
            const QSize view = window.sheetArea->size();
            // Whole page inside, and as large as the view allows in one direction.
            return page.width() <= view.width() && page.height() <= view.height() &&
                   (view.width() - page.width() <= 2 || view.height() - page.height() <= 2);
        };
        window.mnuFitPage->trigger();
        QVERIFY(window.mnuFitPage->isChecked());
        QVERIFY(fits());
        QCOMPARE(window.horizontalStep(), 0.0);
        QCOMPARE(window.verticalStep(), 0.0);
        // The fitted zoom is not a list entry, so the box shows no selection.
        QCOMPARE(window.cboZoom->currentIndex(), -1);
        QTRY_VERIFY(window.isPageReady());
        QCOMPARE(window.pageImage().size(), window.picPreview->size());
        // The stored zoom stays one of the list's entries.
        QCOMPARE(ReadRealSetting(frmPrintPreview::SettingsSection, "PreviewZoom", 0), 1.0);
        // Fit itself is stored as a separate setting from the zoom.
        QCOMPARE(ReadBoolSetting(frmPrintPreview::SettingsSection, "FitPage", false), true);

        // A larger window shows a larger page.
        const QSize before = window.picPreview->size();
        window.resize(1200, 1000);
        // The resize is handled through events, so the larger page is polled for.
        QTRY_VERIFY(window.picPreview->height() > before.height());
        QTRY_VERIFY(fits());

        // Choosing a zoom entry ends the fit.
        window.cboZoom->setCurrentIndex(window.cboZoom->findText("50"));
        QVERIFY(!window.mnuFitPage->isChecked());
        QCOMPARE(window.zoom, 0.5f);
        QCOMPARE(ReadBoolSetting(frmPrintPreview::SettingsSection, "FitPage", true), false);

        // Fit on and off again returns to that entry.
        window.mnuFitPage->trigger();
        // At this window size, the fitted zoom is below 90 percent.
        QVERIFY(window.zoom < 0.9f);
        window.mnuFitPage->trigger();
        QCOMPARE(window.cboZoom->currentText(), QStringLiteral("50"));
        QCOMPARE(window.zoom, 0.5f);
        // Leaves fit on when the window closes, so the next preview opens fitted.
        window.mnuFitPage->trigger();
    }

    // The next preview opens fitted, page drawn at that size from the start.
    frmPrintPreview again(album.control);
    album.openPreview(again);
    QVERIFY(again.Load());
    QVERIFY(again.mnuFitPage->isChecked());
    QCOMPARE(again.cboZoom->currentIndex(), -1);
    QVERIFY(again.zoom < 1.0f);
    QVERIFY(again.picPreview->width() <= again.sheetArea->width());
    QVERIFY(again.picPreview->height() <= again.sheetArea->height());
}

void TestPrintUi::firstSizeFitsTheScreen()
{
    Album album(1);
    frmPrintPreview window(album.control);
    album.openPreview(window);
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Shoot(window, QStringLiteral("preview-first"));
    const QRect area = window.screen()->availableGeometry();
    const double dpi = PreviewTarget::ScreenDpi();
    // The design size is 6384 x 4776 twips, converted to pixels at the screen's dpi.
    const QSize design(qRound(6384 * dpi / 1440), qRound(4776 * dpi / 1440));
    QVERIFY(window.width() >= design.width() && window.height() >= design.height());
    // Only on a screen that can hold the design size must the window lie inside it and cover three
    // quarters of it in each direction.
    if (area.width() >= design.width() && area.height() >= design.height()) {
        QVERIFY(area.contains(window.geometry()));
        // Most of the screen, not the old small window.
        QVERIFY(window.width() >= area.width() * 3 / 4);
        QVERIFY(window.height() >= area.height() * 3 / 4);
    }
}

void TestPrintUi::placeIsRestored_data()
{
    // Where the window was when it closed; samePlace: where it opens again.
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("samePlace");
    QTest::newRow("on the screen") << QRect(30, 40, 500, 400) << true;
    QTest::newRow("off every screen") << QRect(-5000, -5000, 500, 400) << false;
    QTest::newRow("larger than the screen") << QRect(0, 0, 5000, 4000) << true;
}

void TestPrintUi::placeIsRestored()
{
    QFETCH(QRect, stored);
    QFETCH(bool, samePlace);
    Album album(1);
    const QString section = frmPrintPreview::SettingsSection;
    {
        frmPrintPreview window(album.control);
        album.openPreview(window);
        QVERIFY(window.Load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Positions are relative to the screen's own origin, so the rows also hold where that
        // screen does not start at 0, 0.
        const QPoint origin = window.screen()->geometry().topLeft();
        window.move(origin + stored.topLeft());
        window.resize(stored.size());
        QTRY_COMPARE(window.pos(), origin + stored.topLeft());
        window.close();
    }
    // Left and Top are stored in twips; at 96 dpi, 30 pixels become 450.
    const double twips = 1440 / PreviewTarget::ScreenDpi();
    QCOMPARE(ReadIntSetting(section, "Left", -1), qRound(stored.left() * twips));
    QCOMPARE(ReadIntSetting(section, "Top", -1), qRound(stored.top() * twips));

    frmPrintPreview again(album.control);
    album.openPreview(again);
    QVERIFY(again.Load());
    const QRect area = again.screen()->availableGeometry();
    // The expected size is the stored size shrunk to the available area and then raised to the
    // minimum; in the 5000 x 4000 row it is shrunk to the screen.
    const QSize expected = stored.size().boundedTo(area.size()).expandedTo(again.minimumSize());
    QVERIFY(qAbs(again.width() - expected.width()) <= 1);
    QVERIFY(qAbs(again.height() - expected.height()) <= 1);
    const QPoint origin = again.screen()->geometry().topLeft();
    // A place off every screen is not kept: the window only has to overlap the available area.
    if (samePlace)
        QCOMPARE(again.pos(), origin + stored.topLeft());
    else
        QVERIFY(area.intersects(QRect(again.pos(), again.size())));
}

void TestPrintUi::previewCommandOnEmptyDocumentShowsNothing()
{
    Album album(0);
    RecordingMessenger messenger;
    // An empty document gives no message and opens no preview.
    Preview(album.control, nullptr, &messenger);
    QVERIFY(messenger.messages.isEmpty());
    // Passes if no top-level widget exists or none of them is modal.
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

void TestPrintUi::progressMessage()
{
    QCOMPARE(frmOnPrinting::MessageText(12, QStringLiteral("/photos/a.jpg")),
             QStringLiteral("Print Page:12\nFile Name: /photos/a.jpg"));
    frmOnPrinting window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Printing"));
    QCOMPARE(window.cmdCancel->text(), QStringLiteral("Cancel"));
    // A progress report updates both the message and the bar's percentage.
    window.itemPrinted(3, QStringLiteral("/photos/b.png"), 42);
    QCOMPARE(window.lblMessage->text(), QStringLiteral("Print Page:3\nFile Name: /photos/b.png"));
    QCOMPARE(window.ProgressBar->value(), 42);
    QVERIFY(!window.cancelRequested());
    // Cancel does not close the window; it sets the flag the job polls through cancelRequested.
    window.cmdCancel->click();
    QVERIFY(window.cancelRequested());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Shoot(window, QStringLiteral("progress"));
}

void TestPrintUi::printOutPrintsTheChosenPages()
{
    Album album(10); // 3 pages
    RecordingMessenger messenger;
    int offered = 0;
    // Registered before PrintOut, because the question comes up while PrintOut runs and PrintOut
    // returns only when printing is over.
    AnswerPictureWarnings(true); // the fixtures print below 150 ppi
    // This callback takes the page dialog's place: it gets the page count, fills the ranges, and
    // returns true to go on.
    PrintOut(album.control, nullptr, &messenger,
             [&](QWidget *, DocControl &, int pageCount, PageRanges &pages) {
                 offered = pageCount;
                 pages = {PageRange{1, 1}, PageRange{3, 3}};
                 return true;
             });
    QCOMPARE(offered, 3);
    QVERIFY(messenger.messages.isEmpty());
    // Two single-page ranges give two sheets.
    QCOMPARE(album.printers.target().finished().size(), 2);
    // No busy cursor is left set after PrintOut returns.
    QVERIFY(!QApplication::overrideCursor());
}

void TestPrintUi::cancelButtonStopsTheJob()
{
    Album album(10);
    RecordingMessenger messenger;
    // The job waits at the end of its first sheet until Cancel was pressed,
    // so the press surely falls in the middle of the job.
    QSemaphore atSheet;
    QSemaphore resume;
    std::atomic<bool> held{false};
    // exchange makes only the first sheet block; later sheets pass straight through.
    album.printers.target().onNewSheet = [&] {
        if (held.exchange(true))
            return;
        atSheet.release();
        // The job's thread waits here until the timer has pressed Cancel.
        resume.acquire();
    };
    int pressed = 0;
    QTimer timer;
    timer.setInterval(0);
    // A zero-interval timer fires on each pass of the GUI event loop while PrintOut runs;
    // tryAcquire does nothing until the job has reached its first sheet.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!atSheet.tryAcquire())
            return;
        // Clicks Cancel on each visible progress window; pressed shows there was exactly one.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<frmOnPrinting *>(w); progress && w->isVisible()) {
                progress->cmdCancel->click();
                ++pressed;
            }
        }
        // Lets the job go on only after the press, so its next cancel check sees it.
        resume.release();
    });
    timer.start();
    AnswerPictureWarnings(true);
    PrintOut(album.control, nullptr, &messenger,
             [](QWidget *, DocControl &, int n, PageRanges &pages) {
                 pages = {PageRange{1, n}};
                 return true;
             });
    timer.stop();
    // One press, one abort, no finished sheet and no error message: the job was dropped as a
    // whole.
    QCOMPARE(pressed, 1);
    QCOMPARE(album.printers.target().aborted(), 1);
    QVERIFY(album.printers.target().finished().isEmpty());
    QVERIFY(messenger.messages.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void TestPrintUi::cancelledDialogPrintsNothing()
{
    Album album(3);
    // The dialog callback returns false and no messenger is given, so no print document is begun.
    PrintOut(album.control, nullptr, nullptr,
             [](QWidget *, DocControl &, int, PageRanges &) { return false; });
    QCOMPARE(album.printers.target().begun(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestPrintUi::everyPrinterSystemAsksForPages()
{
    // Not the machine's printers: its own dialog is asked all the same.
    class AskingPrinters : public ImagePrinterSystem
    {
    public:
        AskingPrinters() : ImagePrinterSystem(8.5, 11, 0.25, 50) {}
        int offered = 0;
        // PrintOut below is called without a callback, so the page choice comes from this
        // override.
        bool choosePages(QObject *, int pageCount, PageRanges &pages) override
        {
            offered = pageCount;
            // Only page 2 is chosen, which makes one sheet.
            pages = {PageRange{2, 2}};
            return true;
        }
    } printers;
    DocControl control(printers);
    control.Setup();
    control.aDoc().DefaultPhoto().setPrintWidth(3.5f);
    control.aDoc().DefaultPhoto().setPrintHeight(4.5f);
    for (int i = 0; i < 10; ++i)
        control.aDoc().Add(QStringLiteral("red_300x200.png"), Fixtures);
    AnswerPictureWarnings(true);
    PrintOut(control, nullptr);
    // Ten items at four a page make three pages.
    QCOMPARE(printers.offered, 3);
    QCOMPARE(printers.target().finished().size(), 1);
}

void TestPrintUi::printDialogChoiceBecomesCurrent()
{
    Album album(4);
    const QPageSize photo(QSizeF(5, 7), QPageSize::Inch, QStringLiteral("5 x 7 in"));
    // A second printer that offers only 5 x 7 inch paper.
    album.printers.addPrinter(QStringLiteral("Photo printer"), {photo});
    // Removes the stored printer choice on every exit from the test, including an early return
    // from a failed check, so later tests do not inherit it.
    const auto forget = qScopeGuard([] {
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("Printer"));
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("PaperSize"));
        RemoveSetting(AppName, QStringLiteral("AlbumPrinter\\Doc"), QStringLiteral("Orientation"));
    });
    album.control.aDoc().DefaultPhoto().setPrintWidth(2);
    album.control.aDoc().DefaultPhoto().setPrintHeight(2);
    // The user picks the photo printer and landscape in the dialog.
    AnswerPictureWarnings(true);
    PrintOut(album.control, nullptr, nullptr,
             [](QWidget *, DocControl &control, int n, PageRanges &pages) {
                 control.Printers().selectPrinter(QStringLiteral("Photo printer"));
                 // The expected values below are the result: Landscape, a paper width of 7 inches,
                 // and "1" stored for orientation.
                 control.Printers().setOrientation(2);
                 pages = {PageRange{1, n}};
                 return true;
             });
    // 325 x 225 pixels is 6.5 x 4.5 inches at 50 dpi: the 7 x 5 landscape sheet less a quarter
    // inch on each side.
    QCOMPARE(album.printers.target().finished().first().size(), QSize(325, 225));
    // The window's choice is now that printer, paper and orientation: the
    // preview draws the same sheet and the next start finds it.
    QCOMPARE(album.control.Orientation(), PageOrientation::Landscape);
    // Landscape swaps the sides, so the 5 x 7 paper is now 7 inches wide.
    QCOMPARE(album.control.DP().PaperWidth(Unit::Inch), 7.0f);
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("Printer")),
             QStringLiteral("Photo printer"));
    QCOMPARE(ReadSetting(AppName, QStringLiteral("AlbumPrinter"), QStringLiteral("PaperSize")),
             photo.key());
    QCOMPARE(
        ReadSetting(AppName, QStringLiteral("AlbumPrinter\\Doc"), QStringLiteral("Orientation")),
        QStringLiteral("1"));
}

void TestPrintUi::pictureWarningsBeforePrinting_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("print") << true;
    QTest::newRow("cancel") << false;
}

void TestPrintUi::pictureWarningsBeforePrinting()
{
    QFETCH(bool, print);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 600 pixels over a 2-inch cell is 300 ppi, so this picture is left out of the warning; the
    // 100-pixel blue fixture gives 50 ppi and is listed.
    QImage sharp(600, 600, QImage::Format_RGB32);
    sharp.fill(Qt::darkGreen);
    QVERIFY(sharp.save(dir.filePath(QStringLiteral("sharp.png"))));
    ImagePrinterSystem printers;
    DocControl control(printers);
    control.Setup();
    Doc &doc = control.aDoc();
    doc.DefaultPhoto().setPrintWidth(2);
    doc.DefaultPhoto().setPrintHeight(2);
    doc.Add(QStringLiteral("sharp.png"), dir.path() + QLatin1Char('/'));
    doc.Add(QStringLiteral("blue_100x100.png"), Fixtures);
    // gone.jpg is never written, so it is listed as unreadable.
    doc.Add(QStringLiteral("gone.jpg"), dir.path() + QLatin1Char('/'));

    auto text = std::make_shared<QString>();
    // The answer is set up before PrintOut; text receives the question's wording.
    AnswerPictureWarnings(print, text);
    RecordingMessenger messenger;
    PrintOut(control, nullptr, &messenger, [](QWidget *, DocControl &, int n, PageRanges &pages) {
        pages = {PageRange{1, n}};
        return true;
    });
    // Each line of the warning is the full path, then ": ", then the problem.
    QVERIFY2(text->contains(Fixtures + QStringLiteral("blue_100x100.png: ")), qPrintable(*text));
    QVERIFY(text->contains(QStringLiteral(" ppi")));
    QVERIFY(text->contains(dir.filePath(QStringLiteral("gone.jpg")) + ": cannot be read"));
    QVERIFY(!text->contains(QStringLiteral("sharp.png")));
    QVERIFY(messenger.messages.isEmpty());
    // Answering Cancel begins no print document at all.
    QCOMPARE(printers.target().begun(), print ? 1 : 0);
    QCOMPARE(printers.target().finished().size(), print ? 1 : 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestPrintUi::longWarningListIsCut()
{
    QList<PictureWarning> warnings;
    // Twenty warnings: indexes 0, 3, 6 and so on are unreadable, and the rest are low resolution
    // at 40 plus the index ppi.
    for (int i = 0; i < 20; ++i)
        warnings.append({i + 1, QStringLiteral("/photos/%1.jpg").arg(i),
                         i % 3 == 0 ? PictureWarning::Problem::Unreadable
                                    : PictureWarning::Problem::LowResolution,
                         40 + i, QSize(), PictureFailure::None, QString()});
    const QStringList lines = PictureWarningText(warnings).split(QLatin1Char('\n'));
    // Only 15 entries are listed. Index 14 is low resolution at 54 ppi, and index 0 is unreadable.
    QCOMPARE(lines.filter(QStringLiteral("/photos/")).size(), 15);
    QVERIFY(lines.contains(QStringLiteral("/photos/14.jpg: 54 ppi")));
    QVERIFY(lines.contains(QStringLiteral("/photos/0.jpg: cannot be read")));
    QCOMPARE(lines.last(), QStringLiteral("and 5 more"));
    // With exactly 15 warnings, no "more" line is added.
    warnings.resize(15);
    QVERIFY(!PictureWarningText(warnings).contains(QStringLiteral("more")));
}

void TestPrintUi::badgeSwitchRedrawsAndIsStored()
{
    const QColor badge(200, 30, 30);
    Album album(2); // every fixture prints below 150 ppi in these cells
    {
        frmPrintPreview window(album.control);
        album.openPreview(window);
        QVERIFY(window.Load());
        QVERIFY(window.mnuResolutionBadges->isChecked());
        QTRY_VERIFY(window.isPageReady());
        // With badges on, more than 100 pixels of the badge colour are drawn.
        QVERIFY(CountColour(window.pageImage(), badge) > 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Shoot(window, QStringLiteral("preview-badges"));
        // Turning badges off removes every badge pixel and stores "False".
        window.mnuResolutionBadges->trigger();
        QTRY_VERIFY(window.isPageReady());
        QCOMPARE(CountColour(window.pageImage(), badge), 0);
        QCOMPARE(ReadSetting(AppName, frmPrintPreview::SettingsSection,
                             QStringLiteral("ResolutionBadges")),
                 QStringLiteral("False"));
    }
    // The new window reads the stored choice and opens with badges off.
    frmPrintPreview again(album.control);
    album.openPreview(again);
    QVERIFY(again.Load());
    QVERIFY(!again.mnuResolutionBadges->isChecked());
    QTRY_VERIFY(again.isPageReady());
    QCOMPARE(CountColour(again.pageImage(), badge), 0);
}

// Last: the guard against an unexpected question outlives the test.
void TestPrintUi::sharpPicturesPrintWithoutAsking()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 600 pixels over 2 inches is 300 ppi, so none of the three items should raise a warning.
    QImage sharp(600, 600, QImage::Format_RGB32);
    sharp.fill(Qt::darkGreen);
    QVERIFY(sharp.save(dir.filePath(QStringLiteral("sharp.png"))));
    ImagePrinterSystem printers;
    DocControl control(printers);
    control.Setup();
    control.aDoc().DefaultPhoto().setPrintWidth(2);
    control.aDoc().DefaultPhoto().setPrintHeight(2);
    for (int i = 0; i < 3; ++i)
        control.aDoc().Add(QStringLiteral("sharp.png"), dir.path() + QLatin1Char('/'));
    // A watcher that ends with this test, so it cannot answer the next one's box.
    bool asked = false;
    QTimer watch;
    watch.setInterval(20);
    // Every 20 ms, any modal message box is recorded and rejected, so an unexpected question fails
    // the test instead of hanging it.
    connect(&watch, &QTimer::timeout, this, [&asked] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked = true;
            box->reject();
        }
    });
    watch.start();
    PrintOut(control, nullptr, nullptr, [](QWidget *, DocControl &, int n, PageRanges &pages) {
        pages = {PageRange{1, n}};
        return true;
    });
    QVERIFY(!asked);
    // Three 2-inch cells print on a single sheet.
    QCOMPARE(printers.target().finished().size(), 1);
}

QTEST_MAIN(TestPrintUi)
#include "tst_printui.moc"
