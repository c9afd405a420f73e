// A plain `cmake --install` puts each file where the desktop looks for it, named after the
// application id.
#include "tests/support/row_name.h"
#include "tool.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One expected file below the install prefix. Rows that leave executable at its default are
// checked for existence only, not for lacking the execute bit.
struct InstalledFile
{
    const char* name;
    const char* path; // under the install prefix
    bool executable = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InstalledFile. Without it a parameter is printed as raw bytes.
void PrintTo(const InstalledFile& file, std::ostream* os)
{
    *os << file.path;
}

// The install runs once for the whole suite, and each row then looks for its own file in the same
// tree, so no row may alter that tree.
class Installed : public testing::TestWithParam<InstalledFile>
{
public:
    static void SetUpTestSuite()
    {
        prefix = std::make_unique<QTemporaryDir>();
        // The outcome is stored rather than judged here, so that each row can check it and show
        // the tool's output.
        output = runTool(LOOMVANE_CMAKE_COMMAND,
                         {"--install", LOOMVANE_BINARY_DIR, "--prefix", prefix->path()});
    }
    // Destroying the QTemporaryDir deletes the installed tree.
    static void TearDownTestSuite() { prefix.reset(); }

protected:
    static std::unique_ptr<QTemporaryDir> prefix;
    static ToolRun output;
};

std::unique_ptr<QTemporaryDir> Installed::prefix;
ToolRun Installed::output;

TEST_P(Installed, FileIsInPlace)
{
    // Comes before the file check: otherwise a failed install would show up only as missing files,
    // without the output that explains it.
    ASSERT_TRUE(output.finished && output.exitCode == 0) << output.output.toStdString();
    const QFileInfo file(prefix->filePath(GetParam().path));
    EXPECT_TRUE(file.isFile()) << GetParam().path << " was not installed";
    if (GetParam().executable) {
        EXPECT_TRUE(file.isExecutable()) << GetParam().path << " is not executable";
    }
}

// The paths are joined by literal concatenation at compile time, so the macros in them must expand
// to string literals.
INSTANTIATE_TEST_SUITE_P(
    Prefix, Installed,
    testing::Values(
        InstalledFile{"Program", "bin/" LOOMVANE_EXECUTABLE, true},
        InstalledFile{"DesktopEntry", "share/applications/" LOOMVANE_APP_ID ".desktop"},
        InstalledFile{"Metainfo", "share/metainfo/" LOOMVANE_APP_ID ".metainfo.xml"},
        InstalledFile{"Icon16", "share/icons/hicolor/16x16/apps/" LOOMVANE_APP_ID ".png"},
        InstalledFile{"Icon24", "share/icons/hicolor/24x24/apps/" LOOMVANE_APP_ID ".png"},
        InstalledFile{"Icon32", "share/icons/hicolor/32x32/apps/" LOOMVANE_APP_ID ".png"},
        InstalledFile{"Icon48", "share/icons/hicolor/48x48/apps/" LOOMVANE_APP_ID ".png"},
        InstalledFile{"Icon64", "share/icons/hicolor/64x64/apps/" LOOMVANE_APP_ID ".png"},
        InstalledFile{"Icon128", "share/icons/hicolor/128x128/apps/" LOOMVANE_APP_ID ".png"},
        InstalledFile{"Icon256", "share/icons/hicolor/256x256/apps/" LOOMVANE_APP_ID ".png"},
        InstalledFile{"IconScalable", "share/icons/hicolor/scalable/apps/" LOOMVANE_APP_ID ".svg"},
        InstalledFile{"ManualPage", "share/man/man1/loomvane.1.gz"}),
    loomvane::test::rowName<InstalledFile>);

} // namespace
