#pragma once

#include "chart/accessibility/announcement_clock.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace loomvane {

// Paces what a chart says of its new bars, for a listener: at most one announcement per
// interval, the newest only (one that comes sooner waits, and a newer one takes its place),
// and none while the window is in the background (what waits then is dropped, so nothing
// stale is said when it comes back).
class ChartAnnouncer
{
public:
    static constexpr std::chrono::milliseconds Interval{5000};

    // say is called with each text to be spoken, at once or from the clock's timer.
    explicit ChartAnnouncer(std::function<void(const QString&)> say);
    ~ChartAnnouncer();

    // A new text; windowActive is whether the chart's window has the focus now. isActive is
    // asked again when a text that waited falls due.
    void offer(const QString& text, bool windowActive, std::function<bool()> isActive);
    // Nothing waiting is said (the chart was emptied).
    void forget();

private:
    void wake();

    std::function<void(const QString&)> say_;
    std::function<bool()> isActive_;
    std::unique_ptr<AnnouncementTimer> timer_;
    std::optional<std::chrono::milliseconds> lastSaid_;
    QString waiting_;
};

} // namespace loomvane
