#pragma once

// Our output: what libraries write to descriptor 2, passed on from before Qt starts to the end.

class QObject;

namespace loomvane {

// Libraries write to descriptor 2 themselves (fontconfig, libICE, GLib), with blocking writes
// that a full pipe, a full socket or a terminal whose output is stopped would hold for ever. So
// descriptor 2 becomes the write end of a non-blocking pipe of the program's own, and what
// arrives there goes on to the real standard error by writeStandardError's rules: what fits
// now, the rest left out. A standard error that never blocks (a file, /dev/null, which a closed
// one became) stays as it is. Before Qt starts its threads; once per process. Without the
// descriptors for it, nothing changes.
void relayStandardError();

// The pipe's read end, for the event loop to relay from when it is readable; -1 when there is
// no relay.
int standardErrorRelayReadEnd() noexcept;

// Passes on what has arrived in the pipe so far. Async-signal-safe.
void relayPendingStandardError() noexcept;

// From now on the event loop passes on what arrives, as it arrives, for as long as owner lives.
void relayStandardErrorFromEventLoop(QObject& owner);

} // namespace loomvane
