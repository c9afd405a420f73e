#include "chart/painting/kept_x_labels.h"

#include "chart/geometry/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace loomvane::chart {

namespace {

// Enough for a window's repaints and renders of it in a format or two of their own.
constexpr size_t MaxLooks = 4;

// The smallest rectangle of `area` holding every pixel that is not `under`, grown by one pixel
// so that the faintest edges of the glyphs, blended to the background's own value, are kept too
// (and so that glyphs that reach the area's edge show as a rectangle beyond it).
QRect inkBounds(const QImage& image, const QRect& area, QRgb under)
{
    int left = area.right() + 1, top = -1, right = -1, bottom = -1;
    const auto other = [under](QRgb pixel) { return pixel != under; };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left();
        const auto* end = row + area.width();
        const auto* first = std::find_if(row, end, other);
        if (first == end)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(end),
                                       std::make_reverse_iterator(first + 1), other);
        left = std::min(left, int(first - row));
        right = std::max(right, int(last.base() - 1 - row));
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (right < 0)
        return {};
    return QRect(QPoint(area.left() + left, top), QPoint(area.left() + right, bottom))
        .adjusted(-1, -1, 1, 1);
}

} // namespace

KeptXLabels::Kept& KeptXLabels::slot(const LabelLook& look)
{
    auto it = std::find_if(looks_.begin(), looks_.end(),
                           [&look](const Kept& kept) { return kept.look == look; });
    if (it == looks_.end()) {
        if (looks_.size() >= MaxLooks)
            looks_.pop_back();
        looks_.insert(looks_.begin(), Kept{look, {}});
    } else if (it != looks_.begin()) {
        std::rotate(looks_.begin(), it, it + 1);
    }
    return looks_.front();
}

const LabelPixels* KeptXLabels::find(const QString& text, const LabelLook& look)
{
    return slot(look).labels.find(text);
}

void KeptXLabels::keep(const QString& text, const LabelLook& look, const QImage& drawn,
                       const QPoint& origin)
{
    const QRgb under = look.background.rgba();
    const QRect ink = inkBounds(drawn, drawn.rect(), under);
    // Glyphs at the edge may go on beyond it, where nothing was checked or taken.
    if (ink.isEmpty() || !drawn.rect().adjusted(1, 1, -1, -1).contains(ink))
        return;
    slot(look).labels.get(text, [&](const QString&) {
        return LabelPixels{drawn.copy(ink), ink.topLeft() - origin};
    });
}

void KeptXLabels::endRound(const QList<XLabel>& held)
{
    for (Kept& kept : looks_) {
        for (const XLabel& label : held)
            kept.labels.keep(label.text);
        kept.labels.endRound();
    }
    std::erase_if(looks_, [](const Kept& kept) { return kept.labels.size() == 0; });
}

qsizetype KeptXLabels::size() const
{
    qsizetype count = 0;
    for (const Kept& kept : looks_)
        count += kept.labels.size();
    return count;
}

} // namespace loomvane::chart
