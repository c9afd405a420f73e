#pragma once

#include <QList>

namespace loomvane::chart {

// The horizontal extent of one axis label.
struct LabelSpan
{
    double left = 0;
    double right = 0;
};

// Share of a label's width kept free on each side of it.
inline constexpr double LabelMarginShare = 0.1;

// Which labels to draw, given their spans sorted by centre from left to right. The leftmost is
// always drawn; each later one only if, widened by its margin, it stays clear of the last drawn
// label widened by that label's margin (the leftmost one is not widened).
QList<bool> thinLabels(const QList<LabelSpan>& spans);

} // namespace loomvane::chart
