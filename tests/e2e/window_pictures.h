#pragma once

#include "x_window.h"

#include <QImage>
#include <QRect>
#include <QTest>
#include <cstring>
#include <optional>

namespace e2e {

// Whether the area of a equals the same-sized area of b at bTopLeft, pixel for pixel.
inline bool samePixels(const QImage& a, const QRect& area, const QImage& b, QPoint bTopLeft)
{
    const QRect inB(bTopLeft, area.size());
    if (!a.rect().contains(area) || !b.rect().contains(inB))
        return false;
    const auto bytes = size_t(area.width()) * sizeof(QRgb);
    for (int y = 0; y < area.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(area.top() + y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(inB.top() + y));
        if (std::memcmp(rowA + area.left(), rowB + inB.left(), bytes) != 0)
            return false;
    }
    return true;
}

// The next picture of the window that differs from the last one (any, without one) and holds
// still; nullopt when none comes within 10 s.
inline std::optional<QImage> nextPicture(const XWindow& window, const std::optional<QImage>& last)
{
    std::optional<QImage> previous;
    std::optional<QImage> now;
    const bool settled = QTest::qWaitFor(
        [&] {
            previous = now;
            now = window.screenshot();
            return now && previous && *now == *previous && (!last || *now != *last);
        },
        10000);
    return settled ? now : std::nullopt;
}

} // namespace e2e
