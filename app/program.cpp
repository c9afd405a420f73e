#include "app/program.h"

#include "app/display_loss.h"
#include "app/memory_shortage.h"
#include "app/qt_messages.h"
#include "app/quit_on_signal.h"
#include "app/scale_factor_check.h"
#include "app/session_manager.h"
#include "app/standard_error_relay.h"
#include "app/starting_resources.h"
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
#include <memory>

namespace loomvane {
namespace {

void initializeRuntime()
{
    readFormatSettings();
}

void initializeFramework();
void finalizeFramework();

// The order units come up in; they go down in reverse.
constexpr Unit programUnits[] = {
    {"runtime", initializeRuntime, nullptr},
    {"framework", initializeFramework, finalizeFramework},
    {"Unit1", initializeUnit1, finalizeUnit1},
};

// One run of the program, from the first unit's start-up to the end: it holds the application
// object, which the framework unit makes and destroys, and the handling of Qt's messages and of
// a lost display, which outlive the units.
class Lifetime
{
public:
    explicit Lifetime(bool wholeProcess);
    ~Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Returns the exit code; the units are finalised by then.
    int run(const ProgramParts& parts);
    void endBeforeQtWaylandTeardown(int code);

    void makeApplication();
    void destroyApplication();
    // When the display goes, the process ends with exit(1) from inside the event loop: the
    // units still go down in reverse, once, before Qt's globals do, each doing what it safely
    // can.
    void endAfterDisplayLoss() { units_.finalize(); }

private:
    int startAndRun(const ProgramParts& parts);

    const bool wholeProcess_;
    DisplayLoss displayLoss_;
    QtMessages qtMessages_;
    std::unique_ptr<TApplication> application_;
    // On Wayland, Qt's own application object after ours has gone: the process ends before
    // it would be destroyed.
    std::unique_ptr<QApplication> keptQtApplication_;
    UnitSequence units_{programUnits};
};

// The units' callbacks and the teardown after a lost display take no argument: this is how
// they find the run in progress, set while it exists.
Lifetime* running = nullptr;

void initializeFramework()
{
    running->makeApplication();
}

void finalizeFramework()
{
    running->destroyApplication();
}

Lifetime::Lifetime(bool wholeProcess)
    : wholeProcess_(wholeProcess), displayLoss_([] { running->endAfterDisplayLoss(); }),
      qtMessages_(displayLoss_)
{
    running = this;
}

Lifetime::~Lifetime()
{
    units_.finalize(); // run() did already, unless it threw
    running = nullptr;
}

void Lifetime::makeApplication()
{
    application_ = std::make_unique<TApplication>();
    displayLoss_.watchQtConnection();
}

void Lifetime::destroyApplication()
{
    // After a lost display this runs just before exit(), under the event loop. The windows are
    // left as a local of main() would be: destroying them talks to the dead display through
    // Xlib, whose own error handler calls exit() from inside this one.
    if (displayLoss_.happened()) {
        (void)application_.release();
        return;
    }
    displayLoss_.forgetQtConnection();
    if (wholeProcess_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        keptQtApplication_ = application_->releaseQApplication();
    application_.reset();
}

int Lifetime::run(const ProgramParts& parts)
{
    const int code = startAndRun(parts);
    // A display lost from here on ends the process without the teardown, as before the run.
    displayLoss_.dropTeardown();
    units_.finalize();
    return code;
}

int Lifetime::startAndRun(const ProgramParts& parts)
{
    dropNonsenseScaleFactor(); // before the framework unit brings Qt up
    prepareSessionManagement();
    try {
        units_.initialize();
        QGuiApplication::setDesktopFileName(QStringLiteral(LOOMVANE_APP_ID));
        setProgramIcon(*application_);
        parts.createMainForm(*application_);
        qtMessages_.release();
    } catch (...) {
        qtMessages_.release();
        const EscapedError error = describeCurrentException();
        if (application_) {
            application_->destroyForms();
            // The silent kind says the user has been told already, or need not be.
            if (!error.silent)
                showApplicationError(error.message);
        }
        return 1;
    }

    // A signal caught during start-up ends the program now, before the window is shown.
    int code = 0;
    if (!takeQuitSignal()) {
        QuitOnSignal quit([this] { application_->terminate(); });
        QObject loop;
        followSession(loop, [this] { application_->terminate(); });
        relayStandardErrorFromEventLoop(loop);
        code = application_->run();
    }
    application_->destroyForms();
    return code;
}

// Qt 6.4's Wayland plugin can hang for ever in its own teardown: stopping its event thread
// leaves a prepared read that is never cancelled, and its frame-event thread then waits in
// wl_display_read_events for that reader while the destructor waits for the thread. Once
// everything of ours is destroyed and the units are finalised, nothing is left that Qt's
// teardown would save, so the process ends here, as the compositor sees any client end.
void Lifetime::endBeforeQtWaylandTeardown(int code)
{
    if (!keptQtApplication_)
        return;
    std::_Exit(code); // stderr is unbuffered and nothing of ours writes to stdout
}

} // namespace

ProgramParts loomvaneParts()
{
    return {[](TApplication& app) { app.createForm<TForm1>(); }, true};
}

int runProgram(const ProgramParts& parts)
{
    catchQuitSignals(); // main() did already; for other callers
    if (parts.wholeProcess) {
        enforceQuitDeadline();
        // Descriptor 2 is the process's: a test driving the program in its own keeps it.
        relayStandardError();
        endForWantOfMemoryWithOneLine();
        ensureStartingResources();
    }
    Lifetime lifetime(parts.wholeProcess);
    const int code = lifetime.run(parts);
    relayPendingStandardError();
    lifetime.endBeforeQtWaylandTeardown(code);
    return code;
}

} // namespace loomvane
