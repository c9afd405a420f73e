#include "chart/t_chart.h"

#include "chart/model/chart_colors.h"
#include "chart/model/t_bar_series.h"
#include "chart/model/t_chart_settings.h"
#include "chart/painting/changed_area.h"
#include "chart/painting/chart_painter.h"
#include "chart/pixels/device_canvas.h"
#include "chart/t_chart_p.h"

#include <QAccessible>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <utility>

namespace loomvane {

using namespace loomvane::chart;

namespace {

// The chart's texts are numbers, dates and times, in Latin script, which shaping (kerning,
// ligatures) only touches up; shaping the new label is most of a tick's layout.
QFont unshapedFont(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// Painting and sending a region of several rectangles instead of one costs about what
// writing and sending this many more device pixels does, between a feed's tick at ratio 1
// (61,000 pixels fewer: the program's CPU +60 us, the X server's -25 us) and at ratio 2
// (280,000 fewer: the CPU the same, the X server's -70 us).
constexpr qint64 RegionCost = 130'000;

qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

} // namespace

qint64 TChart::pixelsSaved(const QRect& whole, const QRegion& part) const
{
    const qreal ratio = devicePixelRatioF();
    return qint64(double(qint64(whole.width()) * whole.height() - areaOf(part)) * ratio * ratio);
}

TChart::TChart(QWidget* parent)
    : QWidget(parent), legend_(new TChartLegend(this)), title_(new TChartTitle(this)),
      view3DOptions_(new TView3DOptions(this)), backWall_(new TChartBrush(QColor(), this)),
      d_(std::make_unique<TChartPrivate>())
{
    setFocusPolicy(Qt::NoFocus);
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const auto repaint = [this] { update(); };
    connect(legend_, &TChartLegend::changed, this, repaint);
    connect(title_, &TChartTitle::changed, this, repaint);
    connect(backWall_, &TChartBrush::changed, this, repaint);
}

const TChartPrivate& TChartPrivate::get(const TChart& chart)
{
    return *chart.d_;
}

TChart::~TChart()
{
    // The series are children and go with the widget, when this chart is no longer whole: they
    // stop telling it of their changes and their end first.
    for (const TBarSeries* series : std::as_const(series_))
        disconnect(series, nullptr, this, nullptr);
}

void TChart::addSeries(TBarSeries* series)
{
    if (!series || series->chart() != this || series_.contains(series))
        return;
    series_.append(series);
    connect(series, &TBarSeries::changed, this, [this, series] {
        if (drawnSeries() == series)
            drawnSeriesChanged();
    });
    connect(series, &TBarSeries::barsEdited, this, [this, series](const BarsChange& change) {
        if (drawnSeries() == series)
            announce(change);
    });
    connect(series, &QObject::destroyed, this, &TChart::removeSeries);
    if (drawnSeries() == series) {
        drawnSeriesChanged();
        announce({});
    }
}

void TChart::removeSeries(const QObject* series)
{
    const bool drawn = drawnSeries() == series;
    series_.removeIf([series](const TBarSeries* held) { return held == series; });
    if (drawn) {
        drawnSeriesChanged();
        announce({});
    }
}

void TChart::drawnSeriesChanged()
{
    d_->geometry_.reset();
    // A tick changes the bars twice (one goes, one comes): lay out and repaint once for both,
    // once control is back in the event loop.
    if (!d_->updatePosted_) {
        d_->updatePosted_ = true;
        QMetaObject::invokeMethod(this, &TChart::updateChangedArea, Qt::QueuedConnection);
    }
}

void TChart::updateChangedArea()
{
    d_->updatePosted_ = false;
    if (!isVisible())
        return;
    // Over the same base the old and the new overlay's pixels are painted and sent, as one
    // rectangle; where the screen holds the whole of a picture, only the pixels that differ
    // from it, when that saves more than painting and sending a region of several costs.
    const ChartGeometry now = currentGeometry();
    if (d_->shownBase_ && sameBase(*d_->shownBase_, now)) {
        const QRect overlay = d_->shownOverlay_ | overlayArea(now);
        // Working the region out is worth it only where it may save enough.
        if (d_->shownFrame_ && sameBase(*d_->shownFrame_, now) &&
            pixelsSaved(overlay, {}) > RegionCost) {
            const QRegion changed = changedSinceShown(now);
            if (changed.isEmpty() || pixelsSaved(overlay, changed) > RegionCost)
                return update(changed);
        }
        update(overlay);
    } else {
        update();
    }
}

void TChart::noteShown(const ChartGeometry& geometry, const QRegion& painted)
{
    const QRect overlay = overlayArea(geometry);
    const bool whole = (QRegion(rect()) - painted).isEmpty();
    // The whole picture shows when it was all painted, or all that differs from the whole
    // picture shown before: both overlays (as one rectangle repaints them), else the pixels
    // that differ, worked out only then.
    const auto coversChange = [&] {
        const ChartGeometry& shown = *d_->shownFrame_;
        return (QRegion(overlayArea(shown)) + overlay - painted).isEmpty() ||
               (changedSinceShown(geometry) - painted).isEmpty();
    };
    if (whole || (d_->shownFrame_ && sameBase(*d_->shownFrame_, geometry) && coversChange())) {
        d_->shownFrame_ = geometry;
        ++d_->frameSerial_;
    } else {
        d_->shownFrame_.reset();
    }
    if (whole) {
        d_->shownBase_ = geometry;
        d_->shownOverlay_ = overlay;
    } else if (d_->shownBase_ && sameBase(*d_->shownBase_, geometry)) {
        // Overlays old and new may both show in parts.
        d_->shownOverlay_ = (QRegion(d_->shownOverlay_) - painted).isEmpty()
                                ? overlay
                                : d_->shownOverlay_ | overlay;
    } else {
        // Two bases in parts: the next change repaints everything.
        d_->shownBase_.reset();
    }
}

QRegion TChart::changedSinceShown(const ChartGeometry& now) const
{
    // Worked out when the change asks for a repaint and read again when the paint shows it.
    ChangedSinceShown& known = d_->changed_;
    if (known.frame != d_->frameSerial_ || known.layout != d_->layoutSerial_) {
        known = {d_->frameSerial_, d_->layoutSerial_,
                 changedArea(*d_->shownFrame_, now, devicePixelRatioF())};
    }
    return known.area;
}

void TChart::announce(const BarsChange& change)
{
    // Asking for the chart's interface makes it, when a bridge listens that has not read the
    // chart yet, so that it too hears of the change.
    if (QAccessible::isActive())
        QAccessible::queryAccessibleInterface(this);
    emit barsEdited(change);
}

void TChart::setView3D(bool on)
{
    view3D_ = on;
    update();
}

void TChart::setPrintMargins(const QList<int>& margins)
{
    const bool valid = margins.size() == 4 &&
                       std::all_of(margins.begin(), margins.end(), [](int m) { return m >= 0; });
    if (!valid) {
        qWarning("TChart: PrintMargins takes four margins of 0 or more; kept as they were");
        return;
    }
    printMargins_ = margins;
}

void TChart::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QColor TChart::chartColor() const
{
    return chartBackground(color_, palette());
}

QColor TChart::backWallColor() const
{
    return backWallBackground(backWall_->color(), chartColor());
}

const MeasuredTexts& TChart::texts() const
{
    if (!d_->texts_)
        d_->texts_.emplace(unshapedFont(font()), devicePixelRatioF());
    return *d_->texts_;
}

void TChart::forgetRendering()
{
    d_->texts_.reset();
    d_->geometry_.reset();
    d_->shownBase_.reset();
    d_->shownFrame_.reset();
    d_->yLabels_.clear();
    d_->xLabels_.clear();
}

ChartGeometry TChart::currentGeometry() const
{
    // A hidden widget takes a new size at once but hears of it only when shown.
    if (!d_->geometry_ || d_->geometry_->bounds.size() != QSizeF(size())) {
        const MeasuredTexts& measured = texts();
        const TBarSeries* series = drawnSeries();
        d_->geometry_ =
            series ? computeChartGeometry(series->bars(), series->seriesColor(), size(), measured)
                   : computeChartGeometry({}, QColor(), size(), measured);
        ++d_->layoutSerial_;
        // Labels that left with their bars are forgotten; the ones still held stay measured.
        d_->texts_->endRound();
        d_->xLabels_.endRound(d_->geometry_->xLabels);
    }
    return *d_->geometry_;
}

ChartColors TChart::currentColors() const
{
    return ChartColors::fromPalette(palette(), color_, backWall_->color());
}

void TChart::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const ChartGeometry geometry = currentGeometry();
    const ChartColors colors = currentColors();
    {
        // One canvas for the base and the overlay, so that their fills go in one pass.
        DeviceCanvas canvas(painter);
        d_->yLabels_.paintBase(canvas, geometry, colors, texts().font(), &texts());
        paintChartOverlayFills(canvas, geometry, colors);
    }
    paintChartOverlayTexts(painter, geometry, colors, texts().font(), &texts(), &d_->xLabels_);
    // Only a paint into the window's backing store is what the screen shows; render() paints
    // elsewhere.
    QBackingStore* store = window()->backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    if (store && engine && engine->paintDevice() == store->paintDevice())
        noteShown(geometry, event->region());
}

bool TChart::event(QEvent* event)
{
    // On another screen the font's resolution and the pixel ratio may differ.
    if (event->type() == QEvent::ScreenChangeInternal)
        forgetRendering();
    return QWidget::event(event);
}

void TChart::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        forgetRendering();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        d_->yLabels_.clear();
        d_->shownFrame_.reset();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

} // namespace loomvane
