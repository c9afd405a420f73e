/*
 * Table tests of small rules: the title made from a file name, the full stop added to an error
 * text, colour names, and scaling with rounding. A table is made of a row struct, a fixture class
 * without members that carries the row type to gtest, a TEST_P body that reads its row through
 * GetParam, and an instantiation that lists the rows. What needs no table, such as the guard
 * around exceptions, has plain TESTs. The tests share no changing state.
 */
#include "framework/application/application_title.h"
#include "framework/controls/color.h"
#include "framework/exceptions/exception_display.h"
#include "framework/exceptions/exception_report.h"
#include "framework/exceptions/exceptions.h"
#include "framework/form/form_scaling.h"
#include "printers.h"

#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <stdexcept>

namespace loomvane {
namespace {

// One input and its expected text, used by both TitleRule and ErrorBoxText. PrintTo makes gtest
// show a failing row by its name instead of its raw bytes.
struct TextCase
{
    friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    QString input;
    QString expected;
};

class TitleRule : public testing::TestWithParam<TextCase>
{
};

// The folder has to go before the cut: /opt/v1.2/Tool gives Tool, where cutting first would give
// v1. The first character keeps its case, so xRAY.bin gives xray, and a name that begins with a
// full stop gives an empty title.
TEST_P(TitleRule, CutsAtFirstFullStopAndLowersAllButTheFirst)
{
    EXPECT_EQ(titleFromFileName(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Executables, TitleRule,
    testing::Values(TextCase{"UpperCaseWithExtension", "MYAPP.EXE", "Myapp"},
                    TextCase{"TwoFullStops", "my.tool.exe", "my"},
                    TextCase{"NoExtension", "loomvane", "loomvane"},
                    TextCase{"FolderIsDropped", "/usr/local/bin/LoomVane", "Loomvane"},
                    TextCase{"FullStopInFolderOnly", "/opt/v1.2/Tool", "Tool"},
                    TextCase{"FirstKeepsLowerCase", "xRAY.bin", "xray"},
                    TextCase{"LeadingFullStop", ".hidden", ""},
                    TextCase{"NonAsciiLowered", "ÉCLAIR", "Éclair"},
                    TextCase{"SingleCharacter", "Q", "Q"}, TextCase{"Empty", "", ""}),
    test::rowName<TextCase>);

// gtest names the suite of the rows Executables/TitleRule, so this plain TEST can be called
// TitleRule too. The expected text is the file name of the test binary, so renaming that binary
// breaks this test.
TEST(TitleRule, RealExecutableGivesTheTestProgramsName)
{
    EXPECT_EQ(titleFromFileName(executableFilePath()), QStringLiteral("framework_tests"));
}

class ErrorBoxText : public testing::TestWithParam<TextCase>
{
};

// The code of the last character decides, not whether it ends a sentence: '?' (63) is above '.'
// (46) and gets a full stop, while '!' (33) and the space (32) are below it and get none. An empty
// text stays empty.
TEST_P(ErrorBoxText, AppendsAFullStopAfterCharactersAboveIt)
{
    EXPECT_EQ(errorBoxText(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxText,
    testing::Values(
        TextCase{"QuestionMark", "Really?", "Really?."}, TextCase{"Digit", "Error 42", "Error 42."},
        TextCase{"Letter", "Not enough timers available", "Not enough timers available."},
        TextCase{"ExclamationMark", "Stop!", "Stop!"}, TextCase{"FullStop", "Done.", "Done."},
        TextCase{"Empty", "", ""}, TextCase{"Comma", "a,", "a,"}, // ',' is below '.'
        TextCase{"Slash", "a/", "a/."},                           // '/' is just above it
        TextCase{"Space", "a ", "a "}, TextCase{"NonAscii", "Fehler ä", "Fehler ä."}),
    test::rowName<TextCase>);

TEST(Guard, DescribesEachKindOfException)
{
    // describeCurrentException takes no argument and works on the exception being handled, so it
    // has to be called inside the handler. The parameter is auto because each lambda passed in has
    // its own type.
    const auto describe = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return describeCurrentException();
        }
        return EscapedError{};
    };
    const EscapedError abort = describe([] { throw EAbort(QStringLiteral("quiet")); });
    EXPECT_TRUE(abort.silent);

    const EscapedError own = describe([] { throw EOutOfResources(QStringLiteral("No timers")); });
    EXPECT_FALSE(own.silent);
    EXPECT_EQ(own.message, QStringLiteral("No timers"));

    // The ä is two bytes in what(), so they must be read as UTF-8 to come out as one character.
    EXPECT_EQ(describe([] { throw std::runtime_error("disk ä full"); }).message,
              QStringLiteral("disk ä full"));
    EXPECT_EQ(describe([] { throw std::bad_alloc(); }).message, QStringLiteral("Out of memory"));
    EXPECT_EQ(describe([] { throw 42; }).message, QStringLiteral("Unknown exception"));
}

TEST(Guard, NothingLeavesTheGuard)
{
    // Set before the throw, so it shows that the callable was run and not skipped. An exception
    // that got out of callGuarded would fail the test by itself.
    bool ran = false;
    callGuarded([&] {
        ran = true;
        throw std::logic_error("escaped");
    });
    callGuarded([] { throw 1; });
    EXPECT_TRUE(ran);
}

TEST(ExceptionTypes, MessageAndWhatAgree)
{
    const EOutOfResources e(QStringLiteral("Not enough timers available"));
    const Exception& base = e;
    EXPECT_EQ(base.message(), QStringLiteral("Not enough timers available"));
    EXPECT_STREQ(base.what(), "Not enough timers available");
}

// The system flag decides which of the last two fields is checked: role for a palette colour, rgb
// for a fixed one. The other field is a filler, NoRole or 0.
struct ColorCase
{
    friend void PrintTo(const ColorCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    bool system;
    QPalette::ColorRole role;
    QRgb rgb;
};

class ColorNames : public testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorNames, NameGivesRgbOrPaletteRole)
{
    const ColorCase& c = GetParam();
    const auto color = TColor::fromName(QString::fromLatin1(c.name));
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(color->isSystem(), c.system);
    QPalette palette;
    // The two colours differ so that a mix-up of the roles shows: clBtnFace has to resolve to (1,
    // 2, 3) and clWindowText to (4, 5, 6).
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    palette.setColor(QPalette::WindowText, QColor(4, 5, 6));
    if (c.system) {
        EXPECT_EQ(color->role(), c.role);
        EXPECT_EQ(color->resolve(palette), palette.color(c.role));
    } else {
        EXPECT_EQ(color->resolve(palette), QColor(c.rgb));
    }
}

// The names cross over here: clBtnFace is Qt's Window role, while clWindow is its Base role.
INSTANTIATE_TEST_SUITE_P(Layout, ColorNames,
                         testing::Values(ColorCase{"clBlack", false, QPalette::NoRole, 0x000000},
                                         ColorCase{"clRed", false, QPalette::NoRole, 0xff0000},
                                         ColorCase{"clNavy", false, QPalette::NoRole, 0x000080},
                                         ColorCase{"clBtnFace", true, QPalette::Window, 0},
                                         ColorCase{"clWindowText", true, QPalette::WindowText, 0},
                                         ColorCase{"clWindow", true, QPalette::Base, 0}),
                         test::rowName<ColorCase>);

TEST(ColorNames, UnknownAndMiscasedNamesAreNotColours)
{
    EXPECT_FALSE(TColor::fromName(u"clPink"));
    EXPECT_FALSE(TColor::fromName(u"clred"));
    EXPECT_FALSE(TColor::fromName(u""));
}

struct MulDivCase
{
    friend void PrintTo(const MulDivCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    int value, numerator, denominator, expected;
};

class Scaling : public testing::TestWithParam<MulDivCase>
{
};

// The product can need more room than an int has: intMax * 2 / 2 must come back as intMax. A
// result outside the range of int is clamped to the nearer end, and a zero denominator gives the
// value back unchanged.
TEST_P(Scaling, RoundsHalfAwayFromZeroWithoutOverflow)
{
    const MulDivCase& c = GetParam();
    EXPECT_EQ(mulDiv(c.value, c.numerator, c.denominator), c.expected);
}

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

INSTANTIATE_TEST_SUITE_P(Values, Scaling,
                         testing::Values(MulDivCase{"FontAt96", -11, 96, 96, -11},
                                         MulDivCase{"FontAt120", -11, 120, 96, -14}, // -13.75
                                         MulDivCase{"FontAt144", -11, 144, 96, -17}, // -16.5
                                         MulDivCase{"ControlAt144", 75, 17, 13, 98}, // 98.07
                                         MulDivCase{"HalfRoundsUp", 1, 1, 2, 1},
                                         MulDivCase{"NegativeHalfRoundsDown", -1, 1, 2, -1},
                                         MulDivCase{"NoOverflow", intMax, 2, 2, intMax},
                                         MulDivCase{"ClampsHigh", intMax, 3, 2, intMax},
                                         MulDivCase{"ClampsLow", intMin, 3, 2, intMin},
                                         MulDivCase{"ZeroDenominatorKeeps", 5, 3, 0, 5}),
                         test::rowName<MulDivCase>);

// Place and size follow the rounding of mulDiv: 352 * 3 / 2 is 528 exactly, the width 75 gives
// 112.5 and so 113, and the height 25 gives 37.5 and so 38.
TEST(Scaling, RectScalesPlaceAndSize)
{
    EXPECT_EQ(scaledRect(QRect(352, 296, 75, 25), 3, 2), QRect(528, 444, 113, 38));
}

} // namespace
} // namespace loomvane
