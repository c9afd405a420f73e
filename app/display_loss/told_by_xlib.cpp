// Xlib's I/O error handler: a broken X connection handed to the run's DisplayLoss.
#include "app/display_loss/told_by_xlib.h"

#include "app/current_run.h"
#include "app/display_loss/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace loomvane {
namespace {

int onIoError(Display*)
{
    if (DisplayLoss* loss = currentDisplayLoss())
        loss->endForLostX();
#ifndef LOOMVANE_HAVE_XLIB_EXIT_HANDLER
    // Without an exit handler Xlib calls exit() when this returns, maybe from inside exit().
    _exit(1);
#endif
    return 0;
}

#ifdef LOOMVANE_HAVE_XLIB_EXIT_HANDLER
// Returning lets the broken call fail and the ending go on.
void afterIoError(Display*, void*) {}
#endif

} // namespace

void catchXlibIoErrors()
{
    XSetIOErrorHandler(onIoError);
}

void takeOverXlibIoErrors(void* display)
{
    XSetIOErrorHandler(onIoError);
#ifdef LOOMVANE_HAVE_XLIB_EXIT_HANDLER
    if (display)
        XSetIOErrorExitHandler(static_cast<Display*>(display), afterIoError, nullptr);
#else
    (void)display;
#endif
}

} // namespace loomvane
