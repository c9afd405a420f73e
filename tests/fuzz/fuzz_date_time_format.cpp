#include "runtime/date_time_format.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Any pattern, any separator, any date and time: formatting always returns, and a pattern
// without tokens or separators comes back as it was.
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
                       !pattern.contains(u"nn") && !pattern.contains(u"ss") &&
                       !pattern.contains(u"a/p") && !pattern.contains(u"am/pm");
    if (plain && out != pattern)
        std::abort();
    return 0;
}
