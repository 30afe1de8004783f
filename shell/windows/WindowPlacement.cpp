// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "SettingsStore.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace kelvora {

namespace {

const QString KeyLeft = QStringLiteral("Left");
const QString KeyTop = QStringLiteral("Top");
const QString KeyWidth = QStringLiteral("Width");
const QString KeyHeight = QStringLiteral("Height");
constexpr double TwipsPerInch = 1440.0;
// Far beyond any screen either way; keeps a damaged value from overflowing.
constexpr qint64 TwipLimit = 1'000'000;

const QScreen *ScreenOf(const QWidget *window)
{
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

bool Clear(const QRect &frame, const QList<QRect> &keepClear)
{
    return std::none_of(keepClear.begin(), keepClear.end(),
                        [&frame](const QRect &r) { return r.intersects(frame); });
}

// Lengths that end just before a rectangle in the way, up to the longest.
QList<int> Extents(int start, int longest, const QList<QRect> &keepClear, bool across)
{
    QList<int> lengths{longest};
    for (const QRect &r : keepClear) {
        const int length = (across ? r.left() : r.top()) - start;
        if (length > 0 && length < longest)
            lengths.append(length);
    }
    return lengths;
}

// Platforms without a window manager, whose frames are make-believe.
bool Frameless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The borders the window manager gave the window; none before it framed it.
QMargins ManagerMargins(const QWindow *handle)
{
    return handle && !Frameless() ? handle->frameMargins() : QMargins();
}

bool Framed(const QWidget *window)
{
    return !ManagerMargins(window->windowHandle()).isNull();
}

bool Shown(const QWidget *window)
{
    return window->isVisible() && !window->isMinimized() &&
           !window->testAttribute(Qt::WA_DontShowOnScreen);
}

// Once the window manager has framed the window, its borders are known:
// give the frame the rectangle that was chosen for it. The manager may
// report the window's first place after it is shown, so the keeper watches
// the first moves for a moment after the frame is known, then leaves the
// window to the user. A busy machine may take seconds to frame a window, so
// the moment starts with the frame, not with the showing.
class FrameKeeper : public QObject
{
public:
    FrameKeeper(QWidget *window, const QRect &frame)
        : QObject(window), m_window(window), m_frame(frame)
    {
        window->installEventFilter(this);
        // Placed while it is being shown: its Show has passed already.
        if (window->isVisible())
            startWatching();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool moved = watched == m_window && event->type() == QEvent::Move;
        const bool exposed =
            watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed();
        if (watched == m_window && event->type() == QEvent::Show)
            startWatching();
        else if (moved || exposed)
            settle();
        return false;
    }

private:
    static constexpr int WatchMilliseconds = 1500;
    // A window that is never framed is not watched for ever.
    static constexpr int FrameWaitMilliseconds = 30000;
    static constexpr int MostCorrections = 3;

    void startWatching()
    {
        if (m_handle || !m_window->windowHandle())
            return;
        m_handle = m_window->windowHandle();
        m_handle->installEventFilter(this);
        QTimer::singleShot(FrameWaitMilliseconds, this, [this] { deleteLater(); });
    }

    void settle()
    {
        const QMargins margins = ManagerMargins(m_handle);
        if (margins.isNull() || !m_window->isVisible())
            return;
        if (!m_framed) {
            m_framed = true;
            QTimer::singleShot(WatchMilliseconds, this, [this] { deleteLater(); });
        }
        // A window of fixed size keeps its size; its frame still fits.
        const QSize inner = m_frame.size().shrunkBy(margins);
        const QSize size = m_window->minimumSize() == m_window->maximumSize()
                               ? m_window->size()
                               : inner.expandedTo(m_window->minimumSize());
        const QRect frame =
            FitInto(QRect(m_frame.topLeft(), size.grownBy(margins)), AvailableArea(m_window));
        if (m_window->frameGeometry() == frame)
            return;
        if (++m_corrections > MostCorrections) {
            deleteLater();
            return;
        }
        m_window->resize(size);
        m_window->move(frame.topLeft());
    }

    int m_corrections = 0;
    bool m_framed = false;
    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QRect m_frame;
};

} // namespace

QRect AvailableArea(const QWidget *window)
{
    const QScreen *screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect FitInto(QRect frame, const QRect &area)
{
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    return frame;
}

QRect ChooseFrame(const QRect &area, const QList<QRect> &keepClear, const QRect &preferred,
                  QSize minimum)
{
    const QRect fitted = FitInto(preferred, area);
    if (Clear(fitted, keepClear))
        return fitted;
    const QSize wanted = fitted.size();
    QList<int> lefts{area.left(), area.right() - wanted.width() + 1};
    QList<int> tops{area.top()};
    for (const QRect &r : keepClear) {
        lefts << r.right() + 1 << r.left() - wanted.width();
        tops << r.bottom() + 1;
    }

    QRect best;
    std::tuple<bool, qint64, int> bestRank{false, -1, 0};
    for (const int top : tops) {
        for (const int left : lefts) {
            if (left < area.left() || top < area.top())
                continue;
            const int longestAcross = std::min(wanted.width(), area.right() - left + 1);
            const int longestDown = std::min(wanted.height(), area.bottom() - top + 1);
            if (longestAcross <= 0 || longestDown <= 0)
                continue;
            for (const int width : Extents(left, longestAcross, keepClear, true)) {
                for (const int height : Extents(top, longestDown, keepClear, false)) {
                    const QRect frame(left, top, width, height);
                    if (!Clear(frame, keepClear))
                        continue;
                    const bool largeEnough = width >= minimum.width() && height >= minimum.height();
                    const int distance =
                        std::abs(left - fitted.left()) + std::abs(top - fitted.top());
                    const std::tuple<bool, qint64, int> rank{largeEnough, qint64(width) * height,
                                                             -distance};
                    if (rank > bestRank) {
                        bestRank = rank;
                        best = frame;
                    }
                }
            }
        }
    }
    return best.isValid() ? best : fitted;
}

QMargins FrameMarginsOf(const QWidget *window)
{
    if (Framed(window))
        return ManagerMargins(window->windowHandle());
    const bool tool = window->windowType() == Qt::Tool;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && Framed(other) && (other->windowType() == Qt::Tool) == tool)
            return ManagerMargins(other->windowHandle());
    }
    if (Frameless())
        return {};
    // Nothing framed yet: a title bar is the least a window manager adds.
    return {0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

QRect WindowHead(const QWidget *window)
{
    const QRect frame = window->geometry().marginsAdded(FrameMarginsOf(window));
    if (window->windowType() == Qt::Tool)
        return frame;
    const auto *main = qobject_cast<const QMainWindow *>(window);
    if (!main)
        return {};
    // The title bar, then the menu bar and the toolbars under it.
    int bottom = window->geometry().top() - 1;
    const auto lower = [&bottom](const QWidget *bar) {
        if (bar && bar->isVisible())
            bottom = std::max(bottom, bar->mapToGlobal(QPoint(0, bar->height() - 1)).y());
    };
    lower(main->menuWidget());
    for (const QToolBar *bar : main->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (main->toolBarArea(const_cast<QToolBar *>(bar)) == Qt::TopToolBarArea)
            lower(bar);
    }
    if (bottom < frame.top())
        return {};
    return {frame.left(), frame.top(), frame.width(), bottom - frame.top() + 1};
}

QList<QRect> OtherWindowHeads(const QWidget *except)
{
    QList<QRect> heads;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window == except || !Shown(window))
            continue;
        const QRect head = WindowHead(window);
        if (head.isValid())
            heads.append(head);
    }
    return heads;
}

void PlaceWindowFrame(QWidget *window, const QRect &frame)
{
    window->resize(frame.size().shrunkBy(FrameMarginsOf(window)));
    window->move(frame.topLeft());
    // The last place chosen is the one to keep.
    const QObjectList children = window->children();
    for (QObject *child : children)
        delete dynamic_cast<FrameKeeper *>(child);
    new FrameKeeper(window, frame);
}

int CaptionWidth(const QWidget *window)
{
    // Title bars mostly use a bold face of the desktop's font; beside the
    // text go the icon, the close button and some room.
    QFont font = window->font();
    font.setBold(true);
    const int button = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + 3 * button + 16;
}

std::optional<QRect> StoredGeometry::Read(const QString &section, const QWidget *window)
{
    const auto twips = [&section](const QString &key) -> std::optional<qint64> {
        if (ReadSetting(AppName, section, key, QString()).isEmpty())
            return std::nullopt;
        return std::clamp<qint64>(ReadIntSetting(section, key, 0), -TwipLimit, TwipLimit);
    };
    const auto width = twips(KeyWidth);
    const auto height = twips(KeyHeight);
    if (!width || !height)
        return std::nullopt;
    const double dpiX = window->logicalDpiX();
    const double dpiY = window->logicalDpiY();
    const auto pixels = [](qint64 value, double dpi) {
        return int(std::lround(double(value) * dpi / TwipsPerInch));
    };
    const QScreen *screen = ScreenOf(window);
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const QPoint corner(pixels(twips(KeyLeft).value_or(0), dpiX),
                        pixels(twips(KeyTop).value_or(0), dpiY));
    const QSize inner(pixels(*width, dpiX), pixels(*height, dpiY));
    return QRect(origin + corner, inner.grownBy(FrameMarginsOf(window)));
}

void StoredGeometry::Write(const QString &section, const QWidget *window, bool sizeToo)
{
    const double dpiX = window->logicalDpiX();
    const double dpiY = window->logicalDpiY();
    const auto twips = [](int value, double dpi) {
        return qint64(std::lround(value * TwipsPerInch / dpi));
    };
    const QScreen *screen = window->screen();
    const QPoint place = window->pos() - (screen ? screen->geometry().topLeft() : QPoint());
    WriteIntSetting(section, KeyLeft, twips(place.x(), dpiX));
    WriteIntSetting(section, KeyTop, twips(place.y(), dpiY));
    if (!sizeToo)
        return;
    WriteIntSetting(section, KeyWidth, twips(window->width(), dpiX));
    WriteIntSetting(section, KeyHeight, twips(window->height(), dpiY));
}

void PlaceMainWindow(QWidget *window, const QString &section, QSize firstSize, QSize minimum)
{
    const QRect area = AvailableArea(window);
    const QMargins margins = FrameMarginsOf(window);
    const std::optional<QRect> stored = StoredGeometry::Read(section, window);
    QRect preferred;
    if (stored) {
        // A corner off the screen goes to the edge it left, as it always did;
        // one that merely lets the window stick out is moved in below.
        preferred = *stored;
        const QScreen *screen = ScreenOf(window);
        const QRect whole = screen ? screen->geometry() : area;
        if (preferred.left() < whole.left() || preferred.left() > whole.right())
            preferred.moveLeft(area.left());
        if (preferred.top() < whole.top() || preferred.top() > whole.bottom())
            preferred.moveTop(area.top());
    } else if (firstSize.isEmpty())
        preferred = area;
    else
        preferred = QRect(area.topLeft(), firstSize.grownBy(margins));
    const QSize least = minimum.grownBy(margins);
    preferred.setSize(preferred.size().expandedTo(least));
    PlaceWindowFrame(window, ChooseFrame(area, OtherWindowHeads(window), preferred, least));
}

} // namespace kelvora
