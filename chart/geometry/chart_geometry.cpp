#include "chart/geometry/chart_geometry.h"

#include "chart/geometry/axis_scale.h"
#include "chart/geometry/label_thinning.h"
#include "chart/geometry/whole_numbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace loomvane::chart {

namespace {

// Share of the space per bar that the bar itself takes.
constexpr double BarWidthShare = 0.7;
// Rounds of widening the side margins until every label fits inside the widget.
constexpr int FitRounds = 8;
constexpr double Epsilon = 1e-6;

double mapValue(double value, const AxisRange& range, double atMin, double atMax)
{
    if (range.max == range.min)
        return (atMin + atMax) / 2;
    return atMin + (value - range.min) / (range.max - range.min) * (atMax - atMin);
}

QColor resolveColor(quint32 color, const QColor& seriesColor)
{
    return color == DefaultBarColor ? seriesColor : QColor::fromRgb(color & 0xFFFFFFu);
}

AxisRange valueRange(const QList<Bar>& bars)
{
    if (bars.isEmpty())
        return {};
    const auto [lo, hi] = std::minmax_element(bars.begin(), bars.end(),
                                              [](const Bar& a, const Bar& b) { return a.y < b.y; });
    // Bars rise from 0, so 0 is always on the axis.
    AxisRange range{std::min(0.0, lo->y), std::max(0.0, hi->y)};
    // Bars that are all 0 get the unit span, so the axis reads 0 at its foot like any other.
    if (range.max == range.min)
        range.max = 1;
    return range;
}

AxisRange positionRange(const QList<Bar>& bars)
{
    if (bars.isEmpty())
        return {};
    const auto [lo, hi] = std::minmax_element(bars.begin(), bars.end(),
                                              [](const Bar& a, const Bar& b) { return a.x < b.x; });
    // One bar's space at each end, so a lone bar stands in the middle.
    return {lo->x - 1, hi->x + 1};
}

struct LabelFit
{
    double fraction; // where the label's centre falls along the axis, 0 to 1
    double width;
};

// Moves the plot's left and right edges inwards until every label, centred at its place, lies
// within [minLeft, maxRight]. Widening one side moves the labels, so it takes a few rounds.
// Every label counts, drawn or not, so the plot does not jump as thinning changes from tick to
// tick. When the labels are too wide for the widget, the plain edges are kept and they clip.
void fitLabels(const QList<LabelFit>& labels, double minLeft, double maxRight, double& left,
               double& right)
{
    double l = left;
    double r = right;
    for (int round = 0; round < FitRounds; ++round) {
        bool moved = false;
        for (const LabelFit& label : labels) {
            const double centre = l + label.fraction * (r - l);
            if (centre - label.width / 2 < minLeft - Epsilon) {
                l = (minLeft + label.width / 2 - label.fraction * r) / (1 - label.fraction);
                moved = true;
            }
        }
        for (const LabelFit& label : labels) {
            const double centre = l + label.fraction * (r - l);
            if (centre + label.width / 2 > maxRight + Epsilon) {
                r = (maxRight - label.width / 2 - (1 - label.fraction) * l) / label.fraction;
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    if (r - l >= (right - left) / 2) {
        left = l;
        right = r;
    }
}

} // namespace

double ChartGeometry::xToPixel(double x) const
{
    return mapValue(x, xRange, plot.left(), plot.right());
}

double ChartGeometry::yToPixel(double y) const
{
    return mapValue(y, yRange, plot.bottom(), plot.top());
}

ChartGeometry computeChartGeometry(const QList<Bar>& bars, const QColor& seriesColor,
                                   const QSizeF& size, const QFontMetricsF& metrics,
                                   const ChartSpacing& spacing)
{
    return computeChartGeometry(bars, seriesColor, size, TextMeasure(metrics), spacing);
}

ChartGeometry computeChartGeometry(const QList<Bar>& bars, const QColor& seriesColor,
                                   const QSizeF& size, const TextMeasure& metrics,
                                   const ChartSpacing& spacing)
{
    ChartGeometry g;
    g.bounds = QRectF(QPointF(0, 0), size);
    g.spacing = spacing;
    g.xRange = positionRange(bars);
    g.yRange = valueRange(bars);
    const double textHeight = metrics.height();
    const double belowAxis = spacing.tickLength + spacing.labelGap;

    // Rows: room for half of the top y label above the plot, the x labels below it.
    const double top = roundHalfAway(spacing.padding + textHeight / 2);
    const double bottom =
        std::max(top, roundHalfAway(size.height() - spacing.padding - textHeight - belowAxis));

    // The y step depends only on the plot's height, which is already known.
    QList<double> values{0.0};
    if (!bars.isEmpty()) {
        g.yStep =
            chooseStep(g.yRange.max - g.yRange.min, bottom - top, spacing.labelSpread * textHeight);
        values = tickValues(g.yRange.min, g.yRange.max, g.yStep);
    }
    double yLabelWidth = 0;
    for (const double value : values) {
        YTick tick{value, 0, bars.isEmpty() ? QStringLiteral("0") : tickText(value, g.yStep), {}};
        tick.rect.setWidth(metrics.width(tick.text));
        yLabelWidth = std::max(yLabelWidth, tick.rect.width());
        g.yTicks.append(tick);
    }

    // Columns: the y labels at the left, then fit the x labels inside the widget.
    double left = spacing.padding + yLabelWidth + belowAxis;
    double right = std::max(left, size.width() - spacing.padding);
    QList<double> labelWidths;
    labelWidths.reserve(bars.size());
    for (const Bar& bar : bars)
        labelWidths.append(metrics.width(bar.label));
    if (!bars.isEmpty() && right > left) {
        QList<LabelFit> fits;
        fits.reserve(bars.size());
        for (qsizetype i = 0; i < bars.size(); ++i)
            fits.append({mapValue(bars[i].x, g.xRange, 0, 1), labelWidths[i]});
        fitLabels(fits, spacing.padding, size.width() - spacing.padding, left, right);
    }
    left = std::ceil(left - Epsilon);
    right = std::max(left, std::floor(right + Epsilon));
    g.plot = QRectF(left, top, right - left, bottom - top);

    for (YTick& tick : g.yTicks) {
        tick.y = g.yToPixel(tick.value);
        const double width = tick.rect.width();
        tick.rect = QRectF(left - belowAxis - width, tick.y - textHeight / 2, width, textHeight);
    }

    const double labelTop = bottom + belowAxis;
    if (bars.isEmpty()) {
        const QString zero = QStringLiteral("0");
        const double width = metrics.width(zero);
        const double centre = g.plot.center().x();
        g.xLabels.append(
            {zero, QRectF(centre - width / 2, labelTop, width, textHeight), centre, true});
        return g;
    }

    g.barWidth = BarWidthShare * g.plot.width() / double(bars.size() + 1);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const double centre = g.xToPixel(bar.x);
        const double high = g.yToPixel(std::max(bar.y, 0.0));
        const double low = g.yToPixel(std::min(bar.y, 0.0));
        g.bars.append({QRectF(centre - g.barWidth / 2, high, g.barWidth, low - high),
                       resolveColor(bar.color, seriesColor)});
        const double width = labelWidths[i];
        g.xLabels.append(
            {bar.label, QRectF(centre - width / 2, labelTop, width, textHeight), centre, false});
    }

    // Thinning goes from left to right, whatever order the bars are held in.
    QList<qsizetype> order(bars.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return g.xLabels[a].tickX < g.xLabels[b].tickX;
    });
    QList<LabelSpan> spans;
    spans.reserve(order.size());
    for (const qsizetype i : order)
        spans.append({g.xLabels[i].rect.left(), g.xLabels[i].rect.right()});
    const QList<bool> drawn = thinLabels(spans);
    for (qsizetype k = 0; k < order.size(); ++k)
        g.xLabels[order[k]].drawn = drawn[k];
    return g;
}

} // namespace loomvane::chart
