#include "bar_reading.h"

namespace e2e {

bool isBarRed(QRgb pixel)
{
    return qRed(pixel) >= 160 && qGreen(pixel) <= 90 && qBlue(pixel) <= 90;
}

std::vector<SeenBar> readBars(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    std::vector<SeenBar> bars;
    bool inBar = false;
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
        if (top < 0) {
            inBar = false;
            continue;
        }
        if (!inBar) {
            bars.push_back({x, x, top, bottom});
            inBar = true;
            continue;
        }
        SeenBar& bar = bars.back();
        bar.right = x;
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

} // namespace e2e
