#include "chart_painter.h"

#include <cmath>

namespace loomvane::chart {

namespace {

QColor blend(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// Lines are one-pixel fills on whole pixels, so they stay sharp at any whole device pixel
// ratio; a fill also costs far less than stroking a pen.
double pixelCentre(double position)
{
    return std::floor(position) + 0.5;
}

void horizontalLine(QPainter& p, double y, double x1, double x2, const QColor& color)
{
    p.fillRect(QRectF(x1, std::floor(y), x2 - x1, 1), color);
}

void verticalLine(QPainter& p, double x, double y1, double y2, const QColor& color)
{
    p.fillRect(QRectF(std::floor(x), y1, 1, y2 - y1), color);
}

// Every bar gets the same whole width, centred on its place, so a row of bars looks even.
QRect snapBar(const QRectF& rect, double width)
{
    const int w = std::max(1, int(std::lround(width)));
    const int left = int(std::lround(rect.center().x() - w / 2.0));
    const int top = int(std::lround(rect.top()));
    const int bottom = int(std::lround(rect.bottom()));
    return QRect(left, top, w, bottom - top);
}

void drawGrid(QPainter& p, const ChartGeometry& g, const QColor& color)
{
    const QRectF& plot = g.plot;
    for (const YTick& tick : g.yTicks) {
        const double y = pixelCentre(tick.y);
        if (y < plot.bottom())
            horizontalLine(p, y, plot.left(), plot.right(), color);
    }
    for (const XLabel& label : g.xLabels) {
        if (label.drawn)
            verticalLine(p, pixelCentre(label.tickX), plot.top(), plot.bottom(), color);
    }
}

void drawBars(QPainter& p, const ChartGeometry& g, const QColor& outline)
{
    p.save();
    // Bars far apart in X but few in number are wider than their spacing; keep them in the plot.
    p.setClipRect(g.plot);
    for (const BarBox& bar : g.bars) {
        const QRect r = snapBar(bar.rect, g.barWidth);
        if (r.height() < 1) {
            // A bar of value 0 still shows as its outline on the base line.
            p.fillRect(QRect(r.left(), r.top() - 1, r.width(), 1), outline);
            continue;
        }
        // The outline is the bar's own edge pixels: fill all, then the inside.
        p.fillRect(r, outline);
        if (r.width() > 2 && r.height() > 2)
            p.fillRect(r.adjusted(1, 1, -1, -1), bar.color);
    }
    p.restore();
}

void drawAxes(QPainter& p, const ChartGeometry& g, const QColor& color)
{
    const QRectF& plot = g.plot;
    const double tick = g.spacing.tickLength;
    const double axisX = plot.left() - 0.5;
    const double axisY = plot.bottom() + 0.5;
    verticalLine(p, axisX, plot.top(), axisY + 0.5, color);
    horizontalLine(p, axisY, axisX - 0.5, plot.right() + 0.5, color);
    for (const YTick& t : g.yTicks) {
        const double y = std::min(pixelCentre(t.y), axisY);
        horizontalLine(p, y, plot.left() - tick, axisX + 0.5, color);
    }
    for (const XLabel& label : g.xLabels) {
        if (label.drawn)
            verticalLine(p, pixelCentre(label.tickX), axisY, plot.bottom() + tick + 0.5, color);
    }
}

void drawLabels(QPainter& p, const ChartGeometry& g, const QColor& color, const QFont& font,
                const PreparedTexts* prepared)
{
    p.setFont(font);
    p.setPen(color);
    // Each text's rectangle is as wide as the text and one line high, so its top left is
    // where the prepared text goes.
    const auto draw = [&](const QRectF& rect, int flags, const QString& text) {
        if (prepared)
            p.drawStaticText(rect.topLeft(), prepared->text(text));
        else
            p.drawText(rect, flags | Qt::TextDontClip, text);
    };
    for (const YTick& tick : g.yTicks)
        draw(tick.rect, Qt::AlignRight | Qt::AlignVCenter, tick.text);
    for (const XLabel& label : g.xLabels) {
        if (label.drawn)
            draw(label.rect, Qt::AlignHCenter | Qt::AlignTop, label.text);
    }
}

} // namespace

ChartColors ChartColors::fromPalette(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor ink = palette.color(QPalette::Text);
    ChartColors colors;
    colors.background = base;
    colors.backWall = base;
    colors.frame = blend(base, ink, 0.22);
    colors.grid = blend(base, ink, 0.11);
    colors.axis = blend(base, ink, 0.55);
    colors.text = blend(base, ink, 0.80);
    return colors;
}

void paintChart(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                const QFont& font, const PreparedTexts* prepared)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    painter.fillRect(geometry.bounds, colors.background);
    painter.setPen(QPen(colors.frame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(geometry.bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    if (colors.backWall != colors.background)
        painter.fillRect(geometry.plot, colors.backWall);

    drawGrid(painter, geometry, colors.grid);
    drawBars(painter, geometry, colors.outline);
    drawAxes(painter, geometry, colors.axis);
    drawLabels(painter, geometry, colors.text, font, prepared);
    painter.restore();
}

} // namespace loomvane::chart
