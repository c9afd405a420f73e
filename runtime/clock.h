#pragma once

#include <QDateTime>
#include <functional>

namespace loomvane {

// The current local date and time, to the millisecond.
struct SystemClock
{
    QDateTime now() const;
};

// Test seam: SystemClock reads this function instead of the system's clock, so a test can
// step the clock back or forward; an empty function restores the system's clock.
void setSystemClockSource(std::function<QDateTime()> source);

} // namespace loomvane
