#pragma once

// Before Qt starts: the descriptors and threads a window needs are there, or the run ends here.

namespace loomvane {

// Before Qt starts, in the program's own process only: the limits a window needs are there, or
// the program ends here with exit code 1 and one line naming what ran out. Qt and its libraries
// meet a missing descriptor or thread in ways that say nothing true (a platform plugin "not
// found", a display "lost") or end the process with a signal (GLib's wake-up pipe), or wait for
// ever for a thread that never starts.
//   - Descriptors: at least startingDescriptors more than are open now. A soft limit below that
//     is raised, as far as the hard limit lets it.
//   - Threads (RLIMIT_NPROC counts them for the user), with their stacks (the address space):
//     as many as Qt starts beside the main one, at once.
void ensureStartingResources();

// Descriptors a run holds at its busiest beyond those open before Qt starts: the display's
// connection, its shared memory segments passed in, the event loop's wake-ups, the session bus
// and the accessibility bus, the session manager, fontconfig's files and the relay's pipe.
inline constexpr int startingDescriptors = 20;
// Qt's X11 event reader, its D-Bus thread and one to spare.
inline constexpr int startingThreads = 3;

} // namespace loomvane
