/*
 * Speaks a chart's new texts through the callback, either at once or when the timer falls due,
 * with lastSaid_ and waiting_ deciding which.
 */
#include "chart/accessibility/chart_announcer.h"

#include <utility>

namespace loomvane {

ChartAnnouncer::ChartAnnouncer(std::function<void(const QString&)> say) : say_(std::move(say)) {}

ChartAnnouncer::~ChartAnnouncer() = default;

void ChartAnnouncer::offer(const QString& text, bool windowActive, std::function<bool()> isActive)
{
    if (!windowActive) {
        forget();
        return;
    }
    isActive_ = std::move(isActive);
    const std::chrono::milliseconds now = announcementClock().now();
    if (!lastSaid_ || now - *lastSaid_ >= Interval) {
        forget();
        lastSaid_ = now;
        say_(text);
        return;
    }
    // Waiting text means the timer already runs, so a newer text only replaces it. Said at 0 ms,
    // offers at 2000 and 4000: the timer starts for 3000 and speaks the second at 5000.
    const bool armed = !waiting_.isEmpty();
    waiting_ = text;
    if (armed)
        return;
    if (!timer_)
        timer_ = announcementClock().makeTimer();
    timer_->start(*lastSaid_ + Interval - now, [this] { wake(); });
}

void ChartAnnouncer::forget()
{
    waiting_.clear();
    if (timer_)
        timer_->stop();
}

void ChartAnnouncer::wake()
{
    // Emptied before speaking, so the next early offer starts the timer again.
    const QString text = std::exchange(waiting_, {});
    if (text.isEmpty() || !isActive_ || !isActive_())
        return;
    lastSaid_ = announcementClock().now();
    say_(text);
}

} // namespace loomvane
