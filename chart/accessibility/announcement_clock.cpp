/*
 * Paces announcements by the steady clock and single-shot Qt timers, unless a clock set from
 * outside takes their place. announcementClock() looks at that choice on every call, so a change
 * reaches later calls only.
 */
#include "chart/accessibility/announcement_clock.h"

#include <QTimer>

namespace loomvane {

namespace {

class SteadyTimer : public AnnouncementTimer
{
public:
    SteadyTimer()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The callback is moved out before it runs, so it may call start() and store a new one
            // without destroying itself while running.
            if (wake_)
                std::exchange(wake_, {})();
        });
    }
    void start(std::chrono::milliseconds delay, std::function<void()> wake) override
    {
        wake_ = std::move(wake);
        timer_.start(delay);
    }
    void stop() override
    {
        timer_.stop();
        wake_ = {};
    }

private:
    QTimer timer_;
    std::function<void()> wake_;
};

class SteadyClock : public AnnouncementClock
{
public:
    std::chrono::milliseconds now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    std::unique_ptr<AnnouncementTimer> makeTimer() override
    {
        return std::make_unique<SteadyTimer>();
    }
};

AnnouncementClock* chosen = nullptr;

} // namespace

AnnouncementClock& announcementClock()
{
    static SteadyClock steady;
    return chosen ? *chosen : steady;
}

void setAnnouncementClock(AnnouncementClock* clock)
{
    // Only the address is kept: the clock must outlive its use here.
    chosen = clock;
}

} // namespace loomvane
