/*
 * Validates a label by position: the separator's length fixes the total length and the offsets of
 * minutes and seconds, and then each field is checked in place.
 */
#include "bar_label.h"

namespace loomvane::soak {
namespace {

// The number in the digits at [at, at + n), or -1 when any of them is not a digit.
int digitsAt(QStringView text, qsizetype at, int n)
{
    int value = 0;
    for (int k = 0; k < n; ++k) {
        const char16_t c = text[at + k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool inRange(int value, int lo, int hi)
{
    return value >= lo && value <= hi;
}

} // namespace

bool isWellFormedLabel(QStringView label, QStringView separator)
{
    const qsizetype sep = separator.size();
    // Must come first, because digitsAt reads without checking bounds. A one-character separator
    // gives 19 characters, with minutes at 14 and seconds at 17.
    if (label.size() != 17 + 2 * sep)
        return false;
    const qsizetype minutes = 13 + sep;
    const qsizetype seconds = minutes + 2 + sep;
    // A non-digit yields -1, which fails each range. Days up to 31 pass in every month.
    return digitsAt(label, 0, 4) >= 0 && label[4] == u'.' &&
           inRange(digitsAt(label, 5, 2), 1, 12) && label[7] == u'.' &&
           inRange(digitsAt(label, 8, 2), 1, 31) && label[10] == u' ' &&
           inRange(digitsAt(label, 11, 2), 0, 23) && label.sliced(13, sep) == separator &&
           inRange(digitsAt(label, minutes, 2), 0, 59) &&
           label.sliced(minutes + 2, sep) == separator &&
           inRange(digitsAt(label, seconds, 2), 0, 59);
}

} // namespace loomvane::soak
