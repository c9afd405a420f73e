#pragma once

#include <QDateTime>

namespace loomvane {

// The current local date and time, to the millisecond (as an offset from UTC).
struct SystemClock
{
    QDateTime now() const;
};

} // namespace loomvane
