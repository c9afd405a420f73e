#pragma once

// The end of a run whose display has gone, from wherever the loss is seen.

#include <atomic>
#include <string>

namespace loomvane {

// The end of the process once the display connection breaks: one line naming the lost display,
// the teardown while Qt's globals still exist, and exit code 1 (the platform plugin would end
// the process next). One per run, made before Qt connects, with its lines: they are written
// where nothing may be made any more (a fault handler, a dead connection). Xlib's handler, the
// X server's watch and Qt's messages find it through currentDisplayLoss().
// The X server's going away at any moment of start-up, also inside Qt's own start-up where it
// faults on replies it never got, ends the same way, with the same line.
class DisplayLoss
{
public:
    // What runs once the display is lost, once, on the GUI thread, before the process ends.
    explicit DisplayLoss(void (*teardown)());
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // Once Qt's application object is made: its display connection is watched from now on.
    void watchQtConnection();
    // Before Qt's application object goes: its display connection is no longer looked at.
    void forgetQtConnection();

    // Whether the display connection has broken (the process is ending).
    bool happened() const { return lost_; }
    // From now on the teardown is not run: the run is ending by itself.
    void dropTeardown() { teardown_ = nullptr; }
    // Start-up is over: Qt is whole, and may end as its xcb plugin does, with exit().
    void startUpOver() { startingUp_ = false; }

    // Qt, Xlib or our own watch saw the connection to the X server or the Wayland compositor
    // break. Returns only when another thread got there first and the line is out. Where the X
    // connection broke for want of memory, the line says so instead.
    void endForLostX();
    void endForLostWayland();

    // The same from a fault handler: async-signal-safe, and never returns.
    [[noreturn]] void endForLostXInFault() noexcept;

private:
    void lost(const std::string& line, bool x11);

    std::string xLine_;
    std::string waylandLine_;
    void (*teardown_)();
    std::atomic<bool> startingUp_ = true;
    std::atomic<bool> lost_ = false;
    std::atomic<bool> told_ = false;
};

} // namespace loomvane
