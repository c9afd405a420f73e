// The window as the window system sees it: caption, place, frame, icon, first look.
#include "e2e_fixture.h"
#include "loomvane_window.h"

#include <QTest>
#include <algorithm>
#include <chrono>

namespace e2e {

using namespace std::chrono_literals;
namespace {

using WindowTest = LoomvaneDesktop;

TEST_F(WindowTest, AppearsCaptionedLoomvaneAtItsDesignedPlaceAndSize)
{
    const auto window = launchWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), layout::caption);
    // The geometry is waited for, not read once, because the window manager may still be placing
    // and framing the window after it has appeared.
    const std::optional<WindowGeometry> geometry = window->settledGeometry(layout::outer);
    ASSERT_TRUE(geometry);
    // Without a frame the outer rectangle would be the client one and prove nothing.
    ASSERT_GT(geometry->frame.top(), 0) << "openbox put no frame around the window";
    EXPECT_EQ(geometry->outer().topLeft(), layout::outer.topLeft());
    // Place and size are compared separately, so that a wrong size is reported with the client
    // size and the four frame widths that make it up.
    EXPECT_EQ(geometry->outer().size(), layout::outer.size())
        << "client " << geometry->client.width() << "x" << geometry->client.height()
        << ", frame left " << geometry->frame.left() << " top " << geometry->frame.top()
        << " right " << geometry->frame.right() << " bottom " << geometry->frame.bottom();
}

TEST_F(WindowTest, FrameOffersResizeMinimiseMaximiseAndClose)
{
    const auto window = launchWindow();
    ASSERT_TRUE(window);
    const QStringList actions = window->allowedActions();
    // Five names for four abilities: the window manager specification splits maximising into a
    // horizontal and a vertical action, and full maximising needs both.
    for (const char* action :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
          "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_CLOSE"})
        EXPECT_TRUE(actions.contains(QString::fromLatin1(action)))
            << action << " missing from " << actions.join(QStringLiteral(", ")).toStdString();
}

// The 32 px image from the start, the others once the window has painted.
TEST_F(WindowTest, CarriesAnIconAtEverySizeOfTheIconTheme)
{
    const auto window = launchWindow();
    ASSERT_TRUE(window);
    const QList<QSize> wanted{QSize(16, 16), QSize(24, 24),   QSize(32, 32),  QSize(48, 48),
                              QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    // Kept outside the wait, so that after a timeout the message can tell how many sizes the last
    // look found.
    QList<QSize> sizes;
    const bool all = QTest::qWaitFor(
        [&] {
            sizes = window->iconSizes();
            // Sizes beyond the wanted ones do no harm; only a missing one keeps the wait going.
            return std::all_of(wanted.begin(), wanted.end(),
                               [&](const QSize& size) { return sizes.contains(size); });
        },
        5000);
    EXPECT_TRUE(all) << sizes.size() << " icon sizes on the window";
}

TEST_F(WindowTest, ChartIsDrawnWithoutBarsBeforeStart)
{
    const auto window = launchWindow();
    ASSERT_TRUE(window);
    const auto shot = window->screenshot();
    ASSERT_TRUE(shot);
    // This check gives the next one its meaning: a blank area has no bars either, so without the
    // axes an undrawn chart would pass as an empty one.
    EXPECT_TRUE(isDrawn(*shot, layout::chart)) << "the chart area is blank: no axes drawn";
    EXPECT_TRUE(readBars(*shot, layout::chart).empty());
}

} // namespace
} // namespace e2e
