#include "runtime/clock.h"

#include <QTimeZone>
#include <limits>

namespace loomvane {

namespace {

// The local zone's offset from UTC over one minute.
struct MinuteOffset
{
    qint64 minute = std::numeric_limits<qint64>::min();
    int seconds = 0;
};

} // namespace

QDateTime SystemClock::now() const
{
    // Local time is UTC plus the zone's offset, which moves only at a transition of the zone (on
    // a whole minute) or when the system's zone is changed: it is looked up once a minute
    // rather than at every call, where Qt checks the zone's file and converts to local time.
    // A change of the system's zone shows within a minute.
    thread_local MinuteOffset offset;
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = msecs >= 0 ? msecs / 60000 : (msecs - 59999) / 60000;
    if (minute != offset.minute)
        offset = {minute, QDateTime::fromMSecsSinceEpoch(minute * 60000).offsetFromUtc()};
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // A fixed offset is a light QTimeZone from 6.5; Debian 13's 6.8 deprecates the TimeSpec form.
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::fromSecondsAheadOfUtc(offset.seconds));
#else
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offset.seconds);
#endif
}

} // namespace loomvane
