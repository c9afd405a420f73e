#pragma once

// Not part of the chart's interface: what a TChart keeps for drawing, for the chart's own files
// (and tests that look at what it keeps).

#include "chart/geometry/chart_geometry.h"
#include "chart/painting/kept_x_labels.h"
#include "chart/painting/kept_y_labels.h"
#include "chart/text/measured_texts.h"

#include <QRect>
#include <QRegion>
#include <optional>

namespace loomvane {

class TChart;

// The pixels that differ between a picture shown and a layout, by their counts.
struct ChangedSinceShown
{
    quint64 frame = ~quint64(0);
    quint64 layout = ~quint64(0);
    QRegion area;
};

struct TChartPrivate
{
    static const TChartPrivate& get(const TChart& chart);

    // The texts measured in the current font (the Y labels also laid out for drawing), the
    // layout, and the Y labels' image: each made when first needed after what it depends on
    // changed.
    std::optional<loomvane::chart::MeasuredTexts> texts_;
    std::optional<loomvane::chart::ChartGeometry> geometry_;
    loomvane::chart::KeptYLabels yLabels_;
    // The X labels' pixels, kept while their bars are shown.
    loomvane::chart::KeptXLabels xLabels_;
    // The base the screen shows (unknown when parts of two show) and the area its overlays
    // may cover; whether a repaint of what changed is on its way.
    std::optional<loomvane::chart::ChartGeometry> shownBase_;
    QRect shownOverlay_;
    // The picture the screen holds whole, when it does (the colours it was painted in are the
    // chart's own: a change of them repaints everything).
    std::optional<loomvane::chart::ChartGeometry> shownFrame_;
    // Counts that move each time the picture shown, and the layout, are made anew.
    quint64 frameSerial_ = 0;
    quint64 layoutSerial_ = 0;
    // What differs between the two, for the last pair asked about.
    ChangedSinceShown changed_;
    bool updatePosted_ = false;
};

} // namespace loomvane
