#pragma once

namespace loomvane {

// Until the window system is up, Qt's complaints are held back and a fatal one (no display,
// no platform plugin) ends the program with one clear line and exit code 1 instead of an
// abort and a core dump. Afterwards Qt's messages go out as usual.
void holdQtMessagesUntilStarted();
void releaseQtMessages();

} // namespace loomvane
