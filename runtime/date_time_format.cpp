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

// Digits written straight into the text: QString::arg parses its pattern and goes through the
// locale's number formatting, and the feed formats a label every second with cold caches.
void appendDigits(QString& out, qint64 value, int width)
{
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int pad = n; pad < width; ++pad)
        out += u'0';
    while (n > 0)
        out += QChar(digits[--n]);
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
            appendDigits(out, qAbs(year), 4);
            i += 4;
            afterHour = false;
        } else if (startsWith(pattern, i, u"mm")) {
            appendDigits(out, afterHour ? time.minute() : date.month(), 2);
            i += 2;
            afterHour = false;
        } else if (startsWith(pattern, i, u"dd")) {
            appendDigits(out, date.day(), 2);
            i += 2;
            afterHour = false;
        } else if (startsWith(pattern, i, u"hh")) {
            appendDigits(out, time.hour(), 2);
            i += 2;
            afterHour = true;
        } else if (startsWith(pattern, i, u"nn")) {
            appendDigits(out, time.minute(), 2);
            i += 2;
            afterHour = false;
        } else if (startsWith(pattern, i, u"ss")) {
            appendDigits(out, time.second(), 2);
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
