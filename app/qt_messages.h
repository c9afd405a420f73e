#pragma once

namespace loomvane {

// Qt's messages for the whole run, and what the display's absence or loss means.
// Until the window system is up, Qt's complaints are held back and a fatal one (no display,
// no platform plugin) ends the program with one clear line and exit code 1 instead of an
// abort and a core dump. Afterwards Qt's messages go out as usual.
// At any moment, Qt's report that the connection to the X server or the Wayland compositor
// broke gives one line naming the lost display, runs the teardown while Qt's globals still
// exist, and ends the process with exit code 1 (the platform plugin would end it next).
// On a screen of fewer than 15 bits of colour, where Qt cannot paint, its painter's complaints
// on every paint become one line, once.
// The X server's going away at any moment of start-up, also inside Qt's own start-up where it
// faults on replies it never got, ends the same way, with the same line.
void holdQtMessagesUntilStarted();
// Once Qt's application object is made: its display connection is watched from now on.
void watchDisplayConnection();
void releaseQtMessages();
// Before Qt's application object goes: its display connection is no longer looked at.
void forgetDisplayConnection();
// What runs once a display is lost, once, on the GUI thread, before the process ends.
void setDisplayLossTeardown(void (*teardown)());

// Whether the display connection has broken (the process is ending).
bool displayLost();

} // namespace loomvane
