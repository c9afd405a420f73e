#pragma once

// Not part of the chart's interface: what a TChart keeps for drawing, for the chart's own files
// (and tests that look at what it keeps).

#include "chart/geometry/chart_geometry.h"
#include "chart/painting/kept_x_labels.h"
#include "chart/painting/kept_y_labels.h"
#include "chart/text/measured_texts.h"

#include <QRect>
#include <optional>

namespace loomvane {

class TChart;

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
    bool updatePosted_ = false;
};

} // namespace loomvane
