#include "chart/painting/kept_labels.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace loomvane::chart {

namespace {

// Enough for a window's repaints and renders of it in a format or two of their own.
constexpr size_t MaxLooks = 4;

// The smallest rectangle of `area` holding every pixel that is not `under`, grown by one pixel
// so that the faintest edges of the glyphs, blended to the background's own value, are kept too.
QRect inkBounds(const QImage& image, const QRect& area, QRgb under)
{
    int left = area.right() + 1, top = area.bottom() + 1, right = -1, bottom = -1;
    const int first = area.left(), last = area.right();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = first; x <= last; ++x) {
            if (row[x] == under)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1) & area;
}

// Draws on `scratch`, kept from label to label: a new image would need a new paint engine.
LabelPixels drawLabel(const QStaticText& prepared, const LabelLook& look, QImage& scratch)
{
    // Room for glyphs that reach out of the text's box, as italics and accents do.
    const QSizeF box = prepared.size() * look.scale;
    const int margin = std::max(2, int(std::ceil(box.height() / 2)));
    const QRect area(0, 0, int(std::ceil(box.width())) + 2 * margin,
                     int(std::ceil(box.height())) + 2 * margin);
    if (scratch.width() < area.width() || scratch.height() < area.height()) {
        scratch = QImage(std::max(scratch.width(), area.width()),
                         std::max(scratch.height(), area.height()), look.format);
        if (scratch.isNull())
            return {};
        // The target's resolution and pixel ratio, so that the font comes out the same in both.
        if (look.dpiX > 0 && look.dpiY > 0) {
            scratch.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
            scratch.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
        }
        scratch.setDevicePixelRatio(look.scale);
    }
    const QRgb under = look.background.rgba();
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        std::fill_n(row, area.width(), under);
    }
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(look.font);
        painter.setPen(look.color);
        painter.drawStaticText(QPointF(margin, margin) / look.scale, prepared);
    }
    const QRect ink = inkBounds(scratch, area, under);
    if (ink.isEmpty())
        return {};
    QImage kept = scratch.copy(ink);
    kept.setDevicePixelRatio(1);
    return {std::move(kept), ink.topLeft() - QPoint(margin, margin)};
}

} // namespace

const LabelPixels& KeptLabels::get(const QString& text, const QStaticText& prepared,
                                   const LabelLook& look)
{
    auto it = std::find_if(looks_.begin(), looks_.end(),
                           [&look](const Kept& kept) { return kept.look == look; });
    if (it == looks_.end()) {
        if (looks_.size() >= MaxLooks)
            looks_.pop_back();
        looks_.insert(looks_.begin(), Kept{look, {}, {}});
    } else if (it != looks_.begin()) {
        std::rotate(looks_.begin(), it, it + 1);
    }
    Kept& kept = looks_.front();
    return kept.labels.get(text,
                           [&](const QString&) { return drawLabel(prepared, look, kept.scratch); });
}

void KeptLabels::endRound(const QList<XLabel>& held)
{
    for (Kept& kept : looks_) {
        for (const XLabel& label : held)
            kept.labels.keep(label.text);
        kept.labels.endRound();
    }
    std::erase_if(looks_, [](const Kept& kept) { return kept.labels.size() == 0; });
}

qsizetype KeptLabels::size() const
{
    qsizetype count = 0;
    for (const Kept& kept : looks_)
        count += kept.labels.size();
    return count;
}

} // namespace loomvane::chart
