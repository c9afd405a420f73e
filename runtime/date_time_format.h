#pragma once

#include "runtime/format_settings.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace loomvane {

// Formats a date and time by a pattern read token by token: yyyy, mm (the month, or the
// minutes right after an hour token), dd, hh (00..23), nn, ss, and ':' for the time
// separator. Every other character stands for itself. Milliseconds are dropped, never rounded.
QString formatDateTime(QStringView pattern, const QDateTime& dateTime,
                       const FormatSettings& settings = formatSettings());

} // namespace loomvane
