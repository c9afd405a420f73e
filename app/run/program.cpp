// One run, in the order of its life: the guards and checks before Qt, every handler, start-up
// and its end, the event loop, and the units down again.
#include "app/run/program.h"

#include "app/before_qt/scale_factor_check.h"
#include "app/before_qt/session_manager.h"
#include "app/before_qt/starting_resources.h"
#include "app/current_run.h"
#include "app/display_loss/display_loss.h"
#include "app/display_loss/told_by_xlib.h"
#include "app/display_loss/x_server_watch.h"
#include "app/first_lines/standard_descriptors.h"
#include "app/messages/qt_messages.h"
#include "app/out_of_memory/memory_shortage.h"
#include "app/output/standard_error_relay.h"
#include "app/quit/quit_signals.h"
#include "framework/application/application.h"
#include "framework/exceptions/exception_report.h"
#include "runtime/format_settings.h"
#include "runtime/unit_sequence.h"
#include "ui/program_icon.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>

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

// One run of the program, from the checks before Qt to the exit code: it holds the application
// object, which the framework unit makes and destroys, and the handling of Qt's messages and of
// a lost display, which outlive the units.
class Lifetime
{
public:
    explicit Lifetime(RunOptions options);
    ~Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // The run, in order; returns the exit code, the units finalised by then.
    int live();

    void makeApplication();
    void destroyApplication();
    // When the display goes, the process ends with exit(1) from inside the event loop: the
    // units still go down in reverse, once, before Qt's globals do, each doing what it safely
    // can.
    void endAfterDisplayLoss() { units_.finalize(); }

    DisplayLoss& displayLoss() { return displayLoss_; }
    QtMessages& qtMessages() { return qtMessages_; }

private:
    std::optional<EscapedError> startUp();
    void endStartUp();
    int tellStartUpFailed(const EscapedError& error);
    int runEventLoop();
    void endBeforeQtWaylandTeardown(int code);

    const RunOptions options_;
    DisplayLoss displayLoss_;
    QtMessages qtMessages_;
    std::unique_ptr<TApplication> application_;
    // On Wayland, Qt's own application object after ours has gone: the process ends before
    // it would be destroyed.
    std::unique_ptr<QApplication> keptQtApplication_;
    UnitSequence units_{programUnits};
};

// The one run in progress, for every callback that takes no argument (see app/current_run.h): set
// from the start of its life until it is destroyed.
std::atomic<Lifetime*> running = nullptr;

void initializeFramework()
{
    running.load()->makeApplication();
}

void finalizeFramework()
{
    running.load()->destroyApplication();
}

Lifetime::Lifetime(RunOptions options)
    : options_(std::move(options)), displayLoss_([] { running.load()->endAfterDisplayLoss(); }),
      qtMessages_(displayLoss_)
{
}

Lifetime::~Lifetime()
{
    units_.finalize(); // live() did already, unless it threw
    running = nullptr;
}

int Lifetime::live()
{
    running = this;
    // main() did these two already; for other callers.
    catchQuitSignals();
    ignoreBrokenPipeSignal();
    if (options_.wholeProcess) {
        enforceQuitDeadline();
        // Descriptor 2 is the process's: a test driving the program in its own keeps it.
        relayStandardError();
        endForWantOfMemoryWithOneLine();
        ensureStartingResources();
    }
    // Before Qt opens the display, which Xlib already talks to inside XOpenDisplay, and whose
    // going Qt's start-up meets with a fault.
    catchXlibIoErrors();
    watchXServerDuringStartUp();
    qtMessages_.catchMessages();
    dropNonsenseScaleFactor(); // before the framework unit brings Qt up
    prepareSessionManagement();

    const std::optional<EscapedError> failure = startUp();
    endStartUp();
    const int code = failure ? tellStartUpFailed(*failure) : runEventLoop();

    // A display lost from here on ends the process without the teardown, as before the run.
    displayLoss_.dropTeardown();
    units_.finalize();
    relayPendingStandardError();
    endBeforeQtWaylandTeardown(code);
    return code;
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
    if (options_.wholeProcess &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        keptQtApplication_ = application_->releaseQApplication();
    application_.reset();
}

// The units, Qt and the main window; what went wrong, if anything.
std::optional<EscapedError> Lifetime::startUp()
{
    try {
        units_.initialize();
        QGuiApplication::setDesktopFileName(QStringLiteral(LOOMVANE_APP_ID));
        setProgramIcon(*application_);
        options_.createMainForm(*application_);
    } catch (...) {
        return describeCurrentException();
    }
    return std::nullopt;
}

// The main window is made, or start-up failed: Qt is whole, or as whole as it gets.
void Lifetime::endStartUp()
{
    // Our socket tells a server gone before Qt has noticed; what Qt made of the screen on the
    // way (its depth, say) would be nonsense.
    if (!displayLoss_.happened() && xDisplayLost())
        displayLoss_.endForLostX();
    qtMessages_.stopHolding();
    displayLoss_.startUpOver();
    stopWatchingStartUp();
    watchFaultsForWantOfMemory();
    qtMessages_.lookAtScreen();
}

int Lifetime::tellStartUpFailed(const EscapedError& error)
{
    if (application_) {
        application_->destroyForms();
        // The silent kind says the user has been told already, or need not be.
        if (!error.silent)
            showApplicationError(error.message);
    }
    return 1;
}

int Lifetime::runEventLoop()
{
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

DisplayLoss* currentDisplayLoss() noexcept
{
    Lifetime* run = running;
    return run ? &run->displayLoss() : nullptr;
}

QtMessages* currentQtMessages() noexcept
{
    Lifetime* run = running;
    return run ? &run->qtMessages() : nullptr;
}

RunOptions loomvaneRunOptions()
{
    return {[](TApplication& app) { app.createForm<TForm1>(); }, true};
}

int runProgram(const RunOptions& options)
{
    Lifetime run(options);
    return run.live();
}

} // namespace loomvane
