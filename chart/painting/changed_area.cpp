#include "chart/painting/changed_area.h"

#include "chart/geometry/inline_maths.h"
#include "chart/painting/banded_area.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace loomvane::chart {

namespace {

// Logical pixels around each part for rounding to the device grid (whatever the ratio, the
// origin and its rounding move a device pixel by less than one logical pixel) and for the
// outline of a bar, one line deep.
constexpr int Room = 2;

// A bar on whole logical pixels, as it is placed before going to device pixels.
struct BarPlace
{
    int left, width, top, bottom;
    QColor color;
    bool operator==(const BarPlace&) const = default;
};

BarPlace placeOf(const BarBox& bar, double barWidth)
{
    const int width = std::max(1, int(roundToLong(barWidth)));
    return {int(roundToLong(bar.rect.center().x() - width / 2.0)), width,
            int(roundToLong(bar.rect.top())), int(roundToLong(bar.rect.bottom())), bar.color};
}

QRect barArea(const BarPlace& bar)
{
    return QRect(bar.left, bar.top, bar.width, bar.bottom - bar.top + 1)
        .adjusted(-Room, -Room, Room, Room);
}

// The plot's column and the tick below it, for the grid line at a drawn label.
QRect gridArea(const ChartGeometry& g, double tickX)
{
    const int x = int(std::floor(tickX));
    return QRect(x, int(std::floor(g.plot.top())), 1,
                 int(std::ceil(g.plot.height() + g.spacing.tickLength)) + 1)
        .adjusted(-Room, -Room, Room, Room);
}

// As overlayArea does for every label: half a line's height of room around its box.
QRect labelArea(const XLabel& label)
{
    const double reach = label.rect.height() / 2;
    return label.rect.adjusted(-reach, -reach, reach, reach)
        .toAlignedRect()
        .adjusted(-Room, -Room, Room, Room);
}

void addBars(const ChartGeometry& shown, const ChartGeometry& now, QList<QRect>& parts)
{
    const qsizetype both = std::min(shown.bars.size(), now.bars.size());
    for (qsizetype i = 0; i < std::max(shown.bars.size(), now.bars.size()); ++i) {
        if (i >= both) {
            parts.append(i < shown.bars.size() ? barArea(placeOf(shown.bars[i], shown.barWidth))
                                               : barArea(placeOf(now.bars[i], now.barWidth)));
            continue;
        }
        const BarPlace was = placeOf(shown.bars[i], shown.barWidth);
        const BarPlace is = placeOf(now.bars[i], now.barWidth);
        if (was == is)
            continue;
        if (was.left == is.left && was.width == is.width && was.bottom == is.bottom &&
            was.color == is.color) {
            // Above both tops nothing of the bar shows; below the lower one, with its outline,
            // both pictures hold the same sides and inside.
            parts.append(
                QRect(is.left, std::min(was.top, is.top), is.width, std::abs(was.top - is.top) + 1)
                    .adjusted(-Room, -Room, Room, Room));
        } else {
            parts.append(barArea(was));
            parts.append(barArea(is));
        }
    }
}

void addLabels(const ChartGeometry& shown, const ChartGeometry& now, QList<QRect>& parts)
{
    static const XLabel none;
    for (qsizetype i = 0; i < std::max(shown.xLabels.size(), now.xLabels.size()); ++i) {
        const XLabel& was = i < shown.xLabels.size() ? shown.xLabels[i] : none;
        const XLabel& is = i < now.xLabels.size() ? now.xLabels[i] : none;
        if (was.drawn != is.drawn || (is.drawn && was.tickX != is.tickX)) {
            if (was.drawn)
                parts.append(gridArea(shown, was.tickX));
            if (is.drawn)
                parts.append(gridArea(now, is.tickX));
        }
        if (was.drawn != is.drawn || (is.drawn && (was.text != is.text || was.rect != is.rect))) {
            if (was.drawn)
                parts.append(labelArea(was));
            if (is.drawn)
                parts.append(labelArea(is));
        }
    }
}

} // namespace

QRegion changedArea(const ChartGeometry& shown, const ChartGeometry& now, qreal ratio)
{
    QList<QRect> parts;
    addBars(shown, now, parts);
    addLabels(shown, now, parts);
    const QRect bounds = now.bounds.toAlignedRect();
    for (QRect& part : parts)
        part &= bounds;
    parts.removeIf([](const QRect& part) { return part.isEmpty(); });
    // The plot's rows are divided among the bars' strips; the labels' row is one band.
    const int labelsTop =
        int(std::floor(now.plot.bottom() + now.spacing.tickLength + now.spacing.labelGap -
                       now.xLabels.value(0).rect.height() / 2)) -
        Room;
    return bandedArea(parts, int(std::floor(now.plot.top())) - Room, labelsTop, ratio);
}

} // namespace loomvane::chart
