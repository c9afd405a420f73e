/*
 * Keeps a QTimer in step with two settings, Enabled and Interval. The setters store a changed
 * value and call applyState(), which starts or stops the timer to match. Each timeout goes through
 * tick() to the handler.
 */
#include "framework/controls/timer.h"

#include "framework/exceptions/exceptions.h"

namespace loomvane {

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::tick);
    applyState(); // a new timer is on
}

void TTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    applyState();
}

void TTimer::setInterval(int milliseconds)
{
    milliseconds = qMax(0, milliseconds);
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    applyState();
}

void TTimer::writeEnabled(bool on) noexcept
{
    keepWriteError([&] { setEnabled(on); });
}

void TTimer::writeInterval(int milliseconds) noexcept
{
    keepWriteError([&] { setInterval(milliseconds); });
}

void TTimer::tick()
{
    onTimer_.fire(this);
}

bool TTimer::startCounting(int milliseconds)
{
    timer_.start(milliseconds);
    // QObject::startTimer gives id 0 when the event dispatcher has no timer left.
    return timer_.timerId() > 0;
}

void TTimer::applyState()
{
    // Interval 0 has to stop the timer, because a QTimer started with 0 would fire on every pass
    // of the event loop.
    if (!enabled_ || interval_ == 0) {
        timer_.stop();
        return;
    }
    if (!startCounting(interval_)) {
        timer_.stop();
        // Cleared before the throw, so that a later setEnabled(true) counts as a change and tries
        // the start again.
        enabled_ = false;
        throw EOutOfResources(tr("Not enough timers available"));
    }
}

} // namespace loomvane
