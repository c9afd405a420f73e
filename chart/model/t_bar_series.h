#pragma once

#include "chart/model/bars_change.h"
#include "chart/model/chart_bar.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

namespace loomvane {

class TChart;
class TChartValueList;
class TSeriesGradient;
class TSeriesMarks;

// A series of bars in a chart: holds the bars and their labels, keeps them in X order when
// asked to, and tells its chart of every change through its signals.
class TBarSeries : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("chart/model/t_series_settings.h")
    Q_PROPERTY(TSeriesMarks* Marks READ marks CONSTANT)
    Q_PROPERTY(TSeriesGradient* Gradient READ gradient CONSTANT)
    Q_PROPERTY(TChartValueList* XValues READ xValues CONSTANT)
    Q_PROPERTY(TChartValueList* YValues READ yValues CONSTANT)
    Q_PROPERTY(QColor SeriesColor READ seriesColor WRITE setSeriesColor)
public:
    using Bar = loomvane::chart::Bar;
    static constexpr quint32 DefaultColor = loomvane::chart::DefaultBarColor;

    // Joins the chart, which owns the series from then on, and takes the first free colour of
    // the chart's palette.
    explicit TBarSeries(TChart* chart);

    TChart* chart() const { return chart_; }

    void clear();
    int count() const { return int(bars_.size()); }
    // Throws std::out_of_range, changing nothing, when index is not in 0..count()-1.
    void removeAt(int index);
    // Returns the new bar's index. With XValues.Order ascending (or descending) the bar goes
    // behind the bars of equal X. Throws std::invalid_argument on a value that is not finite,
    // and std::bad_alloc when the bar cannot be stored; either changes nothing.
    virtual int addXY(double x, double y, const QString& label, quint32 color = DefaultColor);
    const QList<Bar>& bars() const { return bars_; }

    QColor seriesColor() const { return color_; }
    void setSeriesColor(const QColor& color);

    TSeriesMarks* marks() const { return marks_; }
    TSeriesGradient* gradient() const { return gradient_; }
    TChartValueList* xValues() const { return xValues_; }
    TChartValueList* yValues() const { return yValues_; }

signals:
    // Something drawn changed: the bars or a setting.
    void changed();
    // Bars were added, removed or reordered; comes after changed().
    void barsEdited(const loomvane::chart::BarsChange& change);

private:
    void sortByX();
    void edited(const loomvane::chart::BarsChange& change);

    TChart* chart_;
    QList<Bar> bars_;
    QColor color_;
    TSeriesMarks* marks_;
    TSeriesGradient* gradient_;
    TChartValueList* xValues_;
    TChartValueList* yValues_;
};

} // namespace loomvane
