#pragma once

#include <QString>
#include <QtGlobal>

namespace loomvane::chart {

// Colour value meaning "no colour of its own": the bar is drawn in its series' colour.
inline constexpr quint32 DefaultBarColor = 0x20000000;

// One data point of a bar series. A colour other than DefaultBarColor is 0xRRGGBB.
struct Bar
{
    double x = 0;
    double y = 0;
    QString label;
    quint32 color = DefaultBarColor;

    friend bool operator==(const Bar&, const Bar&) = default;
};

} // namespace loomvane::chart
