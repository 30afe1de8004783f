// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupActivation.h"

#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace kelvora {

namespace {

// Prefixes that tag an activation with its platform. FromEnvironment adds them, and
// ActivationScope strips the X11 one to get the bare startup id.
const QByteArray kX11 = QByteArrayLiteral("x11:");
const QByteArray kWayland = QByteArrayLiteral("wayland:");

// This program's own X connection; none on other platforms.
xcb_connection_t *Connection()
{
    // Null without a QGuiApplication, or when Qt runs on a platform other than X11. That turns
    // every X11 step below into a no-op.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    // The 0 argument asks the server to create the atom when it does not exist yet. This is a
    // blocking round trip.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    // xcb allocates the reply with malloc, so it is released with std::free. Without a reply the
    // result is XCB_ATOM_NONE.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t Root(xcb_connection_t *connection)
{
    // Takes the root of the first screen listed in the setup.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The X server's time now: the stamp of a property change on a window of a
// connection of its own, so Qt's event reader never sees the event.
quint32 ServerTimeNow()
{
    int screenNumber = 0;
    // A separate connection to the display named in the environment; screenNumber receives its
    // default screen.
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection in an error state rather than null, and that connection
    // still has to be disconnected. A result of 0 means no time.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 0;
    }
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the default screen, but stops at the last listed screen if the number runs past the
    // list.
    for (int i = 0; i < screenNumber && screen.rem > 1; ++i)
        xcb_screen_next(&screen);
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An off-screen 1x1 input-only window that selects only property-change events. It exists just
    // to be stamped with the time.
    xcb_create_window(connection, 0, window, screen.data->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // Appending zero bytes to WM_NAME changes nothing, yet the server still sends PropertyNotify
    // carrying its current time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(connection);
    quint32 time = 0;
    // If the connection breaks, xcb_wait_for_event returns null, and the loop ends with a time of
    // 0.
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        // The top bit marks an event delivered by SendEvent; masking it off matches the notify
        // either way. Any other event is freed and skipped.
        const bool stamped = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (stamped)
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (stamped)
            break;
    }
    xcb_disconnect(connection);
    return time;
}

// A startup-notification message ("remove: ID=..."), in pieces of 20 bytes
// to the root window, as launchers listen for them.
void SendStartupMessage(xcb_connection_t *connection, xcb_window_t from, const QByteArray &text)
{
    // The first piece goes under BEGIN and the rest under the plain type, so a receiver can tell
    // where a message starts.
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    // The final NUL ends the message for receivers. For example, "remove: ID=abc" is 14 bytes plus
    // the NUL and goes as one piece; 25 bytes plus the NUL go as pieces of 20 and 6.
    const QByteArray bytes = text + '\0';
    for (qsizetype at = 0; at < bytes.size(); at += 20) {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 8;
        message.window = from;
        message.type = at == 0 ? begin : more;
        // The last piece copies only the bytes that remain; memset has left the rest of its 20
        // bytes zero.
        std::memcpy(message.data.data8, bytes.constData() + at,
                    size_t(std::min<qsizetype>(20, bytes.size() - at)));
        xcb_send_event(connection, 0, Root(connection), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
}

QByteArray Escaped(const QByteArray &value)
{
    QByteArray out;
    for (const char c : value) {
        if (c == ' ' || c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

namespace StartupActivation {

QByteArray FromEnvironment()
{
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    // A Wayland token is used only when a Wayland display is set; otherwise the X11 startup id is
    // used, if there is one.
    if (!token.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return kWayland + token;
    const QByteArray id = qgetenv("DESKTOP_STARTUP_ID");
    return id.isEmpty() ? QByteArray() : kX11 + id;
}

QByteArray ForHandOver(const QByteArray &fromEnvironment)
{
    // A launcher's id is handed over unchanged. Without one, and when not on X11, nothing is made.
    if (!fromEnvironment.isEmpty() || !Connection())
        return fromEnvironment;
    const quint32 now = ServerTimeNow();
    // A time of 0 means the separate connection failed or no stamp arrived, so no id can be made.
    if (now == 0)
        return {};
    // For example, pid 4242 and server time 91000 give "x11:kelvora-4242_TIME91000", from which
    // TimeOf reads back 91000.
    return kX11 + QByteArrayLiteral("kelvora-") +
           QByteArray::number(QCoreApplication::applicationPid()) + QByteArrayLiteral("_TIME") +
           QByteArray::number(now);
}

quint32 TimeOf(const QByteArray &startupId)
{
    // The last "_TIME" wins, and 5 is that marker's length.
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    // Any text after the digits, or a number too large for 32 bits, makes toUInt fail, and the
    // result is then 0.
    const quint32 time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

} // namespace StartupActivation

ActivationScope::ActivationScope(WindowRegistry &registry, const QByteArray &activation)
    : m_registry(registry)
{
    // Only X11 is served: Qt 6.4 offers no public way to hand a Wayland
    // token to a window.
    if (!activation.startsWith(kX11) || !Connection())
        return;
    // A non-empty m_id is what marks the scope as active for the destructor.
    m_id = activation.mid(kX11.size());
    // The hook captures this. The destructor clears it, and copying is deleted so that no second
    // object holds the same pointer.
    m_registry.setShowHook([this](QWidget *window, WindowRegistry::ShowStage stage) {
        if (stage == WindowRegistry::ShowStage::Before)
            before(window);
        else
            after(window);
    });
}

ActivationScope::~ActivationScope()
{
    if (m_id.isEmpty())
        return;
    // The hook is cleared first so that no later show calls into a scope being destroyed.
    m_registry.setShowHook({});
    // The message is sent only if a window was shown and still exists, since a QPointer becomes
    // null when its widget is deleted. That window's id is given as the sender.
    if (xcb_connection_t *connection = Connection(); connection && m_last)
        SendStartupMessage(connection, xcb_window_t(m_last->winId()),
                           QByteArrayLiteral("remove: ID=") + Escaped(m_id));
}

void ActivationScope::before(QWidget *window)
{
    // Saved for after(). A window not yet visible gets the id as a property now, while one already
    // visible gets an activation request afterwards.
    m_wasVisible = window->isVisible();
    xcb_connection_t *connection = Connection();
    if (m_wasVisible || !connection)
        return;
    // Read by the window manager when it maps the window: the start's time
    // decides whether the window may take the focus.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        Atom(connection, "_NET_STARTUP_ID"), Atom(connection, "UTF8_STRING"), 8,
                        uint32_t(m_id.size()), m_id.constData());
    xcb_flush(connection);
}

void ActivationScope::after(QWidget *window)
{
    // This is remembered even without a connection or a time, so the destructor's message comes
    // from the window shown last.
    m_last = window;
    xcb_connection_t *connection = Connection();
    // An id made without "_TIME" gives 0, and then no request is sent.
    const quint32 time = StartupActivation::TimeOf(m_id);
    if (!m_wasVisible || !connection || time == 0)
        return;
    // A window already on screen: asked to the front with the start's time
    // rather than with the last time this copy heard from the X server.
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    // _NET_ACTIVE_WINDOW carries 32-bit data: first the source indication, then the timestamp.
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = time;
    // The request goes to the root window with the substructure masks, which is how a window
    // manager that redirects the root receives it.
    xcb_send_event(connection, 0, Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace kelvora
