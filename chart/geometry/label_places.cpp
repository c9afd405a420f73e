/*
 * Makes the X labels in two phases: measured at the origin so the axes can be fitted to their
 * widths, then moved under their ticks and thinned. Label i belongs to bar i throughout, so
 * thinning sorts indices and leaves the labels in place.
 */
#include "chart/geometry/label_places.h"

#include "chart/geometry/label_thinning.h"
#include "chart/geometry/text_metrics.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace loomvane::chart {

QList<XLabel> measureXLabels(const QList<Bar>& bars, const TextMetrics& text)
{
    const double height = text.height();
    QList<XLabel> labels;
    if (bars.isEmpty()) {
        const QString zero = QStringLiteral("0");
        labels.append({zero, QRectF(0, 0, text.width(zero), height), 0, false});
        return labels;
    }
    labels.reserve(bars.size());
    for (const Bar& bar : bars)
        labels.append({bar.label, QRectF(0, 0, text.width(bar.label), height), 0, false});
    return labels;
}

void placeXLabels(ChartGeometry& g, const QList<Bar>& bars, QList<XLabel> labels)
{
    const double top = g.plot.bottom() + (g.spacing.tickLength + g.spacing.labelGap);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        XLabel& label = labels[i];
        // Without bars the list still holds the lone "0", so bars[i] must not be read.
        label.tickX = bars.isEmpty() ? g.plot.center().x() : g.xToPixel(bars[i].x);
        label.rect.moveTo(label.tickX - label.rect.width() / 2, top);
    }
    thinXLabels(labels);
    g.xLabels = std::move(labels);
}

void thinXLabels(QList<XLabel>& labels)
{
    QList<qsizetype> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    // Bars may come in any X order; labels with equal ticks keep theirs.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return labels[a].tickX < labels[b].tickX; });
    QList<LabelSpan> spans;
    spans.reserve(order.size());
    for (const qsizetype i : order)
        spans.append({labels[i].rect.left(), labels[i].rect.right()});
    const QList<bool> drawn = thinLabels(spans);
    // The flags are in sorted order: ticks at 30, 10 and 20 give the order 1, 2, 0, so drawn[0]
    // belongs to label 1.
    for (qsizetype k = 0; k < order.size(); ++k)
        labels[order[k]].drawn = drawn[k];
}

} // namespace loomvane::chart
