// A scale factor Qt would take but with which no window shows whole (zero, negative, not finite,
// so small the window is under a pixel, so large it passes what an X window can be) is dropped
// with one line; the smallest one kept gives odd sizes but no undefined behaviour (fatal in
// the sanitizer build) and the usual end.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"
#include "tests/support/row_name.h"

#include <QTest>
#include <chrono>
#include <csignal>

namespace e2e {

using namespace std::chrono_literals;
namespace {

struct ScaleCase
{
    const char* name;
    const char* factor;
    bool dropped;
};

void PrintTo(const ScaleCase& row, std::ostream* out)
{
    *out << row.name;
}

class ScaleFactorTest : public LoomvaneDesktop, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(ScaleFactorTest, WindowOpensAndTheProgramEndsAsUsual)
{
    const QString factor = QString::fromLatin1(GetParam().factor);
    ProgramRun* program = launch(
        [&](ProgramRun& run) { run.setVariable(QStringLiteral("QT_SCALE_FACTOR"), factor); });
    ASSERT_TRUE(program);
    if (GetParam().dropped) {
        const auto window = waitForWindow(*program);
        ASSERT_TRUE(window);
        const std::optional<WindowGeometry> geometry = window->settledGeometry(layout::outer);
        ASSERT_TRUE(geometry);
        EXPECT_EQ(geometry->outer(), layout::outer) << "not at its designed place and size";
    } else {
        // Qt's window is too small to look at; the program must still start and run.
        ASSERT_TRUE(!QTest::qWaitFor([&] { return !program->running(); }, 2000))
            << "the program ended";
    }

    program->sendSignal(SIGTERM);
    EXPECT_TRUE(expectEnded(
        *program,
        {.name = GetParam().name,
         .after = "SIGTERM",
         .since = std::chrono::steady_clock::now(),
         .within = 20s,
         .exitCode = 0,
         .standardError = GetParam().dropped
                              ? "loomvane: QT_SCALE_FACTOR=" + factor.toStdString() +
                                    " is not a scale factor a window can be shown at; ignored\n"
                              : std::string()}));
}

INSTANTIATE_TEST_SUITE_P(
    Factors, ScaleFactorTest,
    ::testing::Values(ScaleCase{"Zero", "0", true}, ScaleCase{"Negative", "-1.5", true},
                      ScaleCase{"NotANumber", "nan", true}, ScaleCase{"Infinite", "inf", true},
                      ScaleCase{"Tiny", "0.0001", true}, ScaleCase{"Subnormal", "1e-320", true},
                      ScaleCase{"PastTheLargestXWindow", "100", true},
                      ScaleCase{"SmallestKept", "0.077", false}),
    loomvane::test::rowName<ScaleCase>);

} // namespace
} // namespace e2e
