#include "chart/painting/banded_area.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>

namespace loomvane::chart {

namespace {

// A rectangle costs about what copying this many device pixels does (Xvfb's ShmPutImage with
// its damage and clipping against copying the pixels, measured on this program's ticks).
constexpr double RectangleCost = 1700;
// Enough for the bars' strips of a tick at any size; each division tried is a pass over the
// parts.
constexpr int MostBands = 8;

using Parts = QVarLengthArray<QRect, 64>;

// Walks the runs of one band: the spans of the parts crossing it (sorted by their left
// edges), joined along the row where the gap costs less than a rectangle.
template <class Run> void runsOf(const Parts& parts, int top, int bottom, double pixel, Run&& run)
{
    const double widest = RectangleCost / (pixel * (bottom - top));
    bool open = false;
    int left = 0, right = 0;
    for (const QRect& part : parts) {
        if (part.top() >= bottom || part.bottom() < top)
            continue;
        if (open && part.left() - right <= widest) {
            right = std::max(right, part.right() + 1);
            continue;
        }
        if (open)
            run(left, right);
        open = true;
        left = part.left();
        right = part.right() + 1;
    }
    if (open)
        run(left, right);
}

// The band edges for `bands` even bands between the two divides.
QVarLengthArray<int, MostBands + 4> cutsOf(int top, int from, int to, int bottom, int bands)
{
    QVarLengthArray<int, MostBands + 4> cuts{top};
    for (int k = 0; k < bands; ++k)
        cuts.append(from + (to - from) * k / bands);
    cuts.append(to);
    cuts.append(bottom);
    return cuts;
}

} // namespace

QRegion bandedArea(const QList<QRect>& given, int divideFrom, int divideTo, qreal ratio)
{
    if (given.isEmpty())
        return {};
    Parts parts(given.begin(), given.end());
    std::sort(parts.begin(), parts.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    QRect bounds;
    for (const QRect& part : parts)
        bounds |= part;
    const int top = bounds.top();
    const int bottom = bounds.bottom() + 1;
    divideFrom = std::clamp(divideFrom, top, bottom);
    divideTo = std::clamp(divideTo, divideFrom, bottom);
    const double pixel = ratio * ratio;

    int bestBands = 1;
    double bestCost = std::numeric_limits<double>::infinity();
    for (int bands = 1; bands <= MostBands; ++bands) {
        const auto cuts = cutsOf(top, divideFrom, divideTo, bottom, bands);
        double cost = 0;
        for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
            const int height = cuts[i + 1] - cuts[i];
            if (height > 0)
                runsOf(parts, cuts[i], cuts[i + 1], pixel, [&](int left, int right) {
                    cost += RectangleCost + pixel * double(right - left) * height;
                });
        }
        if (cost < bestCost) {
            bestCost = cost;
            bestBands = bands;
        }
    }
    // Bands from the top, runs from the left, none touching: already a region's rectangles.
    QVarLengthArray<QRect, 64> rects;
    const auto cuts = cutsOf(top, divideFrom, divideTo, bottom, bestBands);
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i + 1] > cuts[i])
            runsOf(parts, cuts[i], cuts[i + 1], pixel, [&](int left, int right) {
                rects.append(QRect(left, cuts[i], right - left, cuts[i + 1] - cuts[i]));
            });
    }
    QRegion area;
    area.setRects(rects.constData(), int(rects.size()));
    return area;
}

} // namespace loomvane::chart
