#pragma once

// Xlib telling of a lost X display: from before Qt opens the display until the process ends.

namespace loomvane {

// Xlib's I/O error handler, called when the connection to the X server breaks, is ours, so
// Xlib's own (which prints its line and calls exit()) never runs. Set before Qt opens the
// display, since Xlib already talks to the server inside XOpenDisplay; Qt then sets its own,
// so takeOverXlibIoErrors() sets ours again once Qt is up, and on that display the handler
// Xlib calls after it (libX11 1.8) too: a second broken call while the program ends returns
// to it instead of calling exit() once more. It hands the loss to the run's DisplayLoss, which
// returns only when the loss is already being handled.
void catchXlibIoErrors();
void takeOverXlibIoErrors(void* display);

} // namespace loomvane
