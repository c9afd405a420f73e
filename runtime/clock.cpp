/*
 * Reads the system clock afresh on each call, as local time.
 */
#include "runtime/clock.h"

namespace loomvane {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace loomvane
