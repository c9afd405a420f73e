#pragma once

#include <cmath>

namespace loomvane::chart {

// Rounding and powers of ten for pixel places and axis steps, done inline. libm's lround,
// round, pow and log10 would each map a stretch of the maths library that nothing else of the
// program touches, a third of a megabyte of resident memory for a few instructions.

// Half away from zero, as std::lround; 0 for what no long holds (NaN included).
constexpr long roundToLong(double v)
{
    if (!(v > -9.2e18 && v < 9.2e18))
        return 0;
    long whole = static_cast<long>(v); // towards zero, exact
    const double rest = v - static_cast<double>(whole);
    if (rest >= 0.5)
        ++whole;
    else if (rest <= -0.5)
        --whole;
    return whole;
}

// Half away from zero, as std::round (a zero may lose its sign).
constexpr double roundHalfAway(double v)
{
    // From 2^52 on every double is whole already; NaN and the infinities stay as they are.
    if (!(v > -0x1p52 && v < 0x1p52))
        return v;
    return static_cast<double>(roundToLong(v));
}

// 10 to the power `exponent`, exact for 0..22 and the nearest double for -22..-1.
inline double powerOfTen(int exponent)
{
    if (exponent < -22 || exponent > 22)
        return std::pow(10.0, exponent);
    double power = 1;
    for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i)
        power *= 10;
    return exponent < 0 ? 1 / power : power;
}

// The power of ten at or below a positive finite value, as floor(log10(value)).
inline int decadeOf(double value)
{
    if (!(value >= 1e-22 && value < 1e22))
        return int(std::floor(std::log10(value)));
    int exponent = 0;
    while (value >= powerOfTen(exponent + 1))
        ++exponent;
    while (value < powerOfTen(exponent))
        --exponent;
    return exponent;
}

} // namespace loomvane::chart
