#pragma once

#include <QString>
#include <chrono>

namespace e2e {

// Waits until the window manager on the display answers from its event loop: it sets
// _NET_FRAME_EXTENTS on an unmapped window of ours that asks for it (_NET_REQUEST_FRAME_EXTENTS).
// openbox announces itself (_NET_SUPPORTING_WM_CHECK) and takes the map requests of the root's
// children before its start-up has looked at the windows already there; a map request that
// arrives in that gap stays unread until another event wakes it, so the window never shows.
// The request is sent again until answered, and each new one is such an event.
// Returns an error text, empty once the window manager has answered.
QString waitForWindowManagerLoop(const QString& display, std::chrono::milliseconds timeout);

} // namespace e2e
