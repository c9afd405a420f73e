// The program as built and started the same way, with one fault armed through the test seams,
// named by the first argument:
//   error-box-at-first-tick  the first bar cannot be stored: an error box opens while the feed
//                            runs on
//   start-up-fails           the main window cannot be made: the "Application Error" box shows
//   start-up-hangs           start-up never ends, whatever signal comes: "stuck" on standard
//                            output says it has begun to
#include "app/quit/quit_signals.h"
#include "app/run/program.h"
#include "framework/application/application.h"
#include "framework/exceptions/exceptions.h"
#include "tests/faults/failing_series.h"
#include "ui/unit1.h"

#include <cstdio>
#include <string_view>
#include <unistd.h>

using namespace loomvane;

int main(int argc, char** argv)
{
    loomvane::catchQuitSignals();
    const std::string_view fault = argc > 1 ? argv[1] : "";
    if (fault == "error-box-at-first-tick")
        return loomvane::runProgram(
            {[](loomvane::TApplication& app) {
                 const faults::FailingSeriesInPlace failing;
                 faults::FailingBarSeries::of(app.createForm<TForm1>()->Series1).failNextAdd();
             },
             true});
    if (fault == "start-up-fails")
        return loomvane::runProgram({[](loomvane::TApplication& app) {
                                         app.createForm<TForm1>();
                                         throw loomvane::Exception(
                                             QStringLiteral("The main window cannot be made"));
                                     },
                                     true});
    if (fault == "start-up-hangs")
        return loomvane::runProgram({[](loomvane::TApplication&) {
                                         std::puts("stuck");
                                         std::fflush(stdout);
                                         for (;;)
                                             ::pause(); // a caught signal only returns here
                                     },
                                     true});
    std::fprintf(stderr, "loomvane_faulty: no such fault\n");
    return 2;
}
