#pragma once

#include "chart/accessibility/announcement_clock.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A clock for the chart's announcements that moves only when told, firing its timers as it
// passes their times; in place from its making to its end.
class ManualClock : public loomvane::AnnouncementClock
{
public:
    using ms = std::chrono::milliseconds;

    ManualClock() { loomvane::setAnnouncementClock(this); }
    ~ManualClock() override { loomvane::setAnnouncementClock(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    ms now() const override { return now_; }
    std::unique_ptr<loomvane::AnnouncementTimer> makeTimer() override
    {
        return std::make_unique<Timer>(*this);
    }

    // Moves on by that much, stopping at each timer's time on the way to fire it.
    void advance(ms by)
    {
        const ms end = now_ + by;
        while (Timer* next = nextDue(end)) {
            now_ = *next->due;
            next->due.reset();
            std::exchange(next->wake, {})();
        }
        now_ = end;
    }

private:
    struct Timer : loomvane::AnnouncementTimer
    {
        explicit Timer(ManualClock& owner) : clock(owner) { clock.timers_.push_back(this); }
        ~Timer() override { std::erase(clock.timers_, this); }
        void start(ms delay, std::function<void()> wakeUp) override
        {
            due = clock.now_ + std::max(delay, ms(0));
            wake = std::move(wakeUp);
        }
        void stop() override
        {
            due.reset();
            wake = {};
        }

        ManualClock& clock;
        std::optional<ms> due;
        std::function<void()> wake;
    };

    Timer* nextDue(ms end) const
    {
        Timer* next = nullptr;
        for (Timer* t : timers_)
            if (t->due && *t->due <= end && (!next || *t->due < *next->due))
                next = t;
        return next;
    }

    ms now_{1000000};
    std::vector<Timer*> timers_;
};
