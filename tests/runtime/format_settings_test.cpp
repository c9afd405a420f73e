/*
 * Checks how the time separator is derived, first from a time format string, then from a QLocale,
 * and finally through the process-wide settings. Those settings are a stored copy:
 * readFormatSettings fills it from the default locale, and formatSettings returns it until the
 * next read. The last test changes the default locale for the whole process, so it has to put it
 * back.
 */
#include "runtime/format_settings.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

namespace loomvane {
namespace {

struct SeparatorCase
{
    const char* name;
    const char* timeFormat;
    const char* expected;
};

class SeparatorFromTimeFormat : public testing::TestWithParam<SeparatorCase>
{
};

// The separator is the text between the hour and minute fields with its quotes removed, provided
// it is at most one character long.
TEST_P(SeparatorFromTimeFormat, TakesWhatStandsBetweenHourAndMinute)
{
    const SeparatorCase& c = GetParam();
    EXPECT_EQ(timeSeparatorFromTimeFormat(QString::fromUtf8(c.timeFormat)).toStdString(),
              c.expected);
}

// A colon is the fallback whenever no single separator can be read: a field is missing, a quote is
// left open, or the text is too long, as in "HH::mm". Nothing between the fields is a valid answer
// and not a fallback, so "HHmm" gives an empty separator, and "HH'h'mm" gives h.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorFromTimeFormat,
    testing::Values(SeparatorCase{"Colon", "HH:mm", ":"}, SeparatorCase{"FullStop", "H.mm", "."},
                    SeparatorCase{"TwelveHour", "h:mm AP", ":"},
                    SeparatorCase{"AmPmFirst", "AP h:mm", ":"},
                    SeparatorCase{"QuotedWordIsTooLongSoColon", "HH 'h' mm", ":"},
                    SeparatorCase{"TwoCharactersGiveColon", "HH::mm", ":"},
                    SeparatorCase{"NothingBetweenGivesNone", "HHmm", ""},
                    SeparatorCase{"QuotedSingleCharacter", "HH'h'mm", "h"},
                    SeparatorCase{"NoHourFieldGivesColon", "mm:ss", ":"},
                    SeparatorCase{"NoMinuteFieldGivesColon", "HH", ":"},
                    SeparatorCase{"UnclosedQuoteGivesColon", "HH'mm", ":"},
                    SeparatorCase{"Empty", "", ":"}),
    test::rowName<SeparatorCase>);

struct LocaleCase
{
    const char* name;
    const char* locale;
    const char* expected;
};

class SeparatorFromLocale : public testing::TestWithParam<LocaleCase>
{
};

// The expected values rest on the locale data built into Qt, so a change in that data can alter a
// row's result.
TEST_P(SeparatorFromLocale, ReadsTheLocalesTimeFormat)
{
    const LocaleCase& c = GetParam();
    EXPECT_EQ(
        formatSettingsFromLocale(QLocale(QString::fromUtf8(c.locale))).timeSeparator.toStdString(),
        c.expected);
}

// de_DE "HH:mm", fi_FI "H.mm", en_US "h:mm AP", fr_CA "HH 'h' mm", da_DK "HH.mm".
INSTANTIATE_TEST_SUITE_P(Locales, SeparatorFromLocale,
                         testing::Values(LocaleCase{"German", "de_DE", ":"},
                                         LocaleCase{"Finnish", "fi_FI", "."},
                                         LocaleCase{"AmericanEnglish", "en_US", ":"},
                                         LocaleCase{"CanadianFrench", "fr_CA", ":"},
                                         LocaleCase{"Danish", "da_DK", "."},
                                         LocaleCase{"Posix", "C", ":"}),
                         test::rowName<LocaleCase>);

// The steps depend on their order: German gives a colon, switching the default to Finnish must
// leave that colon in place, and only the second read brings the full stop.
TEST(FormatSettings, ReadingAgainPicksUpTheUsersNewLocale)
{
    QLocale::setDefault(QLocale(QLocale::German));
    readFormatSettings();
    EXPECT_EQ(formatSettings().timeSeparator, QStringLiteral(":"));

    QLocale::setDefault(QLocale(QLocale::Finnish));
    EXPECT_EQ(formatSettings().timeSeparator, QStringLiteral(":")) << "changes only on a re-read";
    readFormatSettings();
    EXPECT_EQ(formatSettings().timeSeparator, QStringLiteral("."));

    // Restores the system locale and re-reads the settings, so that later tests in this process do
    // not inherit the Finnish separator. The checks above are EXPECTs, so this runs even when one
    // fails.
    QLocale::setDefault(QLocale::system());
    readFormatSettings();
}

} // namespace
} // namespace loomvane
