#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace loomvane {

// Turns SIGTERM and SIGINT into a call from the event loop, so they take the same clean-up
// as closing the window. A signal handler may only write to a pipe; the loop reads it.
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
