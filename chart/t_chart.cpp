#include "chart/t_chart.h"

#include "chart/t_bar_series.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>
#include <utility>

using namespace loomvane::chart;

TChart::TChart(QWidget* parent)
    : QWidget(parent), m_legend(new TChartLegend(this)), m_title(new TChartTitle(this)),
      m_view3DOptions(new TView3DOptions(this)), m_backWall(new TChartBrush(QColor(), this))
{
    setFocusPolicy(Qt::NoFocus);
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const auto repaint = [this] { update(); };
    connect(m_legend, &TChartLegend::changed, this, repaint);
    connect(m_title, &TChartTitle::changed, this, repaint);
    connect(m_backWall, &TChartBrush::changed, this, repaint);
}

TChart::~TChart()
{
    // Series detach themselves as they go; let them go while this chart is still whole.
    qDeleteAll(std::exchange(m_series, {}));
}

void TChart::addSeries(TBarSeries* series)
{
    if (!series || series->chart() != this || m_series.contains(series))
        return;
    m_series.append(series);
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
    m_series.removeIf([series](const TBarSeries* held) { return held == series; });
    if (drawn) {
        drawnSeriesChanged();
        announce({});
    }
}

void TChart::drawnSeriesChanged()
{
    m_geometry.reset();
    update();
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

ChartGeometry TChart::currentGeometry() const
{
    // A hidden widget takes a new size at once but hears of it only when shown.
    if (!m_geometry || m_geometry->bounds.size() != QSizeF(size())) {
        const PreparedTexts& prepared = texts();
        const TextMeasure measure(QFontMetricsF(font()), prepared);
        const TBarSeries* series = drawnSeries();
        m_geometry =
            series ? computeChartGeometry(series->bars(), series->seriesColor(), size(), measure)
                   : computeChartGeometry({}, QColor(), size(), measure);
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
