// The desktop entry and the AppStream metainfo pass the validators that desktops and software
// centres hold them to, with nothing to report.
#include "tests/support/row_name.h"
#include "tool.h"

#include <gtest/gtest.h>

namespace {

struct Validation
{
    const char* name;
    const char* tool;
    QStringList args; // the file to check is appended
    const char* file; // the source file, or the built one that is installed
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const Validation& v, std::ostream* os)
{
    *os << v.name;
}

class Validator : public testing::TestWithParam<Validation>
{
};

TEST_P(Validator, ReportsNothing)
{
    const Validation& v = GetParam();
    const QString tool = findTool(v.tool);
    if (tool.isEmpty()) {
        GTEST_SKIP() << v.tool << " is not installed";
    }

    const ToolRun run = runTool(tool, v.args + QStringList{QString::fromUtf8(v.file)});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // desktop-file-validate prints warnings and hints yet exits with 0.
    if (v.tool == std::string("desktop-file-validate")) {
        EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DesktopFiles, Validator,
    testing::Values(Validation{"DesktopEntry",
                               "desktop-file-validate",
                               {},
                               LOOMVANE_SOURCE_DIR "/app/desktop/" LOOMVANE_APP_ID ".desktop"},
                    // --strict fails on warnings and infos too; pedantic notes are allowed (the
                    // id's capitals, which reverse-DNS names commonly have). The metainfo is
                    // the one written at build time in the form this appstream accepts.
                    Validation{"Metainfo",
                               "appstreamcli",
                               {"validate", "--no-net", "--strict", "--explain"},
                               LOOMVANE_METAINFO}),
    loomvane::test::rowName<Validation>);

} // namespace
