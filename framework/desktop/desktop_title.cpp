/*
 * Puts the title in Qt's icon text for the main window and, when Qt runs on an X11 connection, in
 * the name properties of the window that WM_CLIENT_LEADER points to. The X11 path interns its
 * atoms, reads the leader from the main window's property, then replaces _NET_WM_NAME and WM_NAME
 * on it. A missing connection, native window or leader ends that path quietly, leaving just the
 * icon text set.
 */
#include "framework/desktop/desktop_title.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstddef>
#include <xcb/xcb.h>

namespace loomvane {
namespace {

// Interns the names with one round trip to the server: every request goes out before the first
// reply is read. A name the server refuses gives XCB_ATOM_NONE.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* connection, const char* const (&names)[N])
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        // The reply is the caller's to free, and free() accepts the null of a failed request.
        free(reply);
    }
    return atoms;
}

// The window Qt made the group's client leader, from the window's WM_CLIENT_LEADER.
xcb_window_t clientLeaderOf(xcb_connection_t* connection, xcb_window_t window,
                            xcb_atom_t leaderAtom)
{
    if (leaderAtom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    // Offset and length count 32-bit units, so 0 and 1 ask for four bytes: one window id.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, leaderAtom, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    xcb_window_t leader = XCB_WINDOW_NONE;
    // An absent property still yields a reply, with type None and no value, so type, format and
    // length are checked before the value is read.
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
        xcb_get_property_value_length(reply) >= 4)
        leader = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return leader;
}

void setText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, const QByteArray& text)
{
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE)
        return;
    // Format 8 makes the length a count of bytes, without a terminator: "é" in UTF-8 is passed as
    // 2.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<uint32_t>(text.size()), text.constData());
}

void nameClientLeader(const QWidget& mainWindow, const QString& title)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // internalWinId() is 0 until the native window exists; unlike winId() it does not create one.
    if (!connection || !mainWindow.internalWinId())
        return;
    const auto [leaderAtom, utf8, netWmName] =
        internAtoms(connection, {"WM_CLIENT_LEADER", "UTF8_STRING", "_NET_WM_NAME"});
    const xcb_window_t leader = clientLeaderOf(
        connection, static_cast<xcb_window_t>(mainWindow.internalWinId()), leaderAtom);
    if (leader == XCB_WINDOW_NONE)
        return;
    const QByteArray text = title.toUtf8();
    setText(connection, leader, netWmName, utf8, text);
    // WM_NAME is Latin-1 text where the title fits in it, else UTF-8 as most programs do.
    const QByteArray latin1 = title.toLatin1();
    // Characters outside Latin-1 do not survive the round trip: "Café" comes back equal and is
    // written as four bytes, while a title with "Ω" comes back changed and goes out as UTF-8.
    if (QString::fromLatin1(latin1) == title)
        setText(connection, leader, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, latin1);
    else
        setText(connection, leader, XCB_ATOM_WM_NAME, utf8, text);
    // xcb only buffers the changes; without the flush they could wait for some later request.
    xcb_flush(connection);
}

} // namespace

void showTitleOnDesktop(QWidget& mainWindow, const QString& title)
{
    mainWindow.setWindowIconText(title);
    nameClientLeader(mainWindow, title);
}

} // namespace loomvane
