#pragma once

namespace loomvane {

// Makes the chart classes known to the layout reader, and their accessibility to Qt. A class
// name known already keeps its factory, so that a test can put a class of its own in its place.
void registerChartComponents();

} // namespace loomvane
