#pragma once

// Where the callbacks that take no argument find the run in progress: Xlib's I/O error
// handler, the fault handler, Qt's message handler and the units' start and end.

namespace loomvane {

class DisplayLoss;
class QtMessages;

// The run's end on a lost display, or null between runs. Async-signal-safe.
DisplayLoss* currentDisplayLoss() noexcept;
// The run's handling of Qt's messages, or null between runs. Async-signal-safe.
QtMessages* currentQtMessages() noexcept;

} // namespace loomvane
