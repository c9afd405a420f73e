#include "runtime/date_time_format.h"

namespace loomvane {
namespace {

// Tokens match in either case, ASCII only: Unicode case folding would read 'ſſ' as "ss".
bool startsWith(QStringView text, qsizetype at, QStringView token)
{
    if (text.size() - at < token.size())
        return false;
    for (qsizetype k = 0; k < token.size(); ++k) {
        const char16_t c = text[at + k].unicode();
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        if (lower != token[k].unicode())
            return false;
    }
    return true;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDateTime(QStringView pattern, const QDateTime& dateTime,
                       const FormatSettings& settings)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();

    QString out;
    out.reserve(pattern.size() + 8);
    // An "mm" means minutes only right after an hour token, with nothing but literal
    // characters between them.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (startsWith(pattern, i, u"yyyy")) {
            // The sign goes before all the digits: a year may have more than four.
            const qint64 year = date.year();
            if (year < 0)
                out += u'-';
            out += QStringLiteral("%1").arg(qAbs(year), 4, 10, QLatin1Char('0'));
            i += 4;
            afterHour = false;
        } else if (startsWith(pattern, i, u"mm")) {
            out += twoDigits(afterHour ? time.minute() : date.month());
            i += 2;
            afterHour = false;
        } else if (startsWith(pattern, i, u"dd")) {
            out += twoDigits(date.day());
            i += 2;
            afterHour = false;
        } else if (startsWith(pattern, i, u"hh")) {
            out += twoDigits(time.hour());
            i += 2;
            afterHour = true;
        } else if (startsWith(pattern, i, u"nn")) {
            out += twoDigits(time.minute());
            i += 2;
            afterHour = false;
        } else if (startsWith(pattern, i, u"ss")) {
            out += twoDigits(time.second());
            i += 2;
            afterHour = false;
        } else if (pattern[i] == u':') {
            out += settings.timeSeparator;
            ++i;
        } else {
            out += pattern[i];
            ++i;
        }
    }
    return out;
}

} // namespace loomvane
