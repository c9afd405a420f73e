#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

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

// The process-wide settings, read on first use from the default locale: the user's, since the
// program never calls QLocale::setDefault.
const FormatSettings& formatSettings();

// Reads the default locale's settings again, e.g. after the system announced a change.
void readFormatSettings();

} // namespace loomvane
