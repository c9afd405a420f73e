#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace loomvane {

// Catches SIGTERM, SIGINT and SIGHUP (a logout or a hang-up) for the rest of the process's
// life: a signal handler may only write to a pipe, so each signal is kept there until the
// event loop reads it. Called from the first lines of main(), before Qt starts, so a signal
// during start-up is kept too; calling it again does nothing.
void catchQuitSignals();

// Whether a caught signal is still waiting; reading it clears it.
bool takeQuitSignal();

// Turns the caught signals into a call from the event loop, so they take the same clean-up
// as closing the window. One that came before is delivered as soon as the loop runs.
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
