// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSlideShow.h"

#include "PictureLoader.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kelvora {

frmSlideShow::frmSlideShow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_settings(SlideShowSettings::Read()),
      m_list(new QListWidget(this)), m_timer(new QTimer(this)), m_loader(new PictureLoader(this))
{
    setObjectName(QStringLiteral("frmSlideShow"));
    setWindowTitle(QStringLiteral("Slide Show"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    setWindowState(Qt::WindowFullScreen);

    m_list->setObjectName(QStringLiteral("lstSlideShowList"));
    m_list->hide();
    m_timer->setObjectName(QStringLiteral("timerSlideShow"));
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A show waiting for its picture does not skip past it.
        if (m_waitingPath.isEmpty())
            Advance();
    });
    connect(m_loader, &PictureLoader::loaded, this, &frmSlideShow::pictureLoaded);

    // An interval of 0 leaves the show standing until the user ends it.
    const int interval = m_settings.intervalMs();
    m_timer->setInterval(interval);
    if (interval > 0)
        m_timer->start();
}

frmSlideShow::~frmSlideShow() = default;

void frmSlideShow::ClearList()
{
    m_list->clear();
    m_list->setCurrentRow(-1);
    m_loader->cancel();
    m_waitingPath.clear();
    m_readyPath.clear();
    m_ready = {};
}

void frmSlideShow::AddToList(const QString &path)
{
    m_list->addItem(path);
    if (m_list->count() == 1 && m_list->currentRow() < 0)
        prepare(0);
}

int frmSlideShow::currentIndex() const
{
    return m_list->currentRow();
}

int frmSlideShow::count() const
{
    return m_list->count();
}

bool frmSlideShow::isTimerActive() const
{
    return m_timer->isActive();
}

int frmSlideShow::interval() const
{
    return m_timer->interval();
}

bool frmSlideShow::isPreparingNext() const
{
    return m_loader->isPending();
}

int frmSlideShow::nextIndex() const
{
    const int next = m_list->currentRow() + 1;
    if (next < m_list->count())
        return next;
    return m_settings.loop && m_list->count() > 0 ? 0 : -1;
}

void frmSlideShow::Advance()
{
    if (m_list->count() == 0)
        return;
    const int next = m_list->currentRow() + 1;
    if (next < m_list->count()) {
        m_list->setCurrentRow(next);
    } else if (!m_settings.loop) {
        m_timer->stop();
        if (!m_settings.keepLast)
            endShow();
        return;
    } else {
        m_list->setCurrentRow(0);
    }
    ShowCurrentSlide();
}

QSize frmSlideShow::showArea() const
{
    // The list is filled before the window is shown full screen.
    if (isVisible() || !screen())
        return size();
    return screen()->size();
}

QSize frmSlideShow::decodeBox() const
{
    // Fitted pictures need no more pixels than the screen has; pictures at
    // their own size are decoded whole and then cut to what shows.
    if (!m_settings.autoResize)
        return {};
    return showArea() * devicePixelRatio();
}

void frmSlideShow::prepare(int index)
{
    if (index < 0 || index >= m_list->count())
        return;
    m_readyPath.clear();
    m_ready = {};
    m_loader->request(m_list->item(index)->text(), decodeBox());
}

void frmSlideShow::ShowCurrentSlide()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const QString path = m_list->item(row)->text();
    if (m_readyPath == path && m_readyArea == size() && !m_loader->isPending()) {
        showSlide(std::move(m_ready));
        return;
    }
    // Not decoded ahead (the user stepped quicker than the decoding): the
    // slide on screen stays until this one arrives, and the window keeps
    // answering meanwhile.
    m_readyPath.clear();
    m_ready = {};
    m_waitingPath = path;
    m_loader->request(path, decodeBox());
}

Slide frmSlideShow::slideFor(const QString &path, const DecodedPicture &picture, QSize area) const
{
    Slide slide = MakeSlide(picture, area, m_settings.autoResize);
    if (!picture.ok())
        slide.problem = QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(path),
            picture.error.isEmpty() ? QStringLiteral("cannot be read") : picture.error);
    return slide;
}

void frmSlideShow::pictureLoaded(int, const QString &path, const DecodedPicture &picture)
{
    if (path == m_waitingPath) {
        showSlide(slideFor(path, picture, size()));
        return;
    }
    // Only the part that will be seen is kept until its turn.
    m_readyPath = path;
    m_readyArea = showArea();
    m_ready = slideFor(path, picture, m_readyArea);
}

void frmSlideShow::showSlide(Slide slide)
{
    m_slide = std::move(slide);
    m_waitingPath.clear();
    m_readyPath.clear();
    m_ready = {};
    update();
    prepare(nextIndex());
}

void frmSlideShow::GoBack()
{
    const int row = m_list->currentRow();
    if (m_list->count() == 0 || row < 0)
        return;
    if (row > 0)
        m_list->setCurrentRow(row - 1);
    else if (m_settings.loop)
        m_list->setCurrentRow(m_list->count() - 1);
    else
        return;
    ShowCurrentSlide();
}

void frmSlideShow::setPaused(bool paused)
{
    m_paused = paused;
    // The pointer shows only while the show stands still.
    setCursor(paused ? Qt::ArrowCursor : Qt::BlankCursor);
    if (paused)
        m_timer->stop();
    else
        restartTimer();
    update();
}

void frmSlideShow::restartTimer()
{
    // A picture chosen by hand gets its full interval.
    if (!m_paused && m_timer->interval() > 0 &&
        (m_list->currentRow() < m_list->count() - 1 || m_settings.loop || m_list->currentRow() < 0))
        m_timer->start();
}

void frmSlideShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_list->count() == 0) {
        // Not a black screen that looks like a hang.
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter,
                         QStringLiteral("There are no pictures to show.\nPress Esc to close."));
        return;
    }
    if (m_slide.image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(m_slide.target, m_slide.image);
    if (!m_slide.problem.isEmpty()) {
        // Black alone would look like a hang or a list gone wrong.
        painter.setPen(Qt::white);
        const QRect foot = rect().adjusted(20, 0, -20, -20);
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                         QStringLiteral("This picture cannot be shown:\n") + m_slide.problem);
    }
}

void frmSlideShow::endShow()
{
    m_timer->stop();
    m_loader->cancel();
    close();
}

void frmSlideShow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        endShow();
        return;
    case Qt::Key_Right:
    case Qt::Key_Space:
        Advance();
        restartTimer();
        return;
    case Qt::Key_Left:
        GoBack();
        restartTimer();
        return;
    case Qt::Key_P:
        setPaused(!m_paused);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmSlideShow::mousePressEvent(QMouseEvent *)
{
    endShow();
}

} // namespace kelvora
