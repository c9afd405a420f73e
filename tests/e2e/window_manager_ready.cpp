/*
 * Acts as a small X client to learn whether the window manager is handling events.
 * waitForWindowManagerLoop() creates a window it never maps, sends the request about it to the
 * root window and watches for the answer as a property change on its own window, asking again
 * after each 100 ms without one. The connection is closed on every way out, and what went wrong is
 * returned as text.
 */
#include "window_manager_ready.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>

namespace e2e {

using namespace std::chrono_literals;

namespace {

struct Disconnect
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 has the server create an atom that nobody has used yet, so XCB_ATOM_NONE from here
    // means that the request failed, not that the name is unknown.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

xcb_screen_t* screenOf(xcb_connection_t* connection, int number)
{
    // The number is the one in the display's name: for :0.1 it is 1, and one step leads to the
    // second screen. A number past the last screen gives null.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem > 0 && number > 0; --number)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data : nullptr;
}

void askForFrameExtents(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                        xcb_atom_t request)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    // Sent to the root with the substructure masks, the message reaches the client that has
    // selected those events there, which is the window manager.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Whether the property changed on the window within the time, reading events as they come.
bool propertyChanged(xcb_connection_t* connection, xcb_atom_t property,
                     std::chrono::milliseconds within)
{
    QDeadlineTimer deadline(within);
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit only marks events sent by another client, so it is masked off. The
            // window need not be compared, since this connection selects property changes on a
            // single window.
            const bool answered =
                (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == property;
            free(event);
            if (answered)
                return true;
        }
        // Looked at only after the queue has been emptied, so an answer that is already here
        // counts even when the time is up.
        if (deadline.hasExpired() || xcb_connection_has_error(connection))
            return false;
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        // At least 1 ms, as the time may have run out since the check above.
        poll(&fd, 1, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

} // namespace

QString waitForWindowManagerLoop(const QString& display, std::chrono::milliseconds timeout)
{
    int screenNumber = 0;
    // xcb_connect() gives an object even when it fails, and that too must be released, so it gets
    // its owner before the error check.
    const Connection connection(xcb_connect(display.toLocal8Bit().constData(), &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return QStringLiteral("cannot connect to the X display ") + display;
    xcb_screen_t* screen = screenOf(connection.get(), screenNumber);
    const xcb_atom_t request = atom(connection.get(), "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection.get(), "_NET_FRAME_EXTENTS");
    if (!screen || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return QStringLiteral("the X display %1 gave no screen or atoms").arg(display);

    const xcb_window_t window = xcb_generate_id(connection.get());
    // Selected as the window is created, before the first request, so that not even a quick answer
    // is missed.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    QDeadlineTimer deadline(timeout);
    bool answered = false;
    while (!answered && !deadline.hasExpired() && !xcb_connection_has_error(connection.get())) {
        askForFrameExtents(connection.get(), screen->root, window, request);
        // A round is not cut short by the deadline: with a timeout of 250 ms, rounds begin at
        // about 0, 100 and 200 ms, and the last ends near 300.
        answered = propertyChanged(connection.get(), extents, 100ms);
    }
    xcb_destroy_window(connection.get(), window);
    xcb_flush(connection.get());
    if (!answered)
        return QStringLiteral("the window manager did not answer within %1 ms")
            .arg(std::chrono::milliseconds(timeout).count());
    return {};
}

} // namespace e2e
