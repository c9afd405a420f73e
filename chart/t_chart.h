#pragma once

#include "chart/bars_change.h"
#include "chart/chart_geometry.h"
#include "chart/chart_layer.h"
#include "chart/chart_painter.h"
#include "chart/prepared_texts.h"
#include "chart/t_chart_settings.h"
#include "chart/t_series_settings.h"

#include <QColor>
#include <QList>
#include <QRegion>
#include <QWidget>
#include <optional>

namespace loomvane {

class TBarSeries;

// A flat bar chart control: owns its series and redraws itself wholly from the bars of the
// first, with both axes fitted to them. It takes no part in the interaction: no focus, no keys,
// no clicks.
class TChart : public QWidget
{
    Q_OBJECT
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

    // Test seams: how often the kept base was drawn, and how many texts are kept prepared.
    int baseRedraws() const { return layer_.redraws(); }
    qsizetype preparedTextCount() const { return texts_ ? texts_->size() : 0; }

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
    void announce(const loomvane::chart::BarsChange& change);
    const loomvane::chart::PreparedTexts& texts() const;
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
    // The labels shaped in the current font (for measuring and drawing alike), the layout, and
    // the base of the picture: each made when first needed after what it depends on changed.
    mutable std::optional<loomvane::chart::PreparedTexts> texts_;
    mutable std::optional<loomvane::chart::ChartGeometry> geometry_;
    loomvane::chart::ChartLayer layer_;
    // The base the screen shows (unknown when parts of two show) and the area its overlays
    // may cover; whether a repaint of what changed is on its way.
    std::optional<loomvane::chart::ChartGeometry> shownBase_;
    QRect shownOverlay_;
    bool updatePosted_ = false;
};

} // namespace loomvane
