#pragma once

// The first lines of main(), before any thread or descriptor: the standard descriptors are
// there, and a broken pipe is an error, not the end.

namespace loomvane {

// Standard input, output and error, where closed, are opened on /dev/null, so that no socket
// or file the program opens later takes their numbers and gets their writes.
void keepStandardDescriptorsOpen();

// SIGPIPE is ignored for the rest of the process's life (and so on every thread): a write to a
// pipe or socket whose reader has gone fails with EPIPE instead of ending the program.
void ignoreBrokenPipeSignal();

} // namespace loomvane
