#pragma once

#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "framework/layout/component_registry.h"

#include <cmath>
#include <new>
#include <utility>

namespace loomvane::faults {

// A bar series whose next add can be made to fail as when memory runs out while the bar is
// stored: it throws std::bad_alloc and changes nothing.
class FailingBarSeries : public TBarSeries
{
public:
    using TBarSeries::TBarSeries;

    void failNextAdd() { failNext_ = true; }

    int addXY(double x, double y, const QString& label, quint32 color = DefaultColor) override
    {
        // A value that is not finite is refused first, as by the series itself.
        if (std::isfinite(x) && std::isfinite(y) && std::exchange(failNext_, false))
            throw std::bad_alloc();
        return TBarSeries::addXY(x, y, label, color);
    }

    // The series of a window made while a FailingSeriesInPlace lived.
    static FailingBarSeries& of(TBarSeries* series)
    {
        auto* failing = dynamic_cast<FailingBarSeries*>(series);
        if (!failing)
            throw std::logic_error("the window was made without a FailingBarSeries");
        return *failing;
    }

private:
    bool failNext_ = false;
};

// While it lives, a layout's TBarSeries is a FailingBarSeries; then the series' own class
// comes back with the next window.
class FailingSeriesInPlace
{
public:
    FailingSeriesInPlace()
    {
        registerComponentClass(QStringLiteral("TBarSeries"), [](QObject* owner) -> QObject* {
            auto* chart = qobject_cast<TChart*>(owner);
            return chart ? new FailingBarSeries(chart) : nullptr;
        });
    }
    ~FailingSeriesInPlace() { registerComponentClass(QStringLiteral("TBarSeries"), {}); }
    FailingSeriesInPlace(const FailingSeriesInPlace&) = delete;
    FailingSeriesInPlace& operator=(const FailingSeriesInPlace&) = delete;
};

} // namespace loomvane::faults
