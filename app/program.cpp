#include "app/program.h"

#include "app/qt_messages.h"
#include "app/quit_on_signal.h"
#include "app/scale_factor_check.h"
#include "app/session_manager.h"
#include "framework/application/application.h"
#include "framework/exceptions/exception_report.h"
#include "runtime/format_settings.h"
#include "runtime/unit_sequence.h"
#include "ui/program_icon.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <cstdlib>
#include <utility>

namespace loomvane {
namespace {

// Owned by the framework unit: made by its initialisation, destroyed by its finalisation. A
// plain pointer, so no static destructor touches it when Qt calls exit() itself.
TApplication* application = nullptr;
// On Wayland, Qt's own application object after ours has gone; it is never destroyed.
QApplication* keptQtApplication = nullptr;
bool wholeProcess = false;
// The units of the run in progress, for the teardown after a lost display.
UnitSequence* runningUnits = nullptr;

void initializeRuntime()
{
    readFormatSettings();
}

void initializeFramework()
{
    application = new TApplication;
    watchDisplayConnection();
}

void finalizeFramework()
{
    // After a lost display this runs just before exit(), under the event loop. The windows are
    // left as a local of main() would be: destroying them talks to the dead display through
    // Xlib, whose own error handler calls exit() from inside this one.
    if (displayLost())
        return;
    forgetDisplayConnection();
    if (wholeProcess && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        keptQtApplication = application->releaseQApplication().release();
    delete std::exchange(application, nullptr);
}

// Qt 6.4's Wayland plugin can hang for ever in its own teardown: stopping its event thread
// leaves a prepared read that is never cancelled, and its frame-event thread then waits in
// wl_display_read_events for that reader while the destructor waits for the thread. Once
// everything of ours is destroyed and the units are finalised, nothing is left that Qt's
// teardown would save, so the process ends here, as the compositor sees any client end.
void endBeforeQtWaylandTeardown(int code)
{
    if (!keptQtApplication)
        return;
    std::_Exit(code); // stderr is unbuffered and nothing of ours writes to stdout
}

// The order units come up in; they go down in reverse.
constexpr Unit programUnits[] = {
    {"runtime", initializeRuntime, nullptr},
    {"framework", initializeFramework, finalizeFramework},
    {"Unit1", initializeUnit1, finalizeUnit1},
};

// When the display goes, the process ends with exit(1) from inside the event loop: the units
// still go down in reverse, once, before Qt's globals do, each doing what it safely can.
void endAfterDisplayLoss()
{
    if (runningUnits)
        runningUnits->finalize();
}

// Marks the units of this run as the ones the teardown after a lost display finalises.
class RunningUnits
{
public:
    explicit RunningUnits(UnitSequence& units)
    {
        runningUnits = &units;
        setDisplayLossTeardown(endAfterDisplayLoss);
    }
    ~RunningUnits()
    {
        setDisplayLossTeardown(nullptr);
        runningUnits = nullptr;
    }
    RunningUnits(const RunningUnits&) = delete;
    RunningUnits& operator=(const RunningUnits&) = delete;
};

} // namespace

ProgramParts loomvaneParts()
{
    return {[](TApplication& app) { app.createForm<TForm1>(); }, true};
}

namespace {

int runUnits(const ProgramParts& parts)
{
    UnitSequence units(programUnits);
    const RunningUnits running(units);
    holdQtMessagesUntilStarted();
    dropNonsenseScaleFactor(); // before the framework unit brings Qt up
    prepareSessionManagement();
    try {
        units.initialize();
        QGuiApplication::setDesktopFileName(QStringLiteral(LOOMVANE_APP_ID));
        setProgramIcon(*application);
        parts.createMainForm(*application);
        releaseQtMessages();
    } catch (...) {
        releaseQtMessages();
        const EscapedError error = describeCurrentException();
        if (application) {
            application->destroyForms();
            // The silent kind says the user has been told already, or need not be.
            if (!error.silent)
                showApplicationError(error.message);
        }
        return 1;
    }

    // A signal caught during start-up ends the program now, before the window is shown.
    int code = 0;
    if (!takeQuitSignal()) {
        QuitOnSignal quit([] { application->terminate(); });
        code = application->run();
    }
    application->destroyForms();
    return code;
}

} // namespace

int runProgram(const ProgramParts& parts)
{
    catchQuitSignals(); // main() did already; for other callers
    wholeProcess = parts.wholeProcess;
    if (wholeProcess)
        enforceQuitDeadline();
    const int code = runUnits(parts); // the units are finalised when it returns
    endBeforeQtWaylandTeardown(code);
    delete std::exchange(keptQtApplication, nullptr);
    return code;
}

} // namespace loomvane
