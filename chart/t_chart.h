#pragma once

#include "chart/model/bars_change.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <memory>

class QRegion;

namespace loomvane::chart {
struct ChartColors;
struct ChartGeometry;
class MeasuredTexts;
} // namespace loomvane::chart

namespace loomvane {

class TBarSeries;
class TChartBrush;
class TChartLegend;
class TChartTitle;
class TView3DOptions;
struct TChartPrivate;

// A flat bar chart control: owns its series and draws the bars of the first, with both axes
// fitted to them, over a base it keeps while the axes, size, colours and font stay. It takes no
// part in the interaction: no focus, no keys, no clicks.
class TChart : public QWidget
{
    Q_OBJECT
    Q_MOC_INCLUDE("chart/model/t_chart_settings.h")
    Q_PROPERTY(TChartLegend* Legend READ legend CONSTANT)
    Q_PROPERTY(TChartTitle* Title READ title CONSTANT)
    Q_PROPERTY(bool View3D READ isView3D WRITE setView3D)
    Q_PROPERTY(TView3DOptions* View3DOptions READ view3DOptions CONSTANT)
    Q_PROPERTY(QList<int> PrintMargins READ printMargins WRITE setPrintMargins)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(TChartBrush* BackWall READ backWall CONSTANT)
public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // The series in the order they joined; only the first is drawn.
    QList<TBarSeries*> seriesList() const { return series_; }
    // Takes in a series made for this chart (TBarSeries' constructor calls it) and follows its
    // changes through its signals until it is destroyed. One held already, or one made for
    // another chart, is ignored.
    void addSeries(TBarSeries* series);

    TChartLegend* legend() const { return legend_; }
    TChartTitle* title() const { return title_; }
    TView3DOptions* view3DOptions() const { return view3DOptions_; }
    bool isView3D() const { return view3D_; }
    void setView3D(bool on);
    QList<int> printMargins() const { return printMargins_; }
    // Takes four margins (left, top, right, bottom), none negative; anything else is refused
    // with a warning and the margins stay as they were.
    void setPrintMargins(const QList<int>& margins);

    // The chart's own colour; invalid (the default) follows the theme.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    TChartBrush* backWall() const { return backWall_; }
    // The colours actually drawn behind everything and behind the plot.
    QColor chartColor() const;
    QColor backWallColor() const;

    // The layout paintEvent draws, for the present bars, size and font; made once per change
    // of any of them.
    loomvane::chart::ChartGeometry currentGeometry() const;
    loomvane::chart::ChartColors currentColors() const;

    QSize sizeHint() const override { return {400, 250}; }

signals:
    // The drawn series' bars were added, removed or reordered, or another series is drawn now.
    void barsEdited(const loomvane::chart::BarsChange& change);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const TBarSeries* drawnSeries() const { return series_.value(0); }
    void removeSeries(const QObject* series);
    // What the drawn series shows changed: lay out again and repaint later.
    void drawnSeriesChanged();
    // Repaints what the bars' change touched.
    void updateChangedArea();
    // A paint reached the screen: which base it shows, and where overlays may show over it.
    void noteShown(const loomvane::chart::ChartGeometry& geometry, const QRegion& painted);
    // The pixels where a picture of `now` differs from the whole picture the screen holds.
    QRegion changedSinceShown(const loomvane::chart::ChartGeometry& now) const;
    // The device pixels fewer in `part` than in `whole`.
    qint64 pixelsSaved(const QRect& whole, const QRegion& part) const;
    void announce(const loomvane::chart::BarsChange& change);
    const loomvane::chart::MeasuredTexts& texts() const;
    // Drops what was made for the old font, pixel ratio or screen.
    void forgetRendering();

    QList<TBarSeries*> series_;
    TChartLegend* legend_;
    TChartTitle* title_;
    TView3DOptions* view3DOptions_;
    TChartBrush* backWall_;
    bool view3D_ = false;
    QList<int> printMargins_{15, 20, 15, 20};
    QColor color_;
    // What is kept for drawing (t_chart_p.h).
    friend struct TChartPrivate;
    const std::unique_ptr<TChartPrivate> d_;
};

} // namespace loomvane
