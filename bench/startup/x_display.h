#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace loomvane::bench {

// The probe's own connection to the X server: the atoms, window properties, DAMAGE and
// XTEST requests it needs, nothing more. Plain xcb, so the probe costs the server little.
class XDisplay
{
public:
    // Connects to $DISPLAY and checks for DAMAGE and XTEST. Throws on failure.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }
    int fd() const { return xcb_get_file_descriptor(connection_); }
    // The response type of a DamageNotify event.
    uint8_t damageNotifyType() const { return damageEventBase_; }

    // Reports windows created, mapped and reparented directly under the root.
    void watchRoot();
    // Reports the window's own map and property changes, and starts DAMAGE on it.
    // Returns the damage object (0 when the window is already gone).
    uint32_t watchWindow(xcb_window_t window);
    void stopDamage(uint32_t damage);
    // Stops all reports from the window (or the root), so that a quiet program keeps the
    // probe quiet too.
    void unwatch(xcb_window_t window);
    // Round trip: every request sent so far has been handled by the server.
    void sync();

    // _NET_WM_NAME (UTF-8) or else WM_NAME; empty when neither is set.
    std::string caption(xcb_window_t window);
    bool isCaptionProperty(xcb_atom_t property) const
    {
        return property == XCB_ATOM_WM_NAME || property == netWmName_;
    }
    std::optional<uint32_t> windowPid(xcb_window_t window);
    std::vector<xcb_window_t> children(xcb_window_t window);
    bool viewable(xcb_window_t window);

    // Asks the window to close as a window manager would: WM_DELETE_WINDOW when the window
    // takes part in that protocol. False when it does not.
    bool requestClose(xcb_window_t window);
    // Moves the pointer to a point of the window's client area and clicks the left button.
    bool click(xcb_window_t window, int x, int y);

private:
    xcb_atom_t atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEventBase_ = 0;
    xcb_atom_t netWmName_ = 0;
    xcb_atom_t utf8String_ = 0;
    xcb_atom_t netWmPid_ = 0;
    xcb_atom_t wmProtocols_ = 0;
    xcb_atom_t wmDeleteWindow_ = 0;
};

} // namespace loomvane::bench
