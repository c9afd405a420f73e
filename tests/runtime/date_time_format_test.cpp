/*
 * Checks formatDateTime against a table of patterns, moments and separators. Each row goes through
 * one parameterised test, which builds a FormatSettings from the row's separator and compares the
 * whole resulting text. The settings are passed in explicitly, so the expected texts do not depend
 * on the locale of the machine.
 */
#include "runtime/date_time_format.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

namespace loomvane {
namespace {

struct LabelCase
{
    const char* name;
    const char16_t* pattern;
    QDateTime when;
    const char* separator;
    const char* expected;
};

// Builds a moment in local time; milliseconds default to zero because few rows need them. Negative
// years are years before the common era.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

class LabelFormat : public testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelFormat, FormatsTokenByToken)
{
    const LabelCase& c = GetParam();
    // Only the time separator is set, and it replaces the colons of the pattern: with "." the time
    // part hh:nn:ss of 09:05:02 becomes 09.05.02, and with an empty separator 090502.
    const FormatSettings settings{QString::fromUtf8(c.separator)};
    EXPECT_EQ(formatDateTime(c.pattern, c.when, settings).toStdString(), c.expected);
}

// Minutes are written nn here because mm is ambiguous: it means minutes straight after an hour
// token and the month elsewhere. So at 09:05 in March 2011, "hh:mm yyyy-mm" gives "09:05 2011-03",
// while "ss mm" gives the month, 03.
constexpr char16_t BarPattern[] = u"yyyy.mm.dd hh:nn:ss";

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelFormat,
    testing::Values(
        LabelCase{"BarLabel", BarPattern, at(2011, 3, 7, 9, 5, 2), ":", "2011.03.07 09:05:02"},
        LabelCase{"MillisecondsDroppedNotRounded", BarPattern, at(2011, 3, 7, 9, 5, 2, 999), ":",
                  "2011.03.07 09:05:02"},
        LabelCase{"LastSecondOfYear", BarPattern, at(1999, 12, 31, 23, 59, 59, 999), ":",
                  "1999.12.31 23:59:59"},
        LabelCase{"Midnight24Hour", BarPattern, at(2024, 2, 29, 0, 0, 0), ":",
                  "2024.02.29 00:00:00"},
        LabelCase{"FullStopSeparator", BarPattern, at(2011, 3, 7, 9, 5, 2), ".",
                  "2011.03.07 09.05.02"},
        LabelCase{"EmptySeparator", BarPattern, at(2011, 3, 7, 9, 5, 2), "", "2011.03.07 090502"},
        LabelCase{"MinutesAfterHour", u"hh:mm yyyy-mm", at(2011, 3, 7, 9, 5, 2), ":",
                  "09:05 2011-03"},
        LabelCase{"MonthAfterOtherToken", u"ss mm", at(2011, 3, 7, 9, 5, 2), ":", "02 03"},
        LabelCase{"HoursAreAlwaysTwentyFour", u"hh:nn HH", at(2011, 3, 7, 21, 5, 2), ":",
                  "21:05 21"},
        LabelCase{"OtherCharactersStandAsTheyAre", u"[yyyy] x/dd m", at(2011, 3, 7, 9, 5, 2), ":",
                  "[2011] x/07 m"},
        LabelCase{"TokensMatchAsciiCaseOnly", u"YYYY \u017F\u017F", at(2011, 3, 7, 9, 5, 2), ":",
                  "2011 \u017F\u017F"},
        LabelCase{"SmallYearPadded", u"yyyy", at(33, 1, 1, 0, 0, 0), ":", "0033"},
        LabelCase{"YearBeforeTheCommonEra", u"yyyy.mm", at(-44, 3, 15, 0, 0, 0), ":", "-0044.03"},
        LabelCase{"FiveDigitYearBeforeTheCommonEra", u"yyyy.mm", at(-12345, 1, 1, 0, 0, 0), ":",
                  "-12345.01"},
        LabelCase{"FiveDigitYear", u"yyyy.mm", at(12345, 1, 1, 0, 0, 0), ":", "12345.01"}),
    test::rowName<LabelCase>);

} // namespace
} // namespace loomvane
