/*
 * Holds a series' bars in the order its X list asks for and tells the chart of each edit. Adding
 * finds the slot by binary search, which relies on the bars being sorted already; a change to the
 * X list sorts them again. Edits to the bars end in edited(), which sends changed() and then
 * barsEdited().
 */
#include "chart/t_bar_series.h"

#include "chart/chart_palette.h"
#include "chart/t_chart.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

using loomvane::chart::BarsChange;

TBarSeries::TBarSeries(TChart* chart)
    : QObject(chart), m_chart(chart), m_marks(new TSeriesMarks(this)),
      m_gradient(new TSeriesGradient(this)),
      m_xValues(new TChartValueList(QStringLiteral("X"), TChartValueList::loAscending, this)),
      m_yValues(new TChartValueList(QStringLiteral("Y"), TChartValueList::loNone, this))
{
    // The colours in use are gathered before this series joins the chart, so its own is not among
    // them.
    QList<QColor> used;
    if (m_chart) {
        for (const TBarSeries* other : m_chart->seriesList())
            used.append(other->seriesColor());
        m_color =
            loomvane::chart::pickSeriesColor(used, m_chart->chartColor(), m_chart->backWallColor());
    } else {
        m_color = loomvane::chart::pickSeriesColor(used, QColor(), QColor());
    }
    connect(m_marks, &TSeriesMarks::changed, this, &TBarSeries::changed);
    connect(m_xValues, &TChartValueList::changed, this, [this] {
        sortByX();
        edited({});
    });
    connect(m_yValues, &TChartValueList::changed, this, &TBarSeries::changed);
    // Joining comes last: a chart with no other series starts drawing this one at once and needs
    // its colour and lists ready.
    if (m_chart)
        m_chart->addSeries(this);
}

void TBarSeries::clear()
{
    m_bars.clear();
    edited({});
}

void TBarSeries::removeAt(int index)
{
    if (index < 0 || index >= count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    m_bars.removeAt(index);
    edited({BarsChange::Removed, index});
}

int TBarSeries::addXY(double x, double y, const QString& label, quint32 color)
{
    // A NaN compares false with everything and would break the sorted order that the search below
    // relies on.
    if (!std::isfinite(x) || !std::isfinite(y))
        throw std::invalid_argument("A bar needs finite X and Y values");
    auto at = m_bars.end();
    switch (m_xValues->order()) {
    case TChartValueList::loAscending:
        // Equal X values keep their order of arrival: adding 2 to bars at 1, 2, 2, 3 gives index
        // 3.
        at = std::upper_bound(m_bars.begin(), m_bars.end(), x,
                              [](double v, const Bar& bar) { return v < bar.x; });
        break;
    case TChartValueList::loDescending:
        at = std::upper_bound(m_bars.begin(), m_bars.end(), x,
                              [](double v, const Bar& bar) { return v > bar.x; });
        break;
    case TChartValueList::loNone:
        break;
    }
    const auto index = at - m_bars.begin();
    // The flag is cleared as it is read, so one add fails, before the bars are touched.
    if (std::exchange(m_failNextAdd, false))
        throw std::bad_alloc();
    m_bars.insert(index, Bar{x, y, label, color});
    edited({BarsChange::Inserted, int(index)});
    return int(index);
}

void TBarSeries::setSeriesColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

// Bars held before the order was set are put in that order too, so the order always holds.
void TBarSeries::sortByX()
{
    switch (m_xValues->order()) {
    case TChartValueList::loAscending:
        // Stable, so bars sharing an X keep their relative order.
        std::stable_sort(m_bars.begin(), m_bars.end(),
                         [](const Bar& a, const Bar& b) { return a.x < b.x; });
        break;
    case TChartValueList::loDescending:
        std::stable_sort(m_bars.begin(), m_bars.end(),
                         [](const Bar& a, const Bar& b) { return a.x > b.x; });
        break;
    case TChartValueList::loNone:
        break;
    }
}

void TBarSeries::edited(const BarsChange& change)
{
    // changed() goes first: the chart drops its old layout on it, so whoever hears barsEdited()
    // gets a fresh one.
    emit changed();
    emit barsEdited(change);
}
