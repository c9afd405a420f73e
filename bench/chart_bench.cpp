// What a frame and a tick of the chart cost. A frame: lay out and paint a 497 x 273 chart of
// 20 bars into an image, beside only filling that image, so the ratio shows the drawing's
// share. A tick: the feed's series work on a full series (remove the oldest, add one).

#include "chart/geometry/chart_geometry.h"
#include "chart/model/chart_colors.h"
#include "chart/model/t_bar_series.h"
#include "chart/painting/chart_painter.h"
#include "chart/t_chart.h"
#include "chart/text/measured_texts.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace loomvane;

using namespace loomvane::chart;

namespace {

const QSize FrameSize(497, 273);

QString labelFor(int second)
{
    static const QDateTime start(QDate(2011, 3, 7), QTime(9, 5, 2));
    return start.addSecs(second).toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
}

void fillSeries(TBarSeries& series)
{
    for (int i = 0; i < 20; ++i)
        series.addXY(i, (i * 379) % 1000, labelFor(i), TBarSeries::DefaultColor);
}

// A chart of the window's size holding a full series.
struct FullChart
{
    FullChart()
    {
        chart.resize(FrameSize);
        fillSeries(series);
    }
    TChart chart;
    TBarSeries series{&chart};
};

void BM_FillImageOnly(benchmark::State& state)
{
    QImage image(FrameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillImageOnly);

// A frame as the widget paints it: its layout, texts and base kept from the frame before.
void BM_Frame20Bars(benchmark::State& state)
{
    FullChart full;
    QImage image(FrameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        full.chart.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Frame20Bars);

// The same frame with every text measured and laid out afresh.
void BM_Frame20BarsUncached(benchmark::State& state)
{
    FullChart full;
    TChart& chart = full.chart;
    TBarSeries& series = full.series;
    const ChartColors colors = chart.currentColors();
    QImage image(FrameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        const QFontMetricsF metrics(chart.font());
        paintChart(painter,
                   computeChartGeometry(series.bars(), series.seriesColor(), FrameSize, metrics),
                   colors, chart.font());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Frame20BarsUncached);

// The layout of 20 bars as the chart makes it once per tick, its texts already measured.
void BM_Geometry20Bars(benchmark::State& state)
{
    FullChart full;
    const MeasuredTexts texts(full.chart.font());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            computeChartGeometry(full.series.bars(), full.series.seriesColor(), FrameSize, texts));
}
BENCHMARK(BM_Geometry20Bars);

void BM_TickOnFullSeries(benchmark::State& state)
{
    TChart chart;
    TBarSeries series(&chart);
    fillSeries(series);
    const QString label = labelFor(20);
    int x = 20;
    for (auto _ : state) {
        series.removeAt(0);
        benchmark::DoNotOptimize(
            series.addXY(x, (x * 379) % 1000, label, TBarSeries::DefaultColor));
        ++x;
    }
}
BENCHMARK(BM_TickOnFullSeries);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
