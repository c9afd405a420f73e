#include "runtime/format_settings.h"

namespace loomvane {
namespace {

bool isHourField(QChar c)
{
    return c == u'h' || c == u'H';
}

bool isMinuteField(QChar c)
{
    return c == u'm';
}

FormatSettings& settings()
{
    static FormatSettings current = formatSettingsFromLocale(QLocale());
    return current;
}

} // namespace

QString timeSeparatorFromTimeFormat(QStringView timeFormat)
{
    // Skip to the hour field, then past it; everything up to the minute field separates them.
    // Quoted literals ('h') count as separator text, so "HH 'h' mm" gives " h " -> colon.
    qsizetype i = 0;
    const qsizetype n = timeFormat.size();
    while (i < n && !isHourField(timeFormat[i])) {
        if (timeFormat[i] == u'\'') {
            i = timeFormat.indexOf(u'\'', i + 1);
            if (i < 0)
                return QStringLiteral(":");
        }
        ++i;
    }
    while (i < n && isHourField(timeFormat[i]))
        ++i;
    if (i >= n)
        return QStringLiteral(":");

    QString between;
    while (i < n && !isMinuteField(timeFormat[i])) {
        if (timeFormat[i] == u'\'') {
            const qsizetype close = timeFormat.indexOf(u'\'', i + 1);
            if (close < 0)
                return QStringLiteral(":");
            // '' inside or outside quotes is a literal quote
            between += close == i + 1 ? QStringLiteral("'")
                                      : timeFormat.sliced(i + 1, close - i - 1).toString();
            i = close + 1;
            continue;
        }
        between += timeFormat[i];
        ++i;
    }
    if (i >= n)
        return QStringLiteral(":");
    if (between.size() > 1)
        return QStringLiteral(":");
    return between;
}

FormatSettings formatSettingsFromLocale(const QLocale& locale)
{
    return FormatSettings{timeSeparatorFromTimeFormat(locale.timeFormat(QLocale::ShortFormat))};
}

const FormatSettings& formatSettings()
{
    return settings();
}

void readFormatSettings()
{
    settings() = formatSettingsFromLocale(QLocale());
}

} // namespace loomvane
