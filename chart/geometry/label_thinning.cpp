#include "chart/geometry/label_thinning.h"

namespace loomvane::chart {

QList<bool> thinLabels(const QList<LabelSpan>& spans)
{
    QList<bool> drawn(spans.size(), false);
    if (spans.isEmpty())
        return drawn;
    drawn[0] = true;
    // Right edge, margin included, of the last label drawn.
    double occupiedUntil = spans[0].right;
    for (qsizetype i = 1; i < spans.size(); ++i) {
        const double margin = LabelMarginShare * (spans[i].right - spans[i].left);
        // Touching is not overlapping.
        if (spans[i].left - margin >= occupiedUntil) {
            drawn[i] = true;
            occupiedUntil = spans[i].right + margin;
        }
    }
    return drawn;
}

} // namespace loomvane::chart
