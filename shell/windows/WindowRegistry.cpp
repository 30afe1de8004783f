// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowRegistry.h"

#include <QCoreApplication>

namespace kelvora {

WindowRegistry::WindowRegistry(QObject *parent) : QObject(parent)
{}

WindowRegistry::~WindowRegistry() = default;

void WindowRegistry::registerWindow(const QString &name, Factory factory, bool singleInstance)
{
    m_kinds.insert(name, Kind{std::move(factory), singleInstance});
}

bool WindowRegistry::isRegistered(const QString &name) const
{
    return m_kinds.contains(name);
}

void WindowRegistry::prune() const
{
    // A window whose close was accepted waits for the event loop to delete
    // it: Qt has already taken its delete-on-close mark away. It is gone for
    // the program, so a window asked for meanwhile is a new one, not one
    // that vanishes right after it was filled and shown.
    m_loaded.removeIf([](const Loaded &l) {
        return l.window.isNull() || !l.window->testAttribute(Qt::WA_DeleteOnClose);
    });
}

QWidget *WindowRegistry::load(const QString &name)
{
    const auto kind = m_kinds.constFind(name);
    if (kind == m_kinds.constEnd())
        return nullptr;
    prune();
    if (kind->single) {
        for (const Loaded &l : std::as_const(m_loaded)) {
            if (l.name == name)
                return l.window;
        }
    }
    QWidget *window = kind->factory();
    if (!window)
        return nullptr;
    adopt(name, window);
    emit windowLoaded(name, window);
    return window;
}

QWidget *WindowRegistry::show(const QString &name)
{
    QWidget *window = load(name);
    if (window) {
        if (m_showHook)
            m_showHook(window, ShowStage::Before);
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
        if (m_showHook)
            m_showHook(window, ShowStage::After);
    }
    return window;
}

void WindowRegistry::adopt(const QString &name, QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_loaded.append(Loaded{name, window});
    connect(window, &QObject::destroyed, this, [this] { prune(); });
}

bool WindowRegistry::isLoaded(const QString &name) const
{
    prune();
    for (const Loaded &l : std::as_const(m_loaded)) {
        if (l.name == name)
            return true;
    }
    return false;
}

int WindowRegistry::loadedCount() const
{
    prune();
    return int(m_loaded.size());
}

QList<QWidget *> WindowRegistry::loadedWindows() const
{
    prune();
    QList<QWidget *> result;
    for (const Loaded &l : std::as_const(m_loaded))
        result.append(l.window);
    return result;
}

void WindowRegistry::closeAllWindows()
{
    if (m_closingAll)
        return;
    m_closingAll = true;
    prune();
    // The hidden link window goes last: it holds the tray icon and the link to
    // other copies, and a window that refuses (a question about unsaved work
    // answered Cancel) must leave the program as it was, reachable.
    QList<QPointer<QWidget>> visible;
    QList<QPointer<QWidget>> anchors;
    for (const Loaded &l : std::as_const(m_loaded))
        (l.name == WindowName::DDEServer ? anchors : visible).append(l.window);
    const bool allClosed = closeEach(visible) && closeEach(anchors);
    m_closingAll = false;
    if (allClosed)
        QCoreApplication::quit();
}

bool WindowRegistry::closeEach(const QList<QPointer<QWidget>> &windows)
{
    for (const QPointer<QWidget> &w : windows) {
        if (!w)
            continue;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Cancel means the exit is off: the windows after it stay.
        if (!w->close())
            return false;
    }
    return true;
}

bool WindowRegistry::closeOnlyThis(QWidget *window)
{
    Q_UNUSED(window);
    if (m_closingAll || loadedCount() > 1)
        return true;
    closeAllWindows();
    return false;
}

} // namespace kelvora
