#pragma once

#include <QRect>

namespace loomvane {

// The font height a scaled form gets on a screen of screenDpi when it was designed at
// designDpi: height * screenDpi / designDpi, rounded half away from zero.
int scaledFontHeight(int height, int screenDpi, int designDpi);

// value * numerator / denominator, rounded half away from zero, without overflow.
int mulDiv(int value, int numerator, int denominator);

// A control's place and size scaled by numerator / denominator.
QRect scaledRect(const QRect& rect, int numerator, int denominator);

} // namespace loomvane
