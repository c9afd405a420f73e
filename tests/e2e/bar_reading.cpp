/*
 * Turns a screenshot into facts a test can compare: where red bars stand, how tall they are, and
 * whether and where an area is drawn on. readBars scans column by column, asks isBarRed about each
 * pixel and joins neighbouring red columns into boxes, which barHeights reduces to heights. The
 * functions that take an area first cut it to the image, so no pixel outside it is read.
 */
#include "bar_reading.h"

namespace e2e {

bool isBarRed(QRgb pixel)
{
    return qRed(pixel) >= 160 && qGreen(pixel) <= 90 && qBlue(pixel) <= 90;
}

std::vector<SeenBar> readBars(const QImage& image, const QRect& area)
{
    // A bar's outline can leave a stray red column beside it (drawn at a fractional offset);
    // bars stand far wider apart than this, so a gap this narrow does not end a bar.
    constexpr int strayGap = 2;
    const QRect inside = area.intersected(image.rect());
    std::vector<SeenBar> bars;
    // QRect's right and bottom are inclusive; for an empty intersection right lies before left, so
    // the loop does not run and no bars come back.
    for (int x = inside.left(); x <= inside.right(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (isBarRed(image.pixel(x, y))) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        if (top < 0)
            continue;
        // With a bar's right edge at 29, red at column 32 (two columns without red between) still
        // joins it, while red at 33 starts a new bar.
        if (bars.empty() || x - bars.back().right > strayGap + 1) {
            bars.push_back({x, x, top, bottom});
            continue;
        }
        SeenBar& bar = bars.back();
        bar.right = x;
        // Joined columns may differ in height, so the box grows to hold them all.
        bar.top = std::min(bar.top, top);
        bar.bottom = std::max(bar.bottom, bottom);
    }
    return bars;
}

std::vector<int> barHeights(const std::vector<SeenBar>& bars)
{
    std::vector<int> heights;
    heights.reserve(bars.size());
    for (const SeenBar& bar : bars)
        heights.push_back(bar.height());
    return heights;
}

bool isDrawn(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return false;
    const QRgb first = image.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

QRect drawnBounds(const QImage& image, const QRect& area, QRgb background)
{
    const QRect inside = area.intersected(image.rect());
    // Uniting a null rectangle with a pixel gives that pixel, so the first hit needs no special
    // case.
    QRect bounds;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace e2e
