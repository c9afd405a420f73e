// The application title made from the executable's name, where the desktop reads it.
#include "e2e_fixture.h"

#include <QFile>

namespace e2e {
namespace {

using TitleTest = LoomvaneDesktop;

TEST_F(TitleTest, ACopyNamedMyappExeIsKnownToTheDesktopAsMyapp)
{
    // Upper case and an extension, so that both changes to the name show: MYAPP.EXE loses its
    // ending, and MYAPP comes out as Myapp in the checks below.
    const QString copy = session_.scratchPath(QStringLiteral("MYAPP.EXE"));
    ASSERT_TRUE(QFile::copy(programPath(), copy)) << "cannot copy " << programPath().toStdString();
    ProgramRun* program = launch(copy);
    ASSERT_NE(program, nullptr);
    const auto window = waitForWindow(*program);
    ASSERT_TRUE(window);

    EXPECT_EQ(window->title(), layout::caption) << "the caption bar keeps the window's caption";
    EXPECT_EQ(window->textProperty(QStringLiteral("_NET_WM_ICON_NAME")), QStringLiteral("Myapp"));
    const auto leader = window->clientLeader();
    ASSERT_TRUE(leader) << "the window names no client leader";
    // The leader has to be a window of its own. Were it the captioned one, the name checks below
    // would read the window whose title was just compared with the caption.
    ASSERT_NE(leader->id(), window->id());
    EXPECT_EQ(leader->textProperty(QStringLiteral("_NET_WM_NAME")), QStringLiteral("Myapp"));
    EXPECT_EQ(leader->textProperty(QStringLiteral("WM_NAME")), QStringLiteral("Myapp"));
}

} // namespace
} // namespace e2e
