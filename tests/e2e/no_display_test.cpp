// Started where no display can be reached, the program says so in one line and exits with 1,
// instead of the platform plugin's abort.
#include "child_process.h"
#include "program_run.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace e2e {
namespace {

// A display number that no server serves: its socket and lock file are absent.
QString unservedDisplay()
{
    for (int number = 9300;; ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
}

struct NoDisplayCase
{
    const char* name;
    // Variables besides the bare minimum; DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are
    // never inherited.
    std::vector<std::pair<QString, QString>> variables;
};

void PrintTo(const NoDisplayCase& row, std::ostream* out)
{
    *out << row.name;
}

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase>
{
};

TEST_P(NoDisplayTest, PrintsOneLineOnStandardErrorAndExitsWithOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin")));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    passSanitizerSettings(env);
    for (const auto& [name, value] : GetParam().variables)
        env.insert(name, value);

    const ToolResult run = runTool(programPath(), {}, env, std::chrono::seconds(20));
    ASSERT_TRUE(run.finished) << "still running 20 s later";
    EXPECT_FALSE(run.crashed) << "killed by a signal, e.g. an abort";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << "standard output: " << run.out.toStdString();
    // One line: text, then the only line break, at the end.
    EXPECT_TRUE(run.err.endsWith('\n') && run.err.count('\n') == 1 && run.err.size() > 1)
        << "standard error: \"" << run.err.toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplayTest,
    ::testing::Values(
        NoDisplayCase{"NoDisplayVariable", {}},
        NoDisplayCase{"UnservedXDisplay", {{QStringLiteral("DISPLAY"), unservedDisplay()}}},
        NoDisplayCase{"UnservedWaylandDisplay",
                      {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("loomvane-e2e-none")},
                       {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}}}),
    loomvane::test::rowName<NoDisplayCase>);

} // namespace
} // namespace e2e
