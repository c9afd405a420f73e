// Started with too little of what a window needs, the program either runs (a soft limit it may
// raise) or ends at once with exit code 1 and one line naming what ran out: never a signal, a
// core, a line that blames something else, or a start-up waiting for ever.
#include "child_process.h"
#include "e2e_fixture.h"
#include "program_end.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <chrono>

namespace e2e {

using namespace std::chrono_literals;
namespace {

struct StarvedCase
{
    const char* name;
    const char* limit;  // the shell's ulimit options, set before the program is started
    bool oneThreadOnly; // run as nobody with RLIMIT_NPROC 1 (needs root)
    const char* line;   // how the one line starts; null: the program runs
};

void PrintTo(const StarvedCase& row, std::ostream* out)
{
    *out << row.name;
}

class StarvedResourcesTest : public LoomvaneDesktop,
                             public ::testing::WithParamInterface<StarvedCase>
{
};

TEST_P(StarvedResourcesTest, RunsOrEndsWithOneLineNamingWhatRanOut)
{
    const StarvedCase& row = GetParam();
    if (QByteArray(row.limit).startsWith("-v") && qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        GTEST_SKIP() << "AddressSanitizer's shadow memory takes far more address space";
    std::optional<ChildIdentity> user;
    if (row.oneThreadOnly) {
        user = nobody();
        if (!user)
            GTEST_SKIP() << "needs root, to run the program as nobody";
        user->processLimit = 1;
    }
    const QString cores = session_.scratchPath(QStringLiteral("cores"));
    QDir().mkpath(cores);
    ProgramRun* program = launch([&](ProgramRun& run) {
        if (user) {
            run.runAs(*user);
        } else {
            run.allowCoreFileIn(cores);
            // The shell sets the limit and becomes the program.
            run.setProgram(
                QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("ulimit %1 && exec \"$0\"").arg(QLatin1String(row.limit)),
                 programPath()});
        }
    });
    ASSERT_TRUE(program);
    if (!row.line) {
        ASSERT_TRUE(waitForWindow(*program)) << program->standardError().toStdString();
        EXPECT_EQ(program->standardError().toStdString(), "");
        return;
    }
    ASSERT_TRUE(expectEnded(*program, {.name = row.name,
                                       .after = "the start",
                                       .since = program->startedAt(),
                                       .within = 20s,
                                       .exitCode = 1}));
    const QByteArray err = program->standardError();
    EXPECT_TRUE(err.startsWith(row.line) && err.count('\n') == 1 && err.endsWith('\n'))
        << "standard error: \"" << err.toStdString() << "\"";
    EXPECT_TRUE(QDir(cores).entryList({QStringLiteral("core*")}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StarvedResourcesTest,
    ::testing::Values(
        StarvedCase{"EightDescriptors", "-n 8", false, "loomvane: too few open files allowed"},
        StarvedCase{"SixteenDescriptors", "-n 16", false, "loomvane: too few open files allowed"},
        StarvedCase{"SoftLimitOfEightDescriptorsRaised", "-S -n 8", false, nullptr},
        StarvedCase{"AddressSpaceOf100MiB", "-v 102400", false, "loomvane: out of memory"},
        StarvedCase{"OneThreadAllowed", "", true, "loomvane: no more threads allowed"}),
    loomvane::test::rowName<StarvedCase>);

} // namespace
} // namespace e2e
