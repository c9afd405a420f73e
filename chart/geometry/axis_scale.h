#pragma once

#include <QList>
#include <QString>

namespace loomvane::chart {

// The smallest step of the form 1, 2 or 5 times a power of ten that is at least minimumStep.
// A minimumStep that is not a positive finite number gives 1.
double niceStep(double minimumStep);

// The step for an axis of the given value span drawn over the given pixels whose labels must
// stand at least minSpacing pixels apart. A span or pixel count of zero gives one interval.
double chooseStep(double span, double pixels, double minSpacing);

// The multiples of step from lo to hi, both ends included when they are multiples.
QList<double> tickValues(double lo, double hi, double step);

// A tick's text: as many decimals as the step needs and no more.
QString tickText(double value, double step);

} // namespace loomvane::chart
