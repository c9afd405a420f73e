/*
 * Holds a series' bars in one list and reports edits through two signals. Adding, removing and
 * clearing change the list first and then go through edited(), which emits changed() before
 * barsEdited(). The X list's order decides where addXY() inserts, and changing that list sorts the
 * stored bars again, so both paths must agree on how equal X values are placed.
 */
#include "chart/model/t_bar_series.h"

#include "chart/model/chart_colors.h"
#include "chart/model/t_series_settings.h"
#include "chart/t_chart.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace loomvane {

using loomvane::chart::BarsChange;

TBarSeries::TBarSeries(TChart* chart)
    : QObject(chart), chart_(chart), marks_(new TSeriesMarks(this)),
      gradient_(new TSeriesGradient(this)),
      xValues_(new TChartValueList(QStringLiteral("X"), TChartValueList::loAscending, this)),
      yValues_(new TChartValueList(QStringLiteral("Y"), TChartValueList::loNone, this))
{
    // Gathered before addSeries() below, so the list holds only the other series' colours.
    QList<QColor> used;
    if (chart_) {
        for (const TBarSeries* other : chart_->seriesList())
            used.append(other->seriesColor());
        color_ =
            loomvane::chart::pickSeriesColor(used, chart_->chartColor(), chart_->backWallColor());
    } else {
        color_ = loomvane::chart::pickSeriesColor(used, QColor(), QColor());
    }
    connect(marks_, &TSeriesMarks::changed, this, &TBarSeries::changed);
    // Renaming the X list also lands here; the stable sort then leaves the bars where they are.
    connect(xValues_, &TChartValueList::changed, this, [this] {
        sortByX();
        edited({});
    });
    // The Y list's order is only announced; it never moves bars.
    connect(yValues_, &TChartValueList::changed, this, &TBarSeries::changed);
    if (chart_)
        chart_->addSeries(this);
}

void TBarSeries::clear()
{
    bars_.clear();
    edited({});
}

void TBarSeries::removeAt(int index)
{
    if (index < 0 || index >= count())
        throw std::out_of_range(tr("List index out of bounds (%1)").arg(index).toStdString());
    bars_.removeAt(index);
    edited({BarsChange::Removed, index});
}

int TBarSeries::addXY(double x, double y, const QString& label, quint32 color)
{
    // NaN compares false with everything, which would break the ordering that the binary search
    // and the sort rely on.
    if (!std::isfinite(x) || !std::isfinite(y))
        throw std::invalid_argument(tr("A bar needs finite X and Y values").toStdString());
    auto at = bars_.end();
    switch (xValues_->order()) {
    case TChartValueList::loAscending:
        // Finds the first bar with a greater X: adding 2 to bars at 1, 2, 2, 3 gives index 3,
        // behind its equals.
        at = std::upper_bound(bars_.begin(), bars_.end(), x,
                              [](double v, const Bar& bar) { return v < bar.x; });
        break;
    case TChartValueList::loDescending:
        at = std::upper_bound(bars_.begin(), bars_.end(), x,
                              [](double v, const Bar& bar) { return v > bar.x; });
        break;
    case TChartValueList::loNone:
        break;
    }
    // Taken before the insert, which may reallocate the list and invalidate the iterator.
    const auto index = at - bars_.begin();
    bars_.insert(index, Bar{x, y, label, color});
    edited({BarsChange::Inserted, int(index)});
    return int(index);
}

void TBarSeries::setSeriesColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit changed();
}

// Bars held before the order was set are put in that order too, so the order always holds.
void TBarSeries::sortByX()
{
    switch (xValues_->order()) {
    case TChartValueList::loAscending:
        // Stable, so bars of equal X keep their relative order, as addXY() does.
        std::stable_sort(bars_.begin(), bars_.end(),
                         [](const Bar& a, const Bar& b) { return a.x < b.x; });
        break;
    case TChartValueList::loDescending:
        std::stable_sort(bars_.begin(), bars_.end(),
                         [](const Bar& a, const Bar& b) { return a.x > b.x; });
        break;
    case TChartValueList::loNone:
        break;
    }
}

void TBarSeries::edited(const BarsChange& change)
{
    emit changed();
    emit barsEdited(change);
}

} // namespace loomvane
