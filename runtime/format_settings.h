#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>

namespace loomvane {

// The locale-dependent settings that date-time formatting uses.
struct FormatSettings
{
    // Zero or one character; empty means the time fields follow each other directly.
    QString timeSeparator = QStringLiteral(":");
};

// What stands between the hour field and the minute field of a locale's time format: one
// character as it is, two or more the default colon, none an empty separator.
QString timeSeparatorFromTimeFormat(QStringView timeFormat);

FormatSettings formatSettingsFromLocale(const QLocale& locale);

// The process-wide settings, read from the user's locale on first use.
const FormatSettings& formatSettings();

// Reads the user's locale settings again, e.g. after the system announced a change.
void readFormatSettings();

// Test seam: where readFormatSettings() takes the user's locale from (QLocale::system by
// default; an empty function restores that).
void setSystemLocaleProvider(std::function<QLocale()> provider);

} // namespace loomvane
