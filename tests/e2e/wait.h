#pragma once

#include <QDeadlineTimer>
#include <QThread>
#include <chrono>

namespace e2e {

using namespace std::chrono_literals;

// Polls until the predicate holds or the time is up; returns whether it held. The state
// under test lives in other processes, so polling is the only way to see it change.
template <typename Predicate>
bool waitUntil(Predicate&& holds, std::chrono::milliseconds timeout,
               std::chrono::milliseconds poll = 50ms)
{
    QDeadlineTimer deadline(timeout);
    for (;;) {
        if (holds())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(
            std::min<qint64>(poll.count(), std::max<qint64>(1, deadline.remainingTime()))));
    }
}

// Lets the given time pass while the precondition keeps holding; returns false as soon as it
// stops holding. For checks whose point is that nothing changes over a stretch of time.
template <typename Precondition>
bool holdFor(std::chrono::milliseconds span, Precondition&& stillHolds)
{
    return !waitUntil([&] { return !stillHolds(); }, span);
}

} // namespace e2e
