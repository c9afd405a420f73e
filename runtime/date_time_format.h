#pragma once

#include "format_settings.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace loomvane {

// Formats a date and time by a pattern read token by token: yyyy, mm (the month, or the
// minutes right after an hour token), dd, hh (00..23, or 01..12 when the pattern holds am/pm
// or a/p), nn, ss, am/pm, a/p, and ':' for the time separator. Every other character stands
// for itself. Milliseconds are dropped, never rounded.
QString formatDateTime(QStringView pattern, const QDateTime& dateTime,
                       const FormatSettings& settings = formatSettings());

} // namespace loomvane
