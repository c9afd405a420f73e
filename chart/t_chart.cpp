#include "t_chart.h"

#include "chart_accessible.h"
#include "t_bar_series.h"

#include <QPainter>
#include <algorithm>
#include <utility>

using namespace loomvane::chart;

TChart::TChart(QWidget* parent)
    : QWidget(parent), m_legend(new TChartLegend(this)), m_title(new TChartTitle(this)),
      m_view3DOptions(new TView3DOptions(this)), m_backWall(new TChartBrush(QColor(), this))
{
    installChartAccessibility();
    setFocusPolicy(Qt::NoFocus);
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const auto repaint = [this] { update(); };
    connect(m_legend, &TChartLegend::changed, this, repaint);
    connect(m_title, &TChartTitle::changed, this, repaint);
    connect(m_view3DOptions, &TView3DOptions::changed, this, repaint);
    connect(m_backWall, &TChartBrush::changed, this, repaint);
}

TChart::~TChart()
{
    // Series detach themselves as they go; let them go while this chart is still whole.
    qDeleteAll(std::exchange(m_series, {}));
}

void TChart::barsChanged()
{
    m_geometry.reset();
    update();
}

void TChart::barsEdited(const TBarSeries& series, const BarsChange& change)
{
    if (!m_series.isEmpty() && m_series.front() == &series)
        announceBarsChanged(*this, change);
}

void TChart::setView3D(bool on)
{
    m_view3D = on;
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
    m_printMargins = margins;
}

void TChart::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor TChart::chartColor() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Base);
}

QColor TChart::backWallColor() const
{
    return m_backWall->color().isValid() ? m_backWall->color() : chartColor();
}

const PreparedTexts& TChart::texts() const
{
    if (!m_texts)
        m_texts.emplace(font(), devicePixelRatioF());
    return *m_texts;
}

void TChart::forgetRendering()
{
    m_texts.reset();
    m_geometry.reset();
    m_layer.clear();
}

namespace {

ChartGeometry layOut(const QList<TBarSeries*>& series, const QSize& size,
                     const TextMeasure& metrics)
{
    if (series.isEmpty())
        return computeChartGeometry({}, QColor(), size, metrics);
    if (series.size() == 1)
        return computeChartGeometry(series[0]->bars(), series[0]->seriesColor(), size, metrics);
    // Several series share the axes: their bars are laid out as one set, each in its colour.
    QList<Bar> all;
    for (const TBarSeries* one : series) {
        const quint32 own = one->seriesColor().rgb() & 0xFFFFFFu;
        for (Bar bar : one->bars()) {
            if (bar.color == DefaultBarColor)
                bar.color = own;
            all.append(bar);
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
    return computeChartGeometry(all, QColor(), size, metrics);
}

} // namespace

ChartGeometry TChart::currentGeometry() const
{
    // A hidden widget takes a new size at once but hears of it only when shown.
    if (!m_geometry || m_geometry->bounds.size() != QSizeF(size())) {
        const PreparedTexts& prepared = texts();
        m_geometry = layOut(m_series, size(), TextMeasure(QFontMetricsF(font()), prepared));
        // Labels that left with their bars are forgotten; the ones still held stay shaped.
        m_texts->endRound();
    }
    return *m_geometry;
}

ChartColors TChart::currentColors() const
{
    ChartColors colors = ChartColors::fromPalette(palette());
    colors.background = chartColor();
    colors.backWall = backWallColor();
    return colors;
}

void TChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ChartGeometry geometry = currentGeometry();
    const ChartColors colors = currentColors();
    m_layer.paint(painter, geometry, colors, font(), &texts());
    paintChartOverlay(painter, geometry, colors, font(), &texts());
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
        m_layer.clear();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TChart::attachSeries(TBarSeries* series)
{
    m_series.append(series);
    m_geometry.reset();
    update();
    if (m_series.size() == 1)
        announceBarsChanged(*this, {});
}

void TChart::detachSeries(TBarSeries* series)
{
    const bool first = !m_series.isEmpty() && m_series.front() == series;
    m_series.removeOne(series);
    m_geometry.reset();
    update();
    if (first)
        announceBarsChanged(*this, {});
}
