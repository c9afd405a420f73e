#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <vector>

namespace e2e {

// Whether a pixel is the chart's bar red (allowing for a little colour fuzz).
bool isBarRed(QRgb pixel);

// One red bar as seen on a screenshot: the box its red fill covers.
struct SeenBar
{
    int left = 0;
    int right = 0; // inclusive
    int top = 0;
    int bottom = 0; // inclusive

    int height() const { return bottom - top + 1; }
    bool operator==(const SeenBar&) const = default;
};

// The red bars inside the area, from left to right. A bar is a run of columns that hold red;
// bars stand apart, so a few columns without red end one. A bar too low to show any red fill is
// not seen, so the result can undercount but never overcount.
std::vector<SeenBar> readBars(const QImage& image, const QRect& area);

// Heights of the bars, left to right: they follow the bars' values, so two runs with
// different values show different heights.
std::vector<int> barHeights(const std::vector<SeenBar>& bars);

// Whether an area holds more than one colour, i.e. something is drawn there.
bool isDrawn(const QImage& image, const QRect& area);

// The smallest rectangle that holds every pixel of the area not of the background colour;
// empty when there is none. Around a control, that is the control's own rectangle.
QRect drawnBounds(const QImage& image, const QRect& area, QRgb background);

} // namespace e2e
