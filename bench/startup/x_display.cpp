/*
 * Wraps one xcb connection with the requests the probe needs: watching windows, reading their
 * properties, asking them to close and clicking in them. The constructor checks for the needed
 * extensions and fetches the atoms that the other methods use. Windows belong to other programs
 * and may vanish between any two requests, so a failed lookup is reported as an empty, zero or
 * false result instead of an exception. Requests without a reply are only queued by xcb: they go
 * out with a flush, or when a later call waits for an answer.
 */
#include "x_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <xcb/damage.h>
#include <xcb/xtest.h>

namespace loomvane::bench {

namespace {

// Replies from xcb are malloc'ed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
// Deduces T from the raw pointer and ties it to free; a null reply stays null and has to be tested
// by the caller.
template <typename T> Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

} // namespace

XDisplay::XDisplay()
{
    int screenNumber = 0;
    // A null name makes xcb use $DISPLAY, and the screen part of that name comes back in
    // screenNumber.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        // xcb_connect returns an object even on failure, and that has to be released too.
        xcb_disconnect(connection_);
        connection_ = nullptr;
        const char* display = std::getenv("DISPLAY");
        throw std::runtime_error(std::string("cannot connect to the X server at DISPLAY=") +
                                 (display ? display : "(unset)"));
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The setup lists the screens one after another, so the wanted one is reached by stepping.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;

    // xcb caches this answer and owns it, so it must not be freed like a reply.
    const auto* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present)
        throw std::runtime_error("the X server has no DAMAGE extension");
    // The server assigns event numbers to extensions at run time, so the type to compare events
    // with is known only now.
    damageEventBase_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE answers nothing before its version has been asked.
    reply(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                         nullptr));
    // Needed only by click, but checked here so that its absence shows before a program is
    // started.
    const auto* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (!xtest || !xtest->present)
        throw std::runtime_error("the X server has no XTEST extension");

    netWmName_ = atom("_NET_WM_NAME");
    utf8String_ = atom("UTF8_STRING");
    netWmPid_ = atom("_NET_WM_PID");
    wmProtocols_ = atom("WM_PROTOCOLS");
    wmDeleteWindow_ = atom("WM_DELETE_WINDOW");
}

XDisplay::~XDisplay()
{
    if (connection_)
        xcb_disconnect(connection_);
}

xcb_atom_t XDisplay::atom(const char* name)
{
    auto answer = reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    if (!answer)
        throw std::runtime_error(std::string("cannot intern ") + name);
    return answer->atom;
}

void XDisplay::watchRoot()
{
    // Reports the creation and mapping of the root's direct children, not of windows deeper down.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Waits until the server has taken the selection, so that a program spawned afterwards can't
    // create a window unnoticed.
    sync();
}

uint32_t XDisplay::watchWindow(xcb_window_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Checked requests hand an error back here; an unchecked one would put it in the event queue,
    // which handle reads.
    auto selected =
        xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask);
    if (auto* error = xcb_request_check(connection_, selected)) {
        std::free(error);
        return 0;
    }
    const uint32_t damage = xcb_generate_id(connection_);
    // This level reports only when the damage goes from empty to not empty. Nothing here empties
    // it again, so one report comes per window, which is enough for the first paint.
    auto created =
        xcb_damage_create_checked(connection_, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    if (auto* error = xcb_request_check(connection_, created)) {
        std::free(error);
        return 0;
    }
    return damage;
}

// Discarding the checked request drops a possible error without waiting for it; the caller has to
// flush.
void XDisplay::stopDamage(uint32_t damage)
{
    // The window may be gone already, which destroyed the damage object with it.
    xcb_discard_reply(connection_, xcb_damage_destroy_checked(connection_, damage).sequence);
}

void XDisplay::unwatch(xcb_window_t window)
{
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_discard_reply(connection_, xcb_change_window_attributes_checked(connection_, window,
                                                                        XCB_CW_EVENT_MASK, &none)
                                       .sequence);
}

// The focus itself is of no interest. The server handles a connection's requests in order, so once
// this reply is here, all earlier ones have been carried out.
void XDisplay::sync()
{
    reply(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::string XDisplay::caption(xcb_window_t window)
{
    // Prefers the UTF-8 name and falls back to the older WM_NAME in whatever encoding it has. A
    // missing property or one of another type has no value bytes, which leads on to the next pair.
    for (const auto& [property, type] :
         {std::pair{netWmName_, utf8String_},
          std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY)}}) {
        auto value = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, 256),
            nullptr));
        if (value && xcb_get_property_value_length(value.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(value.get())),
                               static_cast<size_t>(xcb_get_property_value_length(value.get())));
    }
    return {};
}

std::optional<uint32_t> XDisplay::windowPid(xcb_window_t window)
{
    auto value = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A missing property gives a reply with format 0, so a reply alone does not prove that there
    // is a pid.
    if (!value || value->format != 32 || xcb_get_property_value_length(value.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
}

std::vector<xcb_window_t> XDisplay::children(xcb_window_t window)
{
    auto tree =
        reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    // The ids lie inside the reply, which is freed on return, so they are copied out.
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

bool XDisplay::viewable(xcb_window_t window)
{
    auto attributes = reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a client mapped inside an
    // unmapped frame does not count yet.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool XDisplay::requestClose(xcb_window_t window)
{
    auto protocols = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, wmProtocols_, XCB_ATOM_ATOM, 0, 32),
        nullptr));
    if (!protocols || protocols->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(protocols.get()));
    // The length is in bytes and each atom takes four: a window listing two protocols gives 8 / 4
    // = 2.
    const int count = xcb_get_property_value_length(protocols.get()) / 4;
    // A window takes part in this protocol only if it lists the atom, so the caller has to end the
    // program in another way.
    if (std::find(atoms, atoms + count, wmDeleteWindow_) == atoms + count)
        return false;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = wmProtocols_;
    message.data.data32[0] = wmDeleteWindow_;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // The caller goes on to wait for the process, not for X, so the message would otherwise stay
    // in the buffer. True means that it was sent, not that the window closed.
    xcb_flush(connection_);
    return true;
}

bool XDisplay::click(xcb_window_t window, int x, int y)
{
    // The fake motion wants root coordinates: with the window's origin at (100, 50), a click at
    // (10, 20) goes to (110, 70). No reply means the window is gone.
    auto place = reply(xcb_translate_coordinates_reply(
        connection_,
        xcb_translate_coordinates(connection_, window, root_, static_cast<int16_t>(x),
                                  static_cast<int16_t>(y)),
        nullptr));
    if (!place)
        return false;
    // The motion must come first, as button events carry no position and act where the pointer is.
    // The 0 makes the move absolute.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, place->dst_x,
                        place->dst_y, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // On return the server has taken the input; the program may not have reacted yet.
    sync();
    return true;
}

} // namespace loomvane::bench
