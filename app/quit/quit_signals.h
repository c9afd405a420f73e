#pragma once

// The quit signals from the first lines of main() to the end, and their deadline.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace loomvane {

// Catches SIGTERM, SIGINT and SIGHUP (a logout or a hang-up) for the rest of the process's
// life: a signal handler may do little more than write, so each signal is kept in a socket pair
// until the event loop reads it. Called from the first lines of main(), before Qt starts, so a
// signal during start-up is kept too; calling it again does nothing.
void catchQuitSignals();

// How long the program has to end by itself after the first caught signal.
inline constexpr long quitDeadlineMilliseconds = 500;

// From the first caught signal on, the process ends with exit code 0 at most the deadline later,
// whether or not anything reads the signal: a start-up stuck inside a library (a session manager
// or a bus that never answers, a thread that can never start) or an ending that hangs cannot
// keep it alive. It ends the process on the spot, without clean-up, so only the real program
// asks for it, never a test that drives the program in its own process.
void enforceQuitDeadline();

// Whether a caught signal is still waiting; reading it clears it.
bool takeQuitSignal();

// Turns the caught signals into a call from the event loop, so they take the same clean-up
// as closing the window. One that came before is delivered as soon as the loop runs. The
// signals are caught by then (catchQuitSignals()); without that, nothing is delivered.
class QuitOnSignal : public QObject
{
public:
    explicit QuitOnSignal(std::function<void()> quit);
    ~QuitOnSignal() override;

private:
    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace loomvane
