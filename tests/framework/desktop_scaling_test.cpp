/*
 * Checks when leaveDesktopScalingToForms() sets QT_ENABLE_HIGHDPI_SCALING to 0 and when it leaves
 * the user's own choice of scaling alone. The fixture first empties the process environment of
 * Qt's scaling variables, then a table row sets at most one of them, and the call is judged by
 * what the environment holds afterwards. The environment is shared by the whole test program, so
 * the saved values go back after every test.
 */
#include "framework/desktop/desktop_scaling.h"
#include "printers.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace loomvane::test {
namespace {

// saved_ runs parallel to this array by index. A variable set by a ChoiceCase must be listed here,
// or its value would stay for later tests.
const char* const qtVariables[] = {"QT_ENABLE_HIGHDPI_SCALING",       "QT_SCALE_FACTOR",
                                   "QT_SCREEN_SCALE_FACTORS",         "QT_USE_PHYSICAL_DPI",
                                   "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI"};

// Clears Qt's scaling variables for one test and puts back what the process had.
class QtScalingVariables : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : qtVariables) {
            // qgetenv gives an empty array for an unset variable too, so nullopt records "unset"
            // separately from "set but empty".
            saved_.push_back(qEnvironmentVariableIsSet(name)
                                 ? std::optional<QByteArray>(qgetenv(name))
                                 : std::nullopt);
            qunsetenv(name);
        }
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                qputenv(qtVariables[i], *saved_[i]);
            else
                qunsetenv(qtVariables[i]);
        }
    }

private:
    std::vector<std::optional<QByteArray>> saved_;
};

struct ChoiceCase
{
    const char* name;
    const char* variable; // nullptr: none set
    const char* value;
    const char* expected; // QT_ENABLE_HIGHDPI_SCALING afterwards
};

class UserChoice : public QtScalingVariables, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(UserChoice, QtScalesOnlyWhenTheUserAskedForIt)
{
    const ChoiceCase& row = GetParam();
    if (row.variable)
        qputenv(row.variable, row.value);
    leaveDesktopScalingToForms();
    // An unset variable also reads as empty, so rows expecting "" pass when the call adds nothing.
    EXPECT_EQ(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray(row.expected));
    if (row.variable) {
        EXPECT_EQ(qgetenv(row.variable), QByteArray(row.value)) << "the user's value stays";
    }
}

// QT_FONT_DPI differs from the other variables: with it at 144 the result is still "0", as when
// nothing is set.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserChoice,
    testing::Values(ChoiceCase{"NothingSet", nullptr, "", "0"},
                    ChoiceCase{"FontDpiIsTheDesktopsSetting", "QT_FONT_DPI", "144", "0"},
                    ChoiceCase{"ScaleFactor", "QT_SCALE_FACTOR", "1.5", ""},
                    ChoiceCase{"ScreenScaleFactors", "QT_SCREEN_SCALE_FACTORS", "2", ""},
                    ChoiceCase{"ScalingOnExplicitly", "QT_ENABLE_HIGHDPI_SCALING", "1", "1"},
                    ChoiceCase{"PhysicalDpi", "QT_USE_PHYSICAL_DPI", "1", ""},
                    ChoiceCase{"RoundingPolicy", "QT_SCALE_FACTOR_ROUNDING_POLICY", "Round", ""}),
    test::rowName<ChoiceCase>);

} // namespace
} // namespace loomvane::test
