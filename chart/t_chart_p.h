#pragma once

// Not part of the chart's interface: what a TChart keeps for drawing, for the chart's own files
// (and tests that look at what it keeps).

#include "chart/geometry/chart_geometry.h"
#include "chart/painting/chart_layer.h"
#include "chart/painting/kept_labels.h"
#include "chart/text/prepared_texts.h"

#include <QRect>
#include <optional>

namespace loomvane {

class TChart;

struct TChartPrivate
{
    static const TChartPrivate& get(const TChart& chart);

    // The labels shaped in the current font (for measuring and drawing alike), the layout, and
    // the base of the picture: each made when first needed after what it depends on changed.
    std::optional<loomvane::chart::PreparedTexts> texts_;
    std::optional<loomvane::chart::ChartGeometry> geometry_;
    loomvane::chart::ChartLayer layer_;
    // The X labels' pixels, kept while their bars are shown.
    loomvane::chart::KeptLabels labels_;
    // The base the screen shows (unknown when parts of two show) and the area its overlays
    // may cover; whether a repaint of what changed is on its way.
    std::optional<loomvane::chart::ChartGeometry> shownBase_;
    QRect shownOverlay_;
    bool updatePosted_ = false;
};

} // namespace loomvane
