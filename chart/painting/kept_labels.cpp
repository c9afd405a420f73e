#include "chart/painting/kept_labels.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace loomvane::chart {

namespace {

// The smallest rectangle holding every pixel that is not `under`, grown by one pixel so that
// the faintest edges of the glyphs, blended to the background's own value, are kept too.
QRect inkBounds(const QImage& image, QRgb under)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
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
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1) & image.rect();
}

LabelPixels drawLabel(const QStaticText& prepared, const LabelLook& look)
{
    // Room for glyphs that reach out of the text's box, as italics and accents do.
    const QSizeF box = prepared.size() * look.scale;
    const int margin = std::max(2, int(std::ceil(box.height() / 2)));
    QImage image(int(std::ceil(box.width())) + 2 * margin,
                 int(std::ceil(box.height())) + 2 * margin, look.format);
    if (image.isNull())
        return {};
    // The target's resolution and pixel ratio, so that the font comes out the same in both.
    if (look.dpiX > 0 && look.dpiY > 0) {
        image.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
    }
    image.setDevicePixelRatio(look.scale);
    image.fill(look.background);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(look.font);
        painter.setPen(look.color);
        painter.drawStaticText(QPointF(margin, margin) / look.scale, prepared);
    }
    const QRect ink = inkBounds(image, look.background.rgba());
    if (ink.isEmpty())
        return {QImage(), {}};
    QImage kept = image.copy(ink);
    kept.setDevicePixelRatio(1);
    return {std::move(kept), ink.topLeft() - QPoint(margin, margin)};
}

} // namespace

const LabelPixels& KeptLabels::get(const QString& text, const QStaticText& prepared,
                                   const LabelLook& look)
{
    if (look != look_) {
        labels_ = {};
        look_ = look;
    }
    return labels_.get(text, [&](const QString&) { return drawLabel(prepared, look); });
}

} // namespace loomvane::chart
