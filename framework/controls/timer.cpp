#include "framework/controls/timer.h"

#include "framework/exceptions/exceptions.h"

namespace loomvane {

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::tick);
    update(); // a new timer is on
}

void TTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    update();
}

void TTimer::setInterval(int milliseconds)
{
    milliseconds = qMax(0, milliseconds);
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    update();
}

void TTimer::tick()
{
    onTimer_.fire(this);
}

void TTimer::update()
{
    if (!enabled_ || interval_ == 0) {
        timer_.stop();
        return;
    }
    const bool fail = failNextStart_;
    failNextStart_ = false;
    if (!fail)
        timer_.start(interval_);
    // QObject::startTimer gives id 0 when the event dispatcher has no timer left.
    if (fail || timer_.timerId() <= 0) {
        timer_.stop();
        enabled_ = false;
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
    }
}

} // namespace loomvane
