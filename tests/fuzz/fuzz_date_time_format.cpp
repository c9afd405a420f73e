#include "runtime/date_time_format.h"

#include <QDate>
#include <QTime>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Any pattern, any separator, any date and time: formatting always returns, a pattern without
// tokens or separators comes back as it was, and the bar label of any date QDate can hold
// reads back as that date and time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    std::int64_t msecs = 0;
    std::memcpy(&msecs, data, sizeof msecs);
    const std::size_t separatorLength = data[8] % 4;
    data += 9;
    size -= 9;
    const std::size_t taken = std::min(separatorLength, size);
    const QString separator =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(taken));
    const QString pattern =
        QString::fromUtf8(reinterpret_cast<const char*>(data + taken), qsizetype(size - taken));

    // Keep the instant within QDateTime's range; out-of-range readings are invalid anyway.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(msecs % (400ll * 365 * 86400 * 1000));
    const QString out =
        loomvane::formatDateTime(pattern, when, loomvane::FormatSettings{separator});

    const bool plain = !pattern.contains(u':') && pattern.toLower() == pattern &&
                       !pattern.contains(u"yyyy") && !pattern.contains(u"mm") &&
                       !pattern.contains(u"dd") && !pattern.contains(u"hh") &&
                       !pattern.contains(u"nn") && !pattern.contains(u"ss");
    if (plain && out != pattern)
        std::abort();

    // The same bytes as a day anywhere in QDate's range and a time of that day.
    const QDate day = QDate::fromJulianDay(msecs / 86'400'000 / 8);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(qAbs(msecs % 86'400'000)));
    if (day.isValid() && time.isValid()) {
        const QString label = loomvane::formatDateTime(u"yyyy.mm.dd hh:nn:ss", QDateTime(day, time),
                                                       loomvane::FormatSettings{":"});
        // Everything after the year is fixed: ".mm.dd hh:nn:ss".
        const QString expected = QStringLiteral(".%1.%2 %3:%4:%5")
                                     .arg(day.month(), 2, 10, QLatin1Char('0'))
                                     .arg(day.day(), 2, 10, QLatin1Char('0'))
                                     .arg(time.hour(), 2, 10, QLatin1Char('0'))
                                     .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                     .arg(time.second(), 2, 10, QLatin1Char('0'));
        bool ok = false;
        const qint64 year = label.chopped(expected.size()).toLongLong(&ok);
        if (!label.endsWith(expected) || !ok || year != day.year() ||
            label.size() - expected.size() < (day.year() < 0 ? 5 : 4))
            std::abort();
    }
    return 0;
}
