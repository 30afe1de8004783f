// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmPrintPreview.h"

#include "Messages.h"
#include "SettingsStore.h"
#include "UnitConversion.h"
#include "ValueText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <limits>

namespace kelvora {

// Subsection for the preview's zoom, outline switches, fit mode, and the window's place and size
// in twips.
const QString frmPrintPreview::SettingsSection = QStringLiteral("AlbumPrinter\\Preview");

namespace {
// Load and fitChosen look up the stored zoom by this text, so a stored factor whose percentage is
// not exactly one of these entries is not found.
const QStringList ZoomEntries{"100", "80", "75", "50", "40", "25", "10"};
// The scroll bars run to 200; at 180 the page's far edge meets the viewport's.
constexpr int ScrollMaximum = 200;
// layoutClient divides the page's overhang by this. Example: a page 1180 pixels wide in a viewport
// 1000 wide overhangs 180, so each scroll unit moves it 1 pixel, and at 180 its right edge is at
// the viewport's.
constexpr int ScrollReach = ScrollMaximum - 20;
// The window's first size: this share of the screen's free area.
constexpr double ScreenShare = 0.9;
// Place and size are stored in twips, the place relative to the top-left corner of the window's
// screen.
const QString LeftKey = QStringLiteral("Left");
const QString TopKey = QStringLiteral("Top");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");
const QString FitPageKey = QStringLiteral("FitPage");
} // namespace

// Builds the window only; Load must run before it shows anything. The renderer answers each
// request with pageReady and pagePartlyDrawn.
frmPrintPreview::frmPrintPreview(DocControl &control, QWidget *parent, Messenger *messenger)
    : QDialog(parent), host(&control), m_messenger(messenger),
      m_renderer(std::make_unique<PreviewRenderer>(control))
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowIcon(QApplication::windowIcon());
    setSizeGripEnabled(true);

    // Menus, page bar and viewport are built before the layout that holds them and before
    // connectKeys, which connects their widgets.
    buildMenus();
    buildPageBar();
    buildViewport();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(pageBar);
    layout->addWidget(m_client, 1);

    // Sizes are given in twips and converted at the screen's resolution; placeWindow later sets
    // the size actually used.
    setMinimumSize(twipsToPixels(5000), twipsToPixels(4000));
    resize(twipsToPixels(6384), twipsToPixels(4776));

    connectKeys();
    connect(m_renderer.get(), &PreviewRenderer::pageReady, this, &frmPrintPreview::pageDrawn);
    connect(m_renderer.get(), &PreviewRenderer::pagePartlyDrawn, this,
            &frmPrintPreview::pagePartlyDrawn);
}

void frmPrintPreview::buildMenus()
{
    menuBar = new QMenuBar(this);
    mnuClose = menuBar->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    connect(mnuClose, &QAction::triggered, this, &QDialog::close);
    QMenu *mnuSetting = menuBar->addMenu(QStringLiteral("&Setting"));
    mnuSetting->setObjectName(QStringLiteral("mnuSetting"));
    // Each switch writes its flag and settings key through outlineChosen, and Load reads the same
    // keys back, so the key strings here and in Load must match.
    auto addSwitch = [&](const QString &name, const QString &caption, bool *flag,
                         const QString &key) {
        QAction *action = mnuSetting->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        // flag points into outlines, a member of this window, so it lives as long as the action.
        connect(action, &QAction::triggered, this,
                [this, action, flag, key] { outlineChosen(action, flag, key); });
        return action;
    };
    mnuPrintableArea =
        addSwitch(QStringLiteral("mnuPrintableArea"), QStringLiteral("Printa&ble Area"),
                  &outlines.printableArea, QStringLiteral("PrintableArea"));
    mnuPictureArea = addSwitch(QStringLiteral("mnuPictureArea"), QStringLiteral("&Picture Area"),
                               &outlines.pictureArea, QStringLiteral("PictureArea"));
    mnuHeader = addSwitch(QStringLiteral("mnuHeader"), QStringLiteral("&Header"), &outlines.header,
                          QStringLiteral("HeaderArea"));
    mnuFooter = addSwitch(QStringLiteral("mnuFooter"), QStringLiteral("&Footer"), &outlines.footer,
                          QStringLiteral("FooterArea"));
    mnuLabel = addSwitch(QStringLiteral("mnuLabel"), QStringLiteral("&Label"), &outlines.label,
                         QStringLiteral("LabelArea"));
    mnuSetting->addSeparator();
    mnuResolutionBadges =
        addSwitch(QStringLiteral("mnuResolutionBadges"), QStringLiteral("Low &Resolution Badges"),
                  &outlines.resolutionBadges, QStringLiteral("ResolutionBadges"));
    QMenu *mnuView = menuBar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuFitPage = mnuView->addAction(QStringLiteral("&Fit Page"));
    mnuFitPage->setObjectName(QStringLiteral("mnuFitPage"));
    mnuFitPage->setCheckable(true);
    // Ctrl+0 toggles fit; triggered passes the new checked state to fitChosen.
    mnuFitPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(mnuFitPage, &QAction::triggered, this, &frmPrintPreview::fitChosen);
}

void frmPrintPreview::buildPageBar()
{
    // The strip along the top: page chooser and zoom.
    pageBar = new QWidget(this);
    pageBar->setObjectName(QStringLiteral("Picture2"));
    pageBar->setFixedHeight(twipsToPixels(492));
    pageCaption = new QLabel(QStringLiteral("Page : "), pageBar);
    lblPage = new QLineEdit(QStringLiteral("1"), pageBar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Up to six digits, or none at all, so the box may be empty while typing; pageTyped puts the
    // page number back.
    lblPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), lblPage));
    // Wide enough for six digits plus room for the frame.
    lblPage->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    // Clicked into, never tabbed into: Home and End stay with the pages.
    lblPage->setFocusPolicy(Qt::ClickFocus);
    lblTotalPage = new QLabel(QStringLiteral("of 1"), pageBar);
    lblTotalPage->setObjectName(QStringLiteral("lblTotalPage"));
    hsrPage = new QScrollBar(Qt::Horizontal, pageBar);
    hsrPage->setObjectName(QStringLiteral("hsrPage"));
    // Range 1 to 1 until Load sets the page count; the page step of 10 lets a click in the trough
    // move ten pages.
    hsrPage->setRange(1, 1);
    hsrPage->setPageStep(10);
    hsrPage->setValue(1);
    hsrPage->setMinimumWidth(twipsToPixels(1500));
    zoomCaption = new QLabel(QStringLiteral("Zoom :"), pageBar);
    cboZoom = new QComboBox(pageBar);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(false);
    cboZoom->addItems(ZoomEntries);
    // Nothing is selected until Load picks the stored zoom; connectKeys has not run yet, so this
    // change reaches no slot.
    cboZoom->setCurrentIndex(-1);
    percentCaption = new QLabel(QStringLiteral("%"), pageBar);
    auto *strip = new QHBoxLayout(pageBar);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(pageCaption);
    strip->addWidget(lblPage);
    strip->addWidget(lblTotalPage);
    strip->addWidget(hsrPage);
    strip->addSpacing(12);
    strip->addWidget(zoomCaption);
    strip->addWidget(cboZoom);
    strip->addWidget(percentCaption);
    strip->addStretch(1);
}

void frmPrintPreview::buildViewport()
{
    // Viewport with the page picture and its two scroll bars, placed by hand.
    m_client = new QWidget(this);
    sheetArea = new QWidget(m_client);
    sheetArea->setObjectName(QStringLiteral("Picture1"));
    // The dark area shows around a page smaller than the viewport.
    sheetArea->setAutoFillBackground(true);
    sheetArea->setBackgroundRole(QPalette::Dark);
    picPreview = new QLabel(sheetArea);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->setAutoFillBackground(true);
    picPreview->setStyleSheet(QStringLiteral("background: white"));
    horizontalScroll = new QScrollBar(Qt::Horizontal, m_client);
    horizontalScroll->setObjectName(QStringLiteral("HScroll1"));
    verticalScroll = new QScrollBar(Qt::Vertical, m_client);
    verticalScroll->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar *bar : {horizontalScroll, verticalScroll}) {
        // Both bars count in abstract units from 0 to ScrollMaximum, not pixels; layoutClient
        // turns units into pixels through m_hStep and m_vStep.
        bar->setRange(0, ScrollMaximum);
        bar->setSingleStep(1);
        bar->setPageStep(10);
    }
    // Nothing is placed by a layout inside the client, so its resizes are caught here and each one
    // calls layoutClient.
    m_client->installEventFilter(this);
    // Takes the focus back from the page box, so the page keys work again.
    m_client->setFocusPolicy(Qt::ClickFocus);
    // Single-shot after 60 ms and restarted by every layoutClient, so a run of resizes in fit mode
    // ends in a single refit.
    m_fitTimer = new QTimer(this);
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(60);
    connect(m_fitTimer, &QTimer::timeout, this, &frmPrintPreview::refit);
}

void frmPrintPreview::connectKeys()
{
    // Esc closes the window whichever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // A window-wide shortcut, so Esc works from the page box, the zoom box and the scroll bars
    // alike.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::close);
    // The page keys, also while the zoom box or a scroll bar has the focus.
    const std::pair<Qt::Key, int> pageKeys[] = {
        {Qt::Key_PageUp, -1},
        {Qt::Key_PageDown, 1},
        {Qt::Key_Home, std::numeric_limits<int>::min()},
        {Qt::Key_End, std::numeric_limits<int>::max()},
    };
    // Home and End step by the int extremes; stepPage adds them in 64 bits and clamps, so they
    // reach the first and last page without overflow.
    for (const auto &[key, step] : pageKeys) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // step = step copies the structured binding, which a lambda could not capture directly
        // before C++20.
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { stepPage(step); });
    }
    // editingFinished fires on Return and on losing the focus; Return also hands the focus to the
    // client, so the page keys work again.
    connect(lblPage, &QLineEdit::editingFinished, this, &frmPrintPreview::pageTyped);
    connect(lblPage, &QLineEdit::returnPressed, m_client, [this] { m_client->setFocus(); });

    // Every page change, from the keys, the page box or this bar, reaches pageChosen through
    // valueChanged; setting the same value emits nothing.
    connect(hsrPage, &QScrollBar::valueChanged, this, &frmPrintPreview::pageChosen);
    connect(cboZoom, &QComboBox::currentIndexChanged, this, &frmPrintPreview::zoomChosen);
    // Scroll units become a negative offset of the page label: value 90 with a step of 2.5 pixels
    // moves the page to x = -225.
    connect(horizontalScroll, &QScrollBar::valueChanged, this,
            [this](int v) { picPreview->move(-qRound(v * m_hStep), picPreview->y()); });
    connect(verticalScroll, &QScrollBar::valueChanged, this,
            [this](int v) { picPreview->move(picPreview->x(), -qRound(v * m_vStep)); });
}

frmPrintPreview::~frmPrintPreview() = default;

// At 96 dpi, 1440 twips are 96 pixels, so 5000 twips round to 333.
int frmPrintPreview::twipsToPixels(int twips) const
{
    return qRound(twips * PreviewTarget::ScreenDpi() / 1440.0);
}

// Order matters: zoom, outline switches, window place, checks, sheet size, page bar, fit mode,
// layout, then m_ready and the first page. It returns false, after telling the user, when the
// stored zoom matches no entry, there is no control, the document has no page or the paper has no
// size.
bool frmPrintPreview::Load()
{
    // zoom: the stored factor as a percentage must be one of the list's entries.
    const double stored = ReadRealSetting(SettingsSection, QStringLiteral("PreviewZoom"), 1.0);
    const QString percent = ValueText::fromReal(stored * 100).remove(QLatin1Char(' '));
    const int index = cboZoom->findText(percent);
    // Selecting the entry runs zoomChosen, which sets zoom and writes it back; m_ready is still
    // false, so nothing is drawn yet.
    if (index >= 0)
        cboZoom->setCurrentIndex(index);

    const std::pair<QAction *, QString> switches[] = {
        {mnuPrintableArea, QStringLiteral("PrintableArea")},
        {mnuPictureArea, QStringLiteral("PictureArea")},
        {mnuHeader, QStringLiteral("HeaderArea")},
        {mnuFooter, QStringLiteral("FooterArea")},
        {mnuLabel, QStringLiteral("LabelArea")},
        {mnuResolutionBadges, QStringLiteral("ResolutionBadges")},
    };
    bool *flags[] = {&outlines.printableArea, &outlines.pictureArea, &outlines.header,
                     &outlines.footer,        &outlines.label,       &outlines.resolutionBadges};
    // Keeps flags and switches the same length, so each flag pairs with its action and key.
    static_assert(std::size(flags) == std::size(switches));
    for (size_t i = 0; i < std::size(flags); ++i) {
        *flags[i] = ReadBoolSetting(SettingsSection, switches[i].second, true);
        switches[i].first->setChecked(*flags[i]);
    }

    const int pages = host ? host->aDoc().PageCount() : 0;
    // The window is placed even when the checks below refuse.
    placeWindow();
    // In fit mode the stored zoom still has to match an entry, although the fitted zoom replaces
    // it below.
    if (index < 0 || !host || pages < 1 || paperWidth <= 0 || paperHeight <= 0) {
        tell(QStringLiteral("Print Error!\nCan't Preview"));
        return false;
    }

    sizePage();
    // No valueChanged here: the first page is asked for by the explicit pageChosen(1) below.
    hsrPage->blockSignals(true);
    hsrPage->setRange(1, pages);
    hsrPage->setValue(1);
    hsrPage->blockSignals(false);
    lblTotalPage->setText(QStringLiteral("of ") + QString::number(pages));
    // The fitted zoom replaces the list's; clearing the combo reaches zoomChosen with index -1,
    // which returns at once and so leaves fit mode on.
    if (ReadBoolSetting(SettingsSection, FitPageKey, false)) {
        m_fit = true;
        mnuFitPage->setChecked(true);
        cboZoom->setCurrentIndex(-1);
        // The viewport takes its size from the window's before the first draw.
        layout()->activate();
        zoom = float(fitZoom());
        sizePage();
    }
    layoutClient();
    // From here on, zoom, outline, page and fit changes redraw; pageChosen(1) asks for the first
    // page.
    m_ready = true;
    pageChosen(1);
    return true;
}

// A stored place is used only when it overlaps the screen's free area; otherwise the window is
// centred in that area, with the stored size when there is one, else nine tenths of the area but
// no smaller than the design size.
void frmPrintPreview::placeWindow()
{
    // The parent's screen first, then the primary one; without any screen the constructor's size
    // stays.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize design(twipsToPixels(6384), twipsToPixels(4776));
    const QSize smallest = minimumSize();

    // A place counts as stored only when width and height are both above 0; Left and Top are read
    // relative to the screen's origin, as storePlace wrote them.
    const qint64 width = ReadIntSetting(SettingsSection, WidthKey, 0);
    const qint64 height = ReadIntSetting(SettingsSection, HeightKey, 0);
    if (width > 0 && height > 0) {
        const QPoint origin = screen->geometry().topLeft();
        QRect stored(origin +
                         QPoint(twipsToPixels(int(ReadIntSetting(SettingsSection, LeftKey, 0))),
                                twipsToPixels(int(ReadIntSetting(SettingsSection, TopKey, 0)))),
                     QSize(twipsToPixels(int(width)), twipsToPixels(int(height))));
        // The size is held between the minimum size and the free area; when the free area is
        // smaller than the minimum, the minimum wins.
        stored.setSize(
            stored.size().expandedTo(smallest).boundedTo(area.size().expandedTo(smallest)));
        // A place left on a screen that is gone is not used.
        if (area.intersects(stored)) {
            move(stored.topLeft());
            resize(stored.size());
            return;
        }
        // The stored size is kept even when its place is not; the window is then centred.
        resize(stored.size());
    } else {
        // Example: a free area of 1920 x 1040 gives 1728 x 936, unless the design size is larger
        // in a direction.
        resize(QSize(int(area.width() * ScreenShare), int(area.height() * ScreenShare))
                   .expandedTo(design));
    }
    move(area.center() - QPoint(this->width() / 2, this->height() / 2));
}

void frmPrintPreview::storePlace()
{
    // A minimized, maximized or full-screen window leaves the last normal place stored.
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    const QScreen *screen = this->screen();
    // Stored relative to the screen's origin; placeWindow adds the origin of the screen it uses.
    const QPoint place = pos() - (screen ? screen->geometry().topLeft() : QPoint());
    // Pixels back to twips: at 96 dpi a pixel is 15 twips, so 800 pixels store as 12000.
    const double perTwip = PreviewTarget::ScreenDpi() / 1440.0;
    auto twips = [perTwip](int pixels) {
        return qRound(pixels / perTwip);
    };
    WriteIntSetting(SettingsSection, LeftKey, twips(place.x()));
    WriteIntSetting(SettingsSection, TopKey, twips(place.y()));
    WriteIntSetting(SettingsSection, WidthKey, twips(width()));
    WriteIntSetting(SettingsSection, HeightKey, twips(height()));
}

// QDialog's close and reject paths end here; checking isVisible keeps a done on a window already
// hidden, or one that never opened, from storing the place.
void frmPrintPreview::done(int result)
{
    if (isVisible())
        storePlace();
    QDialog::done(result);
}

// Added in 64 bits and clamped to the bar's range: page 3 of 10 plus the int maximum gives 10, and
// PageUp on page 1 stays on 1.
void frmPrintPreview::stepPage(int pages)
{
    const qint64 page = qint64(hsrPage->value()) + pages;
    hsrPage->setValue(int(std::clamp<qint64>(page, hsrPage->minimum(), hsrPage->maximum())));
}

void frmPrintPreview::pageTyped()
{
    bool number = false;
    // A box that is empty or holds no number leaves the page unchanged.
    const int typed = lblPage->text().toInt(&number);
    if (number)
        hsrPage->setValue(std::clamp(typed, hsrPage->minimum(), hsrPage->maximum()));
    // Whatever was typed, the box ends up showing the page on screen.
    lblPage->setText(QString::number(hsrPage->value()));
}

// The mode is stored at once. Turning fit on clears the combo, which zoomChosen ignores, and fits
// now; turning it off selects the stored zoom entry, or the first entry when none matches, and
// that selection runs zoomChosen, which redraws.
void frmPrintPreview::fitChosen(bool fit)
{
    WriteBoolSetting(SettingsSection, FitPageKey, fit);
    if (fit) {
        m_fit = true;
        cboZoom->setCurrentIndex(-1);
        refit();
        return;
    }
    m_fit = false;
    // Back to the last zoom entry chosen.
    const double stored = ReadRealSetting(SettingsSection, QStringLiteral("PreviewZoom"), 1.0);
    const int index = cboZoom->findText(ValueText::fromReal(stored * 100).remove(QLatin1Char(' ')));
    cboZoom->setCurrentIndex(index >= 0 ? index : 0);
}

// The smaller ratio of the viewport to the paper in pixels at m_page's resolution, so the whole
// sheet shows. At 96 dpi an 8.5 x 11 inch sheet is 816 x 1056 pixels; an 801 x 601 viewport gives
// min(800/816, 600/1056), about 0.568.
double frmPrintPreview::fitZoom() const
{
    if (!host)
        return zoom;
    const Unit unit = host->aDoc().PrintScale();
    const double width = UnitToInches(paperWidth, unit) * m_page.dpiX();
    const double height = UnitToInches(paperHeight, unit) * m_page.dpiY();
    // One pixel spare, so rounding never makes the page a pixel too large.
    const double viewWidth = sheetArea->width() - 1;
    const double viewHeight = sheetArea->height() - 1;
    // Without paper or viewport size, the current zoom stays.
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return zoom;
    return std::min(viewWidth / width, viewHeight / height);
}

// Only in fit mode after Load. A change below 1e-4 is ignored, which also ends the cycle in which
// sizePage calls layoutClient, which starts the timer that calls refit again.
void frmPrintPreview::refit()
{
    if (!m_fit || !m_ready)
        return;
    const double fitted = fitZoom();
    if (qAbs(fitted - zoom) < 1e-4)
        return;
    zoom = float(fitted);
    sizePage();
    drawPage();
}

int frmPrintPreview::currentPage() const
{
    return hsrPage->value();
}

// Index -1 comes from clearing the combo and changes nothing. A real entry ends fit mode and
// stores both settings; the entry "75" gives a zoom of 0.75.
void frmPrintPreview::zoomChosen(int index)
{
    if (index < 0)
        return;
    if (m_fit) {
        m_fit = false;
        mnuFitPage->setChecked(false);
        WriteBoolSetting(SettingsSection, FitPageKey, false);
    }
    zoom = cboZoom->itemText(index).toFloat() / 100.0f;
    // Written even while Load is still running, before anything is drawn.
    WriteRealSetting(SettingsSection, QStringLiteral("PreviewZoom"), zoom);
    if (!m_ready)
        return;
    sizePage();
    drawPage();
}

void frmPrintPreview::outlineChosen(QAction *action, bool *flag, const QString &key)
{
    *flag = action->isChecked();
    WriteBoolSetting(SettingsSection, key, *flag);
    if (m_ready)
        drawPage();
}

// The box always shows the bar's page; drawing waits until Load has finished.
void frmPrintPreview::pageChosen(int page)
{
    lblPage->setText(QString::number(page));
    if (m_ready)
        drawPage();
}

// setSheet builds the blank sheet for paper, unit and zoom; the label takes its size, and
// layoutClient resets scrolling for it.
void frmPrintPreview::sizePage()
{
    if (!host)
        return;
    m_page.setSheet(paperWidth, paperHeight, host->aDoc().PrintScale(), zoom);
    // The picture follows from drawPage; the label takes the new size now.
    picPreview->resize(m_page.image().size());
    layoutClient();
}

void frmPrintPreview::layoutClient()
{
    // A minimized window is left alone and laid out again when its client is resized.
    if (isMinimized())
        return;
    const int barWidth = verticalScroll->sizeHint().width();
    const int barHeight = horizontalScroll->sizeHint().height();
    // The vertical bar takes the right edge and the horizontal bar the bottom; what is left is the
    // viewport, never below 0.
    const int width = qMax(0, m_client->width() - barWidth);
    const int height = qMax(0, m_client->height() - barHeight);
    sheetArea->setGeometry(0, 0, width, height);
    verticalScroll->setGeometry(width, 0, barWidth, height);
    horizontalScroll->setGeometry(0, height, width, barHeight);
    picPreview->move(0, 0);
    const QSize page = picPreview->size();
    // A page that fits in a direction gets step 0, so that bar moves nothing.
    m_hStep = page.width() > width ? double(page.width() - width) / ScrollReach : 0;
    m_vStep = page.height() > height ? double(page.height() - height) / ScrollReach : 0;
    // Every layout change scrolls back to the top-left corner, matching the page's move to 0, 0
    // above.
    horizontalScroll->setValue(0);
    verticalScroll->setValue(0);
    // In fit mode each layout change restarts the timer, so the zoom follows the window's size.
    if (m_fit && m_ready)
        m_fitTimer->start();
}

void frmPrintPreview::drawPage()
{
    if (!host)
        return;
    // The request carries everything the renderer draws from, so later changes on the window do
    // not alter a page already asked for.
    PreviewRenderer::Request request;
    request.page = hsrPage->value();
    request.zoom = zoom;
    request.outlines = outlines;
    request.sheet = QSizeF(paperWidth, paperHeight);
    request.unit = host->aDoc().PrintScale();
    request.dpi = m_page.dpiX();
    // The renderer numbers each request; pageDrawn and pagePartlyDrawn show only answers carrying
    // the latest number, so pages from older requests are dropped.
    m_wanted = m_renderer->request(request);
    m_pageReady = false;
    m_pageStarted = false;
    // Another page or size waits behind a placeholder; the same page keeps
    // its picture until the new one (other outlines) is drawn.
    if (request.page != m_shownPage || m_shown.size() != m_page.image().size())
        showPlaceholder(request.page);
}

void frmPrintPreview::showPlaceholder(int page)
{
    // The sheet is copied, so the blank page picture stays clean for the next placeholder.
    QImage sheet = m_page.image().copy();
    QPainter painter(&sheet);
    painter.setPen(Qt::gray);
    painter.drawText(sheet.rect(), Qt::AlignCenter,
                     tr("Preparing page %1%2").arg(page).arg(QChar(0x2026)));
    painter.end();
    m_shown = sheet;
    // Page 0 is no real page, so a partial drawing of whichever page was asked for replaces the
    // placeholder.
    m_shownPage = 0;
    picPreview->setPixmap(QPixmap::fromImage(m_shown));
}

void frmPrintPreview::pageDrawn(quint64 number, int page, const QImage &image, const QString &error)
{
    // An answer to an older request is dropped.
    if (number != m_wanted)
        return;
    // An error is told to the user, and the image that came with it is still shown.
    if (!error.isEmpty())
        tell(error + QStringLiteral("\nStop Printing!!"));
    m_shown = image;
    m_shownPage = page;
    m_pageReady = true;
    m_pageStarted = true;
    picPreview->setPixmap(QPixmap::fromImage(m_shown));
    emit pageShown(page);
}

void frmPrintPreview::pagePartlyDrawn(quint64 number, int page, const QImage &image)
{
    // The same page drawn whole (other outlines) stays until the new one is done.
    if (number != m_wanted || m_shownPage == page)
        return;
    // m_shownPage stays as it was, so the finished page, when it comes, still replaces this
    // partial one.
    m_shown = image;
    m_pageStarted = true;
    picPreview->setPixmap(QPixmap::fromImage(m_shown));
}

void frmPrintPreview::tell(const QString &text)
{
    // Without a messenger the box appears over this window when it is shown, otherwise over its
    // parent, as when Load refuses before the window opens.
    if (m_messenger)
        m_messenger->show(MessageIcon::Critical, text);
    else
        ShowMessage(isVisible() ? this : parentWidget(), MessageIcon::Critical, text);
}

bool frmPrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutClient();
    // The event goes on to the base class, so the client still gets its own resize handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvora
