#include "chart/geometry/axis_scale.h"

#include "chart/geometry/inline_maths.h"

#include <algorithm>
#include <cmath>

namespace loomvane::chart {

namespace {
// Relative slack so that values like 0.1 * 3 still count as the multiple they are meant to be.
constexpr double Slack = 1e-9;
// A guard against a step far too small for its span.
constexpr double MaxTicks = 10000;
} // namespace

double niceStep(double minimumStep)
{
    if (!(minimumStep > 0) || !std::isfinite(minimumStep))
        return 1;
    const double power = powerOfTen(decadeOf(minimumStep));
    for (const double mantissa : {1.0, 2.0, 5.0, 10.0}) {
        if (mantissa * power >= minimumStep * (1 - Slack))
            return mantissa * power;
    }
    return 10 * power;
}

double chooseStep(double span, double pixels, double minSpacing)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    if (!(pixels > 0) || pixels < minSpacing)
        return niceStep(span);
    return niceStep(span * minSpacing / pixels);
}

QList<double> tickValues(double lo, double hi, double step)
{
    QList<double> ticks;
    if (!(step > 0) || !(hi >= lo) || !std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    // Multiply an integer index rather than accumulate, so no rounding drift builds up.
    const double first = std::ceil(lo / step - Slack);
    const double last = std::floor(hi / step + Slack);
    if (last - first > MaxTicks)
        return ticks;
    for (double k = first; k <= last; ++k)
        ticks.append(k == 0 ? 0.0 : k * step);
    return ticks;
}

QString tickText(double value, double step)
{
    // As many decimals as the step's first digit needs.
    int decimals = 0;
    if (step < 1 && step > 0) {
        while (decimals < 22 && step * powerOfTen(decimals) < 1 - Slack)
            ++decimals;
        if (decimals == 22)
            decimals = int(std::ceil(-std::log10(step) - Slack));
    }
    // A whole step's ticks are whole numbers but for rounding: their digits come from the
    // integer, without the double formatting (a library of its own, cold at every tick).
    const double whole = roundHalfAway(value);
    if (decimals == 0 && std::abs(whole) < 1e15 && std::abs(value - whole) < 0.5)
        return QString::number(qint64(whole));
    const QString text = QString::number(value, 'f', decimals);
    // Rounding a tiny negative value must not print "-0" (read off the digits: parsing the
    // text back costs more than the rest of a tick's layout).
    const bool negativeZero =
        text.startsWith(u'-') &&
        std::all_of(text.begin() + 1, text.end(), [](QChar c) { return c == u'0' || c == u'.'; });
    return negativeZero ? text.mid(1) : text;
}

} // namespace loomvane::chart
