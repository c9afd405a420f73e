#include "chart/geometry/axes_fit.h"

#include "chart/geometry/axis_scale.h"
#include "chart/geometry/inline_maths.h"
#include "chart/geometry/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace loomvane::chart {

namespace {

// Rounds of widening the side margins until every label fits inside the widget.
constexpr int FitRounds = 8;
constexpr double Epsilon = 1e-6;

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

// The Y ticks for the plot's height, measured but not yet placed (the plot's width waits for
// their widths).
void measureYTicks(ChartGeometry& g, bool noBars, double plotHeight, const TextMetrics& text)
{
    QList<double> values{0.0};
    if (!noBars) {
        g.yStep = chooseStep(g.yRange.max - g.yRange.min, plotHeight,
                             g.spacing.labelSpread * text.height());
        values = tickValues(g.yRange.min, g.yRange.max, g.yStep);
    }
    for (const double value : values) {
        YTick tick{value, 0, noBars ? QStringLiteral("0") : tickText(value, g.yStep), {}};
        tick.rect.setWidth(text.width(tick.text));
        g.yTicks.append(tick);
    }
}

} // namespace

ChartGeometry fitAxes(const QList<Bar>& bars, const QList<XLabel>& xLabels, const QSizeF& size,
                      const TextMetrics& text, const ChartSpacing& spacing)
{
    ChartGeometry g;
    g.bounds = QRectF(QPointF(0, 0), size);
    g.spacing = spacing;
    g.xRange = positionRange(bars);
    g.yRange = valueRange(bars);
    const double textHeight = text.height();
    const double belowAxis = spacing.tickLength + spacing.labelGap;

    // Rows: room for half of the top y label above the plot, the x labels below it.
    const double top = roundHalfAway(spacing.padding + textHeight / 2);
    const double bottom =
        std::max(top, roundHalfAway(size.height() - spacing.padding - textHeight - belowAxis));

    // The y step depends only on the plot's height, which is already known.
    measureYTicks(g, bars.isEmpty(), bottom - top, text);
    double yLabelWidth = 0;
    for (const YTick& tick : std::as_const(g.yTicks))
        yLabelWidth = std::max(yLabelWidth, tick.rect.width());

    // Columns: the y labels at the left, then fit the x labels inside the widget.
    double left = spacing.padding + yLabelWidth + belowAxis;
    double right = std::max(left, size.width() - spacing.padding);
    if (!bars.isEmpty() && right > left) {
        QList<LabelFit> fits;
        fits.reserve(bars.size());
        for (qsizetype i = 0; i < bars.size(); ++i)
            fits.append({g.xRange.place(bars[i].x, 0, 1), xLabels[i].rect.width()});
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
    return g;
}

} // namespace loomvane::chart
