#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace loomvane {

// A one-shot wake-up: start() replaces what was waiting; destroying it cancels it.
class AnnouncementTimer
{
public:
    virtual ~AnnouncementTimer() = default;
    virtual void start(std::chrono::milliseconds delay, std::function<void()> wake) = 0;
    virtual void stop() = 0;
};

// The time the chart's announcements are paced by: a steady clock and its timers. A test puts
// a hand-driven one in its place, so that five seconds pass without waiting for them.
class AnnouncementClock
{
public:
    virtual ~AnnouncementClock() = default;
    virtual std::chrono::milliseconds now() const = 0;
    virtual std::unique_ptr<AnnouncementTimer> makeTimer() = 0;
};

// The clock in use: the steady one unless another was set.
AnnouncementClock& announcementClock();
// Null puts the steady clock back. Timers already made stay with their clock.
void setAnnouncementClock(AnnouncementClock* clock);

} // namespace loomvane
