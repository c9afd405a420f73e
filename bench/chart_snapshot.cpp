// Writes PNG pictures of the chart for a person to look at: a full chart at device pixel
// ratios 1 and 2, a lone bar, an empty chart, all-zero bars, an 11 pixel font and a dark theme.
// Not a test.
//   chart_snapshot OUTPUT_DIR

#include "chart/geometry/chart_geometry.h"
#include "chart/model/chart_colors.h"
#include "chart/model/t_bar_series.h"
#include "chart/painting/chart_painter.h"
#include "chart/t_chart.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>

using namespace loomvane;

namespace {

// The seed is fixed, so each call draws the same values and the pictures of two runs can be
// compared. Labels are one second apart: bar 0 is at 09:05:02, bar 19 at 09:05:21.
void fill(TBarSeries& series, int count, bool zero = false)
{
    QRandomGenerator random(7);
    const QDateTime start(QDate(2011, 3, 7), QTime(9, 5, 2));
    for (int i = 0; i < count; ++i) {
        const QString label = start.addSecs(i).toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
        series.addXY(40 + i, zero ? 0 : random.bounded(1000), label, TBarSeries::DefaultColor);
    }
}

// Paints the chart's geometry and colours as they are at the call, so size, font, palette and bars
// must be set before. At ratio 2 a 497 x 273 chart gets a 994 x 546 image, still drawn in the
// chart's own coordinates because the ratio is set before the painter opens.
bool write(const TChart& chart, qreal ratio, const QString& path)
{
    QImage image(chart.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    loomvane::chart::paintChart(painter, chart.currentGeometry(), chart.currentColors(),
                                chart.font());
    painter.end();
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown the program name alone, so it never parses OUTPUT_DIR. QApplication keeps a
    // reference to this variable, which must therefore outlive it.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The directory is not created: if it is missing, the saves fail and are reported.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    std::printf("font: %s\n", qPrintable(app.font().toString()));

    bool ok = true;
    for (const int count : {0, 1, 20}) {
        TChart chart;
        chart.resize(497, 273);
        TBarSeries series(&chart);
        fill(series, count);
        // &= does not short-circuit, so after a failed picture the remaining ones are still
        // written.
        ok &= write(chart, 1, out.filePath(QStringLiteral("chart-%1.png").arg(count)));
        if (count == 20) {
            ok &= write(chart, 2, out.filePath(QStringLiteral("chart-20@2x.png")));
            // Goes through the widget's own paint event, where the other pictures call paintChart
            // directly.
            ok &= chart.grab().save(out.filePath(QStringLiteral("chart-20-grab.png")));
        }
    }
    {
        TChart chart;
        chart.resize(497, 273);
        TBarSeries series(&chart);
        fill(series, 20, true);
        ok &= write(chart, 1, out.filePath(QStringLiteral("chart-zero.png")));
    }
    {
        // The main window's font: 11 pixels high.
        TChart chart;
        QFont font = chart.font();
        font.setPixelSize(11);
        chart.setFont(font);
        chart.resize(497, 273);
        TBarSeries series(&chart);
        fill(series, 20);
        ok &= write(chart, 1, out.filePath(QStringLiteral("chart-20-11px.png")));
    }
    {
        TChart chart;
        // Set before the series is filled and write asks for the geometry, so the layout is made
        // for this font.
        QPalette dark;
        dark.setColor(QPalette::Base, QColor(0x23, 0x25, 0x29));
        dark.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
        chart.setPalette(dark);
        chart.resize(497, 273);
        TBarSeries series(&chart);
        fill(series, 20);
        ok &= write(chart, 1, out.filePath(QStringLiteral("chart-20-dark.png")));
    }
    // One failed picture is enough for exit code 1.
    return ok ? 0 : 1;
}
