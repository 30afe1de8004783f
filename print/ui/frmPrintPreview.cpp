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
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFixedHeight(twipsToPixels(492));
    Label1 = new QLabel(QStringLiteral("Page : "), Picture2);
    lblPage = new QLabel(QStringLiteral("1"), Picture2);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setFrameShape(QFrame::Panel);
    lblPage->setFrameShadow(QFrame::Sunken);
    lblPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPage->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    lblTotalPage = new QLabel(QStringLiteral("of 1"), Picture2);
    lblTotalPage->setObjectName(QStringLiteral("lblTotalPage"));
    hsrPage = new QScrollBar(Qt::Horizontal, Picture2);
    hsrPage->setObjectName(QStringLiteral("hsrPage"));
    hsrPage->setRange(1, 1);
    hsrPage->setPageStep(10);
    hsrPage->setValue(1);
    hsrPage->setMinimumWidth(twipsToPixels(1500));
    Label2 = new QLabel(QStringLiteral("Zoom :"), Picture2);
    cboZoom = new QComboBox(Picture2);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(false);
    cboZoom->addItems(ZoomEntries);
    cboZoom->setCurrentIndex(-1);
    Label3 = new QLabel(QStringLiteral("%"), Picture2);
    auto *strip = new QHBoxLayout(Picture2);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(Label1);
    strip->addWidget(lblPage);
    strip->addWidget(lblTotalPage);
    strip->addWidget(hsrPage);
    strip->addSpacing(12);
    strip->addWidget(Label2);
    strip->addWidget(cboZoom);
    strip->addWidget(Label3);
    strip->addStretch(1);

    // Viewport with the page picture and its two scroll bars, placed by hand.
    m_client = new QWidget(this);
    Picture1 = new QWidget(m_client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Dark);
    picPreview = new QLabel(Picture1);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->setAutoFillBackground(true);
    picPreview->setStyleSheet(QStringLiteral("background: white"));
    HScroll1 = new QScrollBar(Qt::Horizontal, m_client);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, m_client);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar *bar : {HScroll1, VScroll1}) {
        bar->setRange(0, ScrollMaximum);
        bar->setSingleStep(1);
        bar->setPageStep(10);
    }
    m_client->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(Picture2);
    layout->addWidget(m_client, 1);

    setMinimumSize(twipsToPixels(5000), twipsToPixels(4000));
    resize(twipsToPixels(6384), twipsToPixels(4776));

    // Esc closes the window whichever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::close);

    connect(hsrPage, &QScrollBar::valueChanged, this, &frmPrintPreview::pageChosen);
    connect(cboZoom, &QComboBox::currentIndexChanged, this, &frmPrintPreview::zoomChosen);
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this](int v) { picPreview->move(-qRound(v * m_hStep), picPreview->y()); });
    connect(VScroll1, &QScrollBar::valueChanged, this,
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
    // Zoom: the stored factor as a percentage must be one of the list's entries.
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
    if (index < 0 || !host || pages < 1 || PaperWidth <= 0 || PaperHeight <= 0) {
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
    Zoom = cboZoom->itemText(index).toFloat() / 100.0f;
    WriteRealSetting(SettingsSection, QStringLiteral("PreviewZoom"), Zoom);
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
    m_page.setSheet(PaperWidth, PaperHeight, host->aDoc().PrintScale(), Zoom);
    picPreview->setPixmap(QPixmap::fromImage(m_page.image()));
    picPreview->resize(m_page.image().size());
    layoutClient();
}

void frmPrintPreview::layoutClient()
{
    if (isMinimized())
        return;
    const int barWidth = VScroll1->sizeHint().width();
    const int barHeight = HScroll1->sizeHint().height();
    const int width = qMax(0, m_client->width() - barWidth);
    const int height = qMax(0, m_client->height() - barHeight);
    Picture1->setGeometry(0, 0, width, height);
    VScroll1->setGeometry(width, 0, barWidth, height);
    HScroll1->setGeometry(0, height, width, barHeight);
    picPreview->move(0, 0);
    const QSize page = picPreview->size();
    m_hStep = page.width() > width ? double(page.width() - width) / ScrollReach : 0;
    m_vStep = page.height() > height ? double(page.height() - height) / ScrollReach : 0;
    HScroll1->setValue(0);
    VScroll1->setValue(0);
}

void frmPrintPreview::drawPage()
{
    if (!host)
        return;
    // The document is borrowed from the Album Printer while the page draws.
    const PrintResult result = [this] {
        EventLoopGuard drawing;
        return host->PrintPages(hsrPage->value(), -1, true, Zoom, outlines);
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
