/*
 * Follows X events from before a program's spawn until its captioned window is viewable and has
 * been drawn into. Each new top-level window gets event and damage reports; wait feeds the events
 * to handle, and check looks for the client whenever a window is created, mapped or renamed. The
 * state moves one way: client_ is found first, then mapped_ is set, then painted_, which ends the
 * wait. Damage times are kept for every watched window, since drawing may be reported before the
 * client is known.
 */
#include "window_watch.h"

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <xcb/damage.h>

namespace loomvane::bench {

namespace {

double msBetween(ProbeClock::time_point from, ProbeClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

WindowWatch::WindowWatch(XDisplay& display, std::string caption)
    : display_(display), caption_(std::move(caption))
{
    display_.watchRoot();
}

WindowWatch::~WindowWatch()
{
    finish();
}

StartupTimes WindowWatch::wait(ChildProcess& program, ProbeClock::time_point spawned,
                               std::chrono::milliseconds timeout)
{
    // findClient compares against this, so it must be set before the first event is handled.
    pid_ = program.pid();
    const auto deadline = spawned + timeout;
    xcb_connection_t* connection = display_.connection();
    while (!painted_) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            handle(*event);
            std::free(event);
        }
        if (painted_)
            break;
        if (xcb_connection_has_error(connection))
            throw std::runtime_error("lost the connection to the X server");
        // Rounded up, so that 0.4 ms left becomes a poll of 1 ms; cut to 0 it would count as timed
        // out too early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - ProbeClock::now());
        if (left.count() <= 0)
            throw std::runtime_error(std::string("no window \"") + caption_ + "\" " +
                                     (mapped_ ? "painted" : "mapped") + " within " +
                                     std::to_string(timeout.count()) + " ms");
        pollfd fds[] = {{display_.fd(), POLLIN, 0}, {program.exitFd(), POLLIN, 0}};
        // The result isn't needed: after a timeout or a signal the revents stay zero and the loop
        // checks events and deadline again.
        poll(fds, 2, static_cast<int>(left.count()));
        if (fds[1].revents & POLLIN) {
            const auto status = program.waitFor(std::chrono::milliseconds(0));
            throw std::runtime_error("the program ended (" +
                                     ChildProcess::describe(status.value_or(-1)) +
                                     ") before its window was " + (mapped_ ? "painted" : "mapped"));
        }
    }
    // Read before the clean-up, so that CPU time the program uses meanwhile is not added.
    const double cpuMs = program.cpuMs();
    finish();
    return StartupTimes{client_, msBetween(spawned, *mapped_), msBetween(spawned, *painted_),
                        cpuMs};
}

void WindowWatch::handle(const xcb_generic_event_t& event)
{
    // The top bit only marks events sent by another client with SendEvent.
    const uint8_t type = event.response_type & 0x7f;
    if (type == display_.damageNotifyType()) {
        const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
        // try_emplace keeps the earliest time if a window reports again.
        firstDamage_.try_emplace(damage.drawable, ProbeClock::now());
        if (damage.drawable == client_ && mapped_)
            painted_ = firstDamage_[client_];
        return;
    }
    switch (type) {
    case XCB_CREATE_NOTIFY: {
        const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        // Override-redirect windows, such as menus and tooltips, bypass the window manager and are
        // not taken as top-level windows.
        if (created.parent == display_.root() && !created.override_redirect)
            windowCreated(created.window);
        break;
    }
    case XCB_MAP_NOTIFY:
        check(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
        break;
    case XCB_PROPERTY_NOTIFY: {
        // The caption may come after the map.
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (!client_ && display_.isCaptionProperty(changed.atom))
            check(changed.window);
        break;
    }
    default:
        break;
    }
}

void WindowWatch::windowCreated(xcb_window_t window)
{
    if (damage_.count(window))
        return;
    // 0 means the window could not be watched, often because it is gone already; it gets no entry,
    // so finish has nothing to release for it.
    if (const uint32_t damage = display_.watchWindow(window))
        damage_[window] = damage;
    // Mapped before our selection took effect: the map report went past us.
    check(window);
}

void WindowWatch::check(xcb_window_t window)
{
    if (mapped_)
        return;
    if (!client_) {
        // Searches the window and three levels below it, because a map report may name the window
        // manager's frame with the client inside.
        client_ = findClient(window, 3);
        if (!client_)
            return;
        // A client found inside a frame may not be watched yet. windowCreated calls check again,
        // but client_ is set by now, so the search is not repeated.
        if (!damage_.count(client_))
            windowCreated(client_);
    }
    // With a window manager the client is mapped first and becomes viewable with its frame.
    if (!display_.viewable(client_))
        return;
    mapped_ = ProbeClock::now();
    // Damage seen before the window was known to be viewable counts from the map: damage at 80 ms
    // and map at 90 ms give painted at 90, never less than mapped.
    if (const auto damaged = firstDamage_.find(client_); damaged != firstDamage_.end())
        painted_ = std::max(*mapped_, damaged->second);
}

xcb_window_t WindowWatch::findClient(xcb_window_t window, int depth)
{
    if (display_.caption(window) == caption_) {
        const auto pid = display_.windowPid(window);
        // A window that states no pid is accepted by its caption alone; one with another pid is
        // passed over, so a second program with the same caption is not mistaken for ours.
        if (!pid || *pid == static_cast<uint32_t>(pid_))
            return window;
    }
    if (depth == 0)
        return 0;
    for (const xcb_window_t child : display_.children(window))
        if (const xcb_window_t found = findClient(child, depth - 1))
            return found;
    return 0;
}

// Runs at the end of wait and again in the destructor, which also covers a wait that threw. The
// second time damage_ is empty and only the root request is repeated.
void WindowWatch::finish()
{
    for (const auto& [window, damage] : damage_) {
        display_.stopDamage(damage);
        // The client keeps its event selection; the other windows and the root fall silent.
        if (window != client_)
            display_.unwatch(window);
    }
    damage_.clear();
    display_.unwatch(display_.root());
    xcb_flush(display_.connection());
}

} // namespace loomvane::bench
