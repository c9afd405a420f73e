#pragma once

#include "runtime/date_time_format.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <concepts>

namespace loomvane {

// What the feed needs of a bar series, and the colour value that means "the series' own".
template <class S>
concept BarSeries = requires(S& series, const S& view, int index, double x, double y,
                             const QString& label, quint32 color)
{
    {
        S::DefaultColor
        } -> std::convertible_to<quint32>;
    series.clear();
    {
        view.count()
        } -> std::convertible_to<int>;
    series.removeAt(index);
    series.addXY(x, y, label, color);
};

// A timer that can be switched on and off; switching to the state it has does nothing.
template <class T>
concept TimerSwitch = requires(T& timer, bool on)
{
    timer.setEnabled(on);
};

// A source of whole numbers r with 0 <= r < n.
template <class R>
concept RandomSource = requires(R& random, int n)
{
    {
        random.next(n)
        } -> std::convertible_to<int>;
};

// A source of the current local date and time.
template <class C>
concept Clock = requires(const C& clock)
{
    {
        clock.now()
        } -> std::convertible_to<QDateTime>;
};

inline constexpr int MaxBars = 20;
inline constexpr int MaxBarValue = 999;
inline constexpr char16_t BarLabelPattern[] = u"yyyy.mm.dd hh:nn:ss";

// Start: reset the count, empty the series, then switch the timer on. When the timer cannot
// start, the series is already empty and the count reset; the error goes on to the caller.
template <BarSeries S, TimerSwitch T> void startFeed(qint32& counter, S& series, T& timer)
{
    counter = 0;
    series.clear();
    timer.setEnabled(true);
}

// Stop: the bars and the count stay as they are.
template <TimerSwitch T> void stopFeed(T& timer)
{
    timer.setEnabled(false);
}

// One tick: drop the oldest bar once MaxBars are held, then add the next one. The count goes
// up only after the bar is in, so a tick that fails part-way is retried with the same X.
template <BarSeries S, RandomSource R, Clock C>
void tickFeed(qint32& counter, S& series, R& random, const C& clock)
{
    if (series.count() >= MaxBars)
        series.removeAt(0);
    const double x = counter;
    const double y = random.next(MaxBarValue + 1);
    const QString label = formatDateTime(BarLabelPattern, clock.now());
    series.addXY(x, y, label, S::DefaultColor);
    ++counter;
}

} // namespace loomvane
