#include "chart/painting/chart_painter.h"

#include "chart/geometry/chart_geometry.h"
#include "chart/geometry/inline_maths.h"
#include "chart/model/chart_colors.h"
#include "chart/painting/kept_x_labels.h"
#include "chart/pixels/device_canvas.h"
#include "chart/pixels/device_pixels.h"
#include "chart/pixels/direct_image.h"
#include "chart/text/measured_texts.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace loomvane::chart {

namespace {

// The plot's edges on the device grid.
struct PlotPixels
{
    int left, top, right, bottom;
    explicit PlotPixels(const DevicePixels& grid, const QRectF& plot)
        : left(grid.at(plot.left())), top(grid.at(plot.top())), right(grid.at(plot.right())),
          bottom(grid.at(plot.bottom()))
    {
    }
};

void drawFrame(DeviceCanvas& canvas, const ChartGeometry& g, const ChartColors& colors)
{
    const DevicePixels& grid = canvas.grid();
    const QRect all = grid.rect(g.bounds);
    canvas.fill(all, colors.background);
    if (colors.backWall != colors.background)
        canvas.fill(grid.rect(g.plot), colors.backWall);
    // The frame is the outermost ring of pixels, each side its own fill.
    const int line = std::min({grid.line(), all.width(), all.height()});
    if (line < 1)
        return;
    canvas.fill(QRect(all.left(), all.top(), all.width(), line), colors.frame);
    canvas.fill(QRect(all.left(), all.bottom() + 1 - line, all.width(), line), colors.frame);
    canvas.fill(QRect(all.left(), all.top(), line, all.height()), colors.frame);
    canvas.fill(QRect(all.right() + 1 - line, all.top(), line, all.height()), colors.frame);
}

void drawBaseLines(DeviceCanvas& canvas, const ChartGeometry& g, const ChartColors& colors)
{
    const DevicePixels& grid = canvas.grid();
    const PlotPixels plot(grid, g.plot);
    const int line = grid.line();
    const int tickLeft = grid.at(g.plot.left() - g.spacing.tickLength);
    for (const YTick& tick : g.yTicks) {
        const int y = std::min(canvas.lineStart(std::floor(tick.y) + 0.5), plot.bottom);
        // The grid line at the foot of the plot would hide under the axis.
        if (std::floor(tick.y) + 0.5 < g.plot.bottom())
            canvas.fill(QRect(plot.left, y, plot.right - plot.left, line), colors.grid);
        canvas.fill(QRect(tickLeft, y, plot.left - tickLeft, line), colors.axis);
    }
    // The axes stand just outside the plot: left of it and below it.
    canvas.fill(QRect(plot.left - line, plot.top, line, plot.bottom + line - plot.top),
                colors.axis);
    canvas.fill(QRect(plot.left - line, plot.bottom, plot.right - plot.left + 2 * line, line),
                colors.axis);
}

void drawXGrid(DeviceCanvas& canvas, const ChartGeometry& g, const QColor& color)
{
    const PlotPixels plot(canvas.grid(), g.plot);
    for (const XLabel& label : g.xLabels) {
        if (label.drawn)
            canvas.fill(QRect(canvas.lineStart(label.tickX), plot.top, canvas.grid().line(),
                              plot.bottom - plot.top),
                        color);
    }
}

void drawXTicks(DeviceCanvas& canvas, const ChartGeometry& g, const QColor& color)
{
    const DevicePixels& grid = canvas.grid();
    const int line = grid.line();
    const int top = grid.at(g.plot.bottom()) + line;
    const int bottom = grid.at(g.plot.bottom() + g.spacing.tickLength) + line;
    for (const XLabel& label : g.xLabels) {
        if (label.drawn)
            canvas.fill(QRect(canvas.lineStart(label.tickX), top, line, bottom - top), color);
    }
}

// Every bar gets the same whole width in device pixels, centred on its place, so a row of
// bars looks even; its outline is the same whole number of pixels on every side.
void drawBars(DeviceCanvas& canvas, const ChartGeometry& g, const QColor& outline)
{
    const DevicePixels& grid = canvas.grid();
    // Bars far apart in X but few in number are wider than their spacing; keep them in the
    // plot. Cut by hand: a clip would take the painter off its fast path for solid fills.
    const QRect plot = grid.rect(g.plot);
    // Edges go to whole logical pixels first, then to device pixels.
    const int logicalWidth = std::max(1, int(roundToLong(g.barWidth)));
    const int width = std::max(1, grid.at(logicalWidth));
    const int line = grid.line();
    for (const BarBox& bar : g.bars) {
        const int left = grid.at(roundHalfAway(bar.rect.center().x() - logicalWidth / 2.0));
        const int top = grid.at(roundHalfAway(bar.rect.top()));
        const int bottom = grid.at(roundHalfAway(bar.rect.bottom()));
        if (bottom - top < line) {
            // A bar of value 0 still shows as its outline on the base line.
            canvas.fill(QRect(left, bottom - line, width, line) & plot, outline);
            continue;
        }
        // The outline is the bar's own edge pixels.
        canvas.fillFramed(QRect(left, top, width, bottom - top), line, outline, bar.color, plot);
    }
}

// Texts in logical coordinates from the same whole-pixel origin as the fills.
class TextCanvas
{
public:
    TextCanvas(QPainter& painter, const QFont& font, const QColor& color,
               const MeasuredTexts* measured)
        : painter_(painter), measured_(measured && measured->font() == font ? measured : nullptr)
    {
        painter_.save();
        painter_.setWorldTransform(DevicePixels(painter).logicalSpace(), true);
        logical_ = painter_.worldTransform();
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        painter_.setFont(font);
        painter_.setPen(color);
        ascent_ = QFontMetricsF(font).ascent();
    }
    ~TextCanvas() { painter_.restore(); }
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    // Each text's rectangle is as wide as the text and one line high, so its top left is
    // where the prepared text goes.
    void draw(const QRectF& rect, int flags, const QString& text)
    {
        if (measured_)
            painter_.drawStaticText(rect.topLeft(), measured_->text(text));
        else
            painter_.drawText(rect, flags | Qt::TextDontClip, text);
    }
    // A text drawn straight from its string with its box's top left at a whole device pixel:
    // for a text drawn once (an X label, copied from its kept pixels afterwards) laying it out
    // as a prepared text first would cost more than the drawing.
    // The origin goes into the transform rather than the text's place, which Qt rounds to a
    // 64th of a logical pixel: at a fractional ratio that would put the glyphs of one text in
    // another phase of the device grid at each place, and its kept pixels would not be the
    // ones drawn there.
    void drawPlainFrom(const QPoint& origin, const DevicePixels& grid, const QString& text)
    {
        const QPointF topLeft = QPointF(origin) / grid.scale();
        painter_.setWorldTransform(QTransform::fromTranslate(topLeft.x(), topLeft.y()) * logical_);
        painter_.drawText(QPointF(0, ascent_), text);
    }

private:
    QPainter& painter_;
    const MeasuredTexts* measured_;
    QTransform logical_;
    qreal ascent_ = 0;
};

// The device pixels around a label drawn from `origin` that its glyphs may touch: its box and
// a little room around it, less than the gap to the ticks above.
QRect labelArea(const QPoint& origin, const QSizeF& box, const DevicePixels& grid)
{
    const int margin = grid.line();
    return QRect(origin, QSize(int(std::ceil(box.width() * grid.scale())),
                               int(std::ceil(box.height() * grid.scale()))))
        .adjusted(-2 * margin, -margin, 2 * margin, margin);
}

// Each X label from the whole device pixel nearest its box's corner, so that its kept pixels are
// the very glyphs drawn there: copied where the pixels under them are all background as they
// were when kept, drawn as text where anything else shows there or the painter's image cannot
// be written directly. A label drawn on background alone is kept as it came out.
void drawXLabels(QPainter& painter, const ChartGeometry& g, const ChartColors& colors,
                 const QFont& font, const MeasuredTexts* measured, KeptXLabels* kept)
{
    const DevicePixels grid(painter);
    DirectImage direct(painter, grid);
    const LabelLook look{font, colors.text, colors.background,
                         TextResolution::of(painter.device(), grid.scale()), direct.format()};
    const bool keeps = kept && measured && measured->font() == font && !direct.isNull() &&
                       colors.background.alpha() == 255;
    const QRgb under = colors.background.rgba();
    TextCanvas text(painter, font, colors.text, measured);
    for (const XLabel& label : g.xLabels) {
        if (!label.drawn)
            continue;
        const QPoint origin(grid.at(label.rect.left()), grid.at(label.rect.top()));
        const auto draw = [&] { text.drawPlainFrom(origin, grid, label.text); };
        if (!keeps) {
            draw();
            continue;
        }
        const QSizeF box = label.rect.size();
        const QRect area = labelArea(origin, box, grid);
        // Out of the painter's reach (as under a window too small for the chart), with room
        // for glyphs that reach far out of their box: nothing of it would show.
        const int reach = int(std::ceil(box.height() * grid.scale() / 2));
        if (!direct.reaches(area.adjusted(-reach, -reach, reach, reach)))
            continue;
        if (const LabelPixels* pixels = kept->find(label.text, look)) {
            if (direct.copyOver(pixels->image, origin + pixels->offset, under))
                kept->noteCopy();
            else
                draw();
            continue;
        }
        const bool clean = direct.holdsOnly(area, under);
        draw();
        if (clean)
            kept->keep(label.text, look, direct.copy(area), origin - area.topLeft());
    }
}

} // namespace

void paintChartBaseFills(QPainter& painter, const ChartGeometry& geometry,
                         const ChartColors& colors)
{
    DeviceCanvas canvas(painter);
    paintChartBaseFills(canvas, geometry, colors);
}

void paintChartBaseFills(DeviceCanvas& canvas, const ChartGeometry& geometry,
                         const ChartColors& colors)
{
    drawFrame(canvas, geometry, colors);
    drawBaseLines(canvas, geometry, colors);
}

void paintChartBaseTexts(QPainter& painter, const ChartGeometry& geometry,
                         const ChartColors& colors, const QFont& font,
                         const MeasuredTexts* measured)
{
    TextCanvas text(painter, font, colors.text, measured);
    for (const YTick& tick : geometry.yTicks)
        text.draw(tick.rect, Qt::AlignRight | Qt::AlignVCenter, tick.text);
}

void paintChartBase(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                    const QFont& font, const MeasuredTexts* measured)
{
    paintChartBaseFills(painter, geometry, colors);
    paintChartBaseTexts(painter, geometry, colors, font, measured);
}

void paintChartOverlay(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                       const QFont& font, const MeasuredTexts* measured, KeptXLabels* kept)
{
    {
        DeviceCanvas canvas(painter);
        paintChartOverlayFills(canvas, geometry, colors);
    }
    paintChartOverlayTexts(painter, geometry, colors, font, measured, kept);
}

void paintChartOverlayFills(DeviceCanvas& canvas, const ChartGeometry& geometry,
                            const ChartColors& colors)
{
    drawXGrid(canvas, geometry, colors.grid);
    drawXTicks(canvas, geometry, colors.axis);
    drawBars(canvas, geometry, colors.outline);
}

void paintChartOverlayTexts(QPainter& painter, const ChartGeometry& geometry,
                            const ChartColors& colors, const QFont& font,
                            const MeasuredTexts* measured, KeptXLabels* kept)
{
    drawXLabels(painter, geometry, colors, font, measured, kept);
}

void paintChart(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                const QFont& font, const MeasuredTexts* measured)
{
    paintChartBase(painter, geometry, colors, font, measured);
    paintChartOverlay(painter, geometry, colors, font, measured);
}

bool sameBase(const ChartGeometry& a, const ChartGeometry& b)
{
    if (a.bounds != b.bounds || a.plot != b.plot || a.yTicks.size() != b.yTicks.size() ||
        a.spacing.tickLength != b.spacing.tickLength)
        return false;
    for (qsizetype i = 0; i < a.yTicks.size(); ++i) {
        const YTick& s = a.yTicks[i];
        const YTick& t = b.yTicks[i];
        if (s.y != t.y || s.text != t.text || s.rect != t.rect)
            return false;
    }
    return true;
}

QRect overlayArea(const ChartGeometry& g)
{
    // The plot holds the bars and the vertical grid; the ticks stand below its foot.
    QRectF area = g.plot.adjusted(0, 0, 0, g.spacing.tickLength + 1);
    for (const XLabel& label : g.xLabels) {
        if (!label.drawn)
            continue;
        const double reach = label.rect.height() / 2;
        area |= label.rect.adjusted(-reach, -reach, reach, reach);
    }
    return area.toAlignedRect().adjusted(-2, -2, 2, 2) & g.bounds.toAlignedRect();
}

} // namespace loomvane::chart
