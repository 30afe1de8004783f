// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmPrintPreview.h"

#include "EventLoopGuard.h"
#include "Messages.h"
#include "SettingsStore.h"
#include "ValueText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace kelvora {

const QString frmPrintPreview::SettingsSection = QStringLiteral("AlbumPrinter\\Preview");

namespace {
const QStringList ZoomEntries{"100", "80", "75", "50", "40", "25", "10"};
// The scroll bars run to 200; at 180 the page's far edge meets the viewport's.
constexpr int ScrollMaximum = 200;
constexpr int ScrollReach = ScrollMaximum - 20;
} // namespace

frmPrintPreview::frmPrintPreview(DocControl &control, QWidget *parent, Messenger *messenger)
    : QDialog(parent), host(&control), m_messenger(messenger)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowIcon(QApplication::windowIcon());
    setSizeGripEnabled(true);

    menuBar = new QMenuBar(this);
    mnuClose = menuBar->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    connect(mnuClose, &QAction::triggered, this, &QDialog::close);
    QMenu *mnuSetting = menuBar->addMenu(QStringLiteral("&Setting"));
    mnuSetting->setObjectName(QStringLiteral("mnuSetting"));
    auto addSwitch = [&](const QString &name, const QString &caption, bool *flag,
                         const QString &key) {
        QAction *action = mnuSetting->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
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

    // The strip along the top: page chooser and zoom.
    pageBar = new QWidget(this);
    pageBar->setObjectName(QStringLiteral("Picture2"));
    pageBar->setFixedHeight(twipsToPixels(492));
    pageCaption = new QLabel(QStringLiteral("Page : "), pageBar);
    lblPage = new QLabel(QStringLiteral("1"), pageBar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setFrameShape(QFrame::Panel);
    lblPage->setFrameShadow(QFrame::Sunken);
    lblPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPage->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    lblTotalPage = new QLabel(QStringLiteral("of 1"), pageBar);
    lblTotalPage->setObjectName(QStringLiteral("lblTotalPage"));
    hsrPage = new QScrollBar(Qt::Horizontal, pageBar);
    hsrPage->setObjectName(QStringLiteral("hsrPage"));
    hsrPage->setRange(1, 1);
    hsrPage->setPageStep(10);
    hsrPage->setValue(1);
    hsrPage->setMinimumWidth(twipsToPixels(1500));
    zoomCaption = new QLabel(QStringLiteral("Zoom :"), pageBar);
    cboZoom = new QComboBox(pageBar);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(false);
    cboZoom->addItems(ZoomEntries);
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

    // Viewport with the page picture and its two scroll bars, placed by hand.
    m_client = new QWidget(this);
    sheetArea = new QWidget(m_client);
    sheetArea->setObjectName(QStringLiteral("Picture1"));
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
        bar->setRange(0, ScrollMaximum);
        bar->setSingleStep(1);
        bar->setPageStep(10);
    }
    m_client->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(pageBar);
    layout->addWidget(m_client, 1);

    setMinimumSize(twipsToPixels(5000), twipsToPixels(4000));
    resize(twipsToPixels(6384), twipsToPixels(4776));

    // Esc closes the window whichever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::close);

    connect(hsrPage, &QScrollBar::valueChanged, this, &frmPrintPreview::pageChosen);
    connect(cboZoom, &QComboBox::currentIndexChanged, this, &frmPrintPreview::zoomChosen);
    connect(horizontalScroll, &QScrollBar::valueChanged, this,
            [this](int v) { picPreview->move(-qRound(v * m_hStep), picPreview->y()); });
    connect(verticalScroll, &QScrollBar::valueChanged, this,
            [this](int v) { picPreview->move(picPreview->x(), -qRound(v * m_vStep)); });
}

frmPrintPreview::~frmPrintPreview()
{
    if (host && host->previewTarget() == &m_page)
        host->setPreviewTarget(nullptr);
}

int frmPrintPreview::twipsToPixels(int twips) const
{
    return qRound(twips * PreviewTarget::ScreenDpi() / 1440.0);
}

bool frmPrintPreview::Load()
{
    // zoom: the stored factor as a percentage must be one of the list's entries.
    const double stored = ReadRealSetting(SettingsSection, QStringLiteral("PreviewZoom"), 1.0);
    const QString percent = ValueText::fromReal(stored * 100).remove(QLatin1Char(' '));
    const int index = cboZoom->findText(percent);
    if (index >= 0)
        cboZoom->setCurrentIndex(index);

    const std::pair<QAction *, QString> switches[] = {
        {mnuPrintableArea, QStringLiteral("PrintableArea")},
        {mnuPictureArea, QStringLiteral("PictureArea")},
        {mnuHeader, QStringLiteral("HeaderArea")},
        {mnuFooter, QStringLiteral("FooterArea")},
        {mnuLabel, QStringLiteral("LabelArea")},
    };
    bool *flags[] = {&outlines.printableArea, &outlines.pictureArea, &outlines.header,
                     &outlines.footer, &outlines.label};
    for (int i = 0; i < 5; ++i) {
        *flags[i] = ReadBoolSetting(SettingsSection, switches[i].second, true);
        switches[i].first->setChecked(*flags[i]);
    }

    const int pages = host ? host->aDoc().PageCount() : 0;
    if (index < 0 || !host || pages < 1 || paperWidth <= 0 || paperHeight <= 0) {
        const QString text = QStringLiteral("Print Error!\nCan't Preview");
        if (m_messenger)
            m_messenger->show(MessageIcon::Critical, text);
        else
            ShowMessage(parentWidget(), MessageIcon::Critical, text);
        return false;
    }

    host->setPreviewTarget(&m_page);
    sizePage();
    hsrPage->blockSignals(true);
    hsrPage->setRange(1, pages);
    hsrPage->setValue(1);
    hsrPage->blockSignals(false);
    lblTotalPage->setText(QStringLiteral("of ") + QString::number(pages));
    layoutClient();
    m_ready = true;
    pageChosen(1);
    return true;
}

int frmPrintPreview::currentPage() const
{
    return hsrPage->value();
}

void frmPrintPreview::zoomChosen(int index)
{
    if (index < 0)
        return;
    zoom = cboZoom->itemText(index).toFloat() / 100.0f;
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

void frmPrintPreview::pageChosen(int page)
{
    lblPage->setText(QString::number(page));
    if (m_ready)
        drawPage();
}

void frmPrintPreview::sizePage()
{
    if (!host)
        return;
    m_page.setSheet(paperWidth, paperHeight, host->aDoc().PrintScale(), zoom);
    picPreview->setPixmap(QPixmap::fromImage(m_page.image()));
    picPreview->resize(m_page.image().size());
    layoutClient();
}

void frmPrintPreview::layoutClient()
{
    if (isMinimized())
        return;
    const int barWidth = verticalScroll->sizeHint().width();
    const int barHeight = horizontalScroll->sizeHint().height();
    const int width = qMax(0, m_client->width() - barWidth);
    const int height = qMax(0, m_client->height() - barHeight);
    sheetArea->setGeometry(0, 0, width, height);
    verticalScroll->setGeometry(width, 0, barWidth, height);
    horizontalScroll->setGeometry(0, height, width, barHeight);
    picPreview->move(0, 0);
    const QSize page = picPreview->size();
    m_hStep = page.width() > width ? double(page.width() - width) / ScrollReach : 0;
    m_vStep = page.height() > height ? double(page.height() - height) / ScrollReach : 0;
    horizontalScroll->setValue(0);
    verticalScroll->setValue(0);
}

void frmPrintPreview::drawPage()
{
    if (!host)
        return;
    // The document is borrowed from the Album Printer while the page draws.
    const PrintResult result = [&] {
        EventLoopGuard drawing;
        return host->PreviewPage(hsrPage->value(), zoom, outlines);
    }();
    if (result.status == PrintResult::Failed) {
        const QString text = result.error + QStringLiteral("\nStop Printing!!");
        if (m_messenger)
            m_messenger->show(MessageIcon::Critical, text);
        else
            ShowMessage(this, MessageIcon::Critical, text);
    }
    picPreview->setPixmap(QPixmap::fromImage(m_page.image()));
}

bool frmPrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutClient();
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvora
