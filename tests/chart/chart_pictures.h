#pragma once

#include "chart/geometry/chart_geometry.h"
#include "chart/model/chart_colors.h"
#include "chart/model/t_bar_series.h"
#include "chart/painting/chart_painter.h"
#include "chart/t_chart.h"
#include "chart/text/measured_texts.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace loomvane::chart::testing {

// Bars as the feed makes them: values 0..999 from a seed, one second apart, date-time labels.
inline void fillLikeTheFeed(TBarSeries& series, quint32 seed, int count = 20, int firstX = 0)
{
    QRandomGenerator random(seed);
    const QDateTime start(QDate(2011, 3, 7), QTime(9, 5, 2));
    for (int x = firstX; x < firstX + count; ++x)
        series.addXY(x, random.bounded(1000),
                     start.addSecs(x).toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
}

inline QImage blankImage(const QSize& size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    return image;
}

// The chart as its own paint draws it, with whatever it keeps from earlier paints.
inline QImage cachedPicture(TChart& chart, qreal ratio)
{
    QImage image = blankImage(chart.size(), ratio);
    chart.render(&image);
    return image;
}

// The same chart with everything worked out and drawn afresh: layout, texts and base.
inline QImage freshPicture(const TChart& chart, qreal ratio)
{
    QImage image = blankImage(chart.size(), ratio);
    const MeasuredTexts texts(chart.font(), ratio);
    const TBarSeries* series = chart.seriesList().value(0);
    const ChartGeometry geometry =
        series ? computeChartGeometry(series->bars(), series->seriesColor(), chart.size(), texts)
               : computeChartGeometry({}, QColor(), chart.size(), texts);
    QPainter painter(&image);
    paintChart(painter, geometry, chart.currentColors(), chart.font(), &texts);
    return image;
}

// How many pixels two pictures of one size differ in.
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += p[x] != q[x];
    }
    return count;
}

} // namespace loomvane::chart::testing
