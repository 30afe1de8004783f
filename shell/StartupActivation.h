// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>

namespace kelvora {

class WindowRegistry;

// A program the user just started may bring its window to the front; a
// window that appears later, unasked, is kept behind the one the user works
// in by the desktop's focus-stealing prevention. A second copy hands its
// command line to the running copy and ends, so it hands that right over
// too: the launcher's startup id (X11) or activation token (Wayland), or on
// X11 without a launcher (a terminal) an id stamped with the X server's time
// of this start. The running copy gives it to the window the command opens.
namespace StartupActivation {

// In the starting copy, before QApplication exists: Qt's X11 support takes
// DESKTOP_STARTUP_ID out of the environment when it connects. Empty, or
// "x11:<startup id>", or "wayland:<activation token>".
QByteArray FromEnvironment();
// After QApplication exists: the launcher's, else on X11 one made now.
QByteArray ForHandOver(const QByteArray &fromEnvironment);

// The X server time in an X11 startup id ("..._TIME<number>"); 0 without one.
quint32 TimeOf(const QByteArray &startupId);

} // namespace StartupActivation

// While it lives, each window the registry shows gets the activation: on
// X11 a window about to be mapped carries it as its startup id, and one
// already on screen is asked to the front with the start's time. At its end
// the launcher is told that the start is complete (its busy pointer stops).
class ActivationScope
{
public:
    ActivationScope(WindowRegistry &registry, const QByteArray &activation);
    ~ActivationScope();
    ActivationScope(const ActivationScope &) = delete;
    ActivationScope &operator=(const ActivationScope &) = delete;

private:
    void before(QWidget *window);
    void after(QWidget *window);

    WindowRegistry &m_registry;
    QByteArray m_id; // the X11 startup id
    bool m_wasVisible = false;
    // The last window shown, which the launcher's message comes from.
    QPointer<QWidget> m_last;
};

} // namespace kelvora
