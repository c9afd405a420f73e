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

ChartGeometry TChart::currentGeometry() const
{
    if (!m_textMeasure)
        m_textMeasure.emplace(QFontMetricsF(font()));
    const TextMeasure& metrics = *m_textMeasure;
    if (m_series.isEmpty())
        return computeChartGeometry({}, QColor(), size(), metrics);
    if (m_series.size() == 1)
        return computeChartGeometry(m_series[0]->bars(), m_series[0]->seriesColor(), size(),
                                    metrics);
    // Several series share the axes: their bars are laid out as one set, each in its colour.
    QList<Bar> all;
    for (const TBarSeries* series : m_series) {
        const quint32 own = series->seriesColor().rgb() & 0xFFFFFFu;
        for (Bar bar : series->bars()) {
            if (bar.color == DefaultBarColor)
                bar.color = own;
            all.append(bar);
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
    return computeChartGeometry(all, QColor(), size(), metrics);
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
    if (!m_preparedTexts)
        m_preparedTexts.emplace(font());
    paintChart(painter, currentGeometry(), currentColors(), font(), &*m_preparedTexts);
}

void TChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_textMeasure.reset();
        m_preparedTexts.reset();
    }
    QWidget::changeEvent(event);
}

void TChart::attachSeries(TBarSeries* series)
{
    m_series.append(series);
    update();
    if (m_series.size() == 1)
        announceBarsChanged(*this, {});
}

void TChart::detachSeries(TBarSeries* series)
{
    const bool first = !m_series.isEmpty() && m_series.front() == series;
    m_series.removeOne(series);
    update();
    if (first)
        announceBarsChanged(*this, {});
}
