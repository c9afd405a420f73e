/*
 * Scales integers by a ratio in 64-bit arithmetic; the font and rectangle functions are built on
 * mulDiv.
 */
#include "framework/form/form_scaling.h"

#include <QtGlobal>
#include <limits>

namespace loomvane {

int mulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return value;
    const qint64 product = static_cast<qint64>(value) * numerator;
    const qint64 half = qAbs(static_cast<qint64>(denominator)) / 2;
    // The magnitude is rounded and the sign put back after: mulDiv(-5, 1, 2) gives (5 + 1) / 2 =
    // 3, hence -3, and mulDiv(5, 1, 2) gives 3.
    const qint64 quotient = (product >= 0) == (denominator > 0)
                                ? (qAbs(product) + half) / qAbs(denominator)
                                : -((qAbs(product) + half) / qAbs(denominator));
    constexpr qint64 lowest = std::numeric_limits<int>::min();
    constexpr qint64 highest = std::numeric_limits<int>::max();
    // A result outside int is clamped to its limits before the narrowing cast.
    return static_cast<int>(qBound(lowest, quotient, highest));
}

int scaledFontHeight(int height, int screenDpi, int designDpi)
{
    return mulDiv(height, screenDpi, designDpi);
}

QRect scaledRect(const QRect& rect, int numerator, int denominator)
{
    return {mulDiv(rect.x(), numerator, denominator), mulDiv(rect.y(), numerator, denominator),
            mulDiv(rect.width(), numerator, denominator),
            mulDiv(rect.height(), numerator, denominator)};
}

} // namespace loomvane
