/*
 * Runs the layout as successive steps on one ChartGeometry and maps axis values to pixels. The
 * labels are measured first because their widths help set the plot's sides; bars and labels are
 * placed only once plot and ranges are fixed, as both go through xToPixel.
 */
#include "chart/geometry/chart_geometry.h"

#include "chart/geometry/axes_fit.h"
#include "chart/geometry/bar_places.h"
#include "chart/geometry/label_places.h"
#include "chart/geometry/text_metrics.h"

#include <QFontMetricsF>
#include <utility>

namespace loomvane::chart {

namespace {

// A font's own metrics, each text measured afresh.
class FontMetrics final : public TextMetrics
{
public:
    explicit FontMetrics(const QFontMetricsF& metrics) : metrics_(metrics) {}
    double width(const QString& text) const override { return metrics_.horizontalAdvance(text); }
    double height() const override { return metrics_.height(); }

private:
    // A reference, not a copy, so the metrics must outlive this object.
    const QFontMetricsF& metrics_;
};

} // namespace

double AxisRange::place(double value, double atMin, double atMax) const
{
    if (max == min)
        return (atMin + atMax) / 2;
    return atMin + (value - min) / (max - min) * (atMax - atMin);
}

double ChartGeometry::xToPixel(double x) const
{
    return xRange.place(x, plot.left(), plot.right());
}

double ChartGeometry::yToPixel(double y) const
{
    // The bottom goes with the minimum because pixel Y grows downwards: with the plot from 10 to
    // 110, the value 2 on an axis from 0 to 8 lands at 85.
    return yRange.place(y, plot.bottom(), plot.top());
}

ChartGeometry computeChartGeometry(const QList<Bar>& bars, const QColor& seriesColor,
                                   const QSizeF& size, const QFontMetricsF& metrics,
                                   const ChartSpacing& spacing)
{
    return computeChartGeometry(bars, seriesColor, size, FontMetrics(metrics), spacing);
}

ChartGeometry computeChartGeometry(const QList<Bar>& bars, const QColor& seriesColor,
                                   const QSizeF& size, const TextMetrics& text,
                                   const ChartSpacing& spacing)
{
    QList<XLabel> labels = measureXLabels(bars, text);
    ChartGeometry geometry = fitAxes(bars, labels, size, text, spacing);
    placeBars(geometry, bars, seriesColor);
    // Moved only here, since fitAxes still reads the label widths.
    placeXLabels(geometry, bars, std::move(labels));
    return geometry;
}

} // namespace loomvane::chart
