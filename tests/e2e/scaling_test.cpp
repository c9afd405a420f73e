// The window at the desktop's dots per inch (Xft.dpi): the font and the controls scale by
// the text's new height over 13, the window keeps its place and outer size, and the content
// scrolls where it no longer fits.
#include "e2e_fixture.h"
#include "tests/support/row_name.h"

#include <QTest>
#include <cmath>
#include <iostream>

namespace e2e {
namespace {

struct DesktopDpi
{
    const char* name;
    int dpi;
    int fontPixels; // 11 * dpi / 96, rounded
    // The height of text in the scaled font (-11 * dpi / 96 pixels) in DejaVu Sans, the
    // desktop's sans-serif font here (fonts-dejavu-core).
    int textHeight;
    bool scrollBars;
};

void PrintTo(const DesktopDpi& row, std::ostream* out)
{
    *out << row.name;
}

using layout::describe;
using layout::scaled;

class ScalingTest : public LoomvaneDesktop, public ::testing::WithParamInterface<DesktopDpi>
{
};

TEST_P(ScalingTest, ControlsScaleTheWindowStaysAndTheContentScrolls)
{
    const DesktopDpi& row = GetParam();
    const QString error = session_.setDesktopDpi(row.dpi);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QRect chart = scaled(layout::chart, row.textHeight);
    const QRect start = scaled(layout::startButton, row.textHeight);
    const QRect stop = scaled(layout::stopButton, row.textHeight);

    ProgramRun* program = launch();
    ASSERT_NE(program, nullptr);
    const auto window = waitForWindow(*program, chart);
    ASSERT_TRUE(window);

    const std::optional<WindowGeometry> geometry = window->settledGeometry(layout::outer);
    ASSERT_TRUE(geometry);
    ASSERT_GT(geometry->frame.top(), 0) << "openbox put no frame around the window";
    EXPECT_EQ(describe(geometry->outer()), describe(layout::outer));

    // Scroll bars run along the client area's bottom and right edges; without them nothing is
    // drawn there.
    const QSize client = geometry->client.size();
    const auto shot = window->screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(isDrawn(*shot, QRect(0, client.height() - 3, client.width(), 3)), row.scrollBars)
        << "horizontal scroll bar";
    EXPECT_EQ(isDrawn(*shot, QRect(client.width() - 3, 0, 3, client.height())), row.scrollBars)
        << "vertical scroll bar";

    // Large enough for all of it, so every control can be seen where it is.
    const QSize roomy(stop.right() + 40, stop.bottom() + 40);
    ASSERT_TRUE(window->resize(roomy));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto now = window->geometry();
            return now && now->client.size() == roomy;
        },
        5000))
        << "the window manager did not resize the window to " << roomy.width() << "x"
        << roomy.height();
    std::optional<QImage> full;
    QRect startSeen;
    // The content is laid out anew and repainted after the resize; wait for that.
    [[maybe_unused]] const bool repainted = QTest::qWaitFor(
        [&] {
            full = window->screenshot();
            if (!full)
                return false;
            startSeen = drawnBounds(*full, start.adjusted(-2, -2, 2, 2), full->pixel(1, 1));
            return startSeen == start &&
                   !isDrawn(*full, QRect(0, roomy.height() - 3, roomy.width(), 3));
        },
        5000);
    ASSERT_TRUE(full);
    const QRgb background = full->pixel(1, 1);
    EXPECT_EQ(describe(startSeen), describe(start));
    EXPECT_EQ(describe(drawnBounds(*full, stop.adjusted(-2, -2, 2, 2), background)),
              describe(stop));
    EXPECT_EQ(describe(drawnBounds(*full, chart.adjusted(-2, -2, 2, 2), background)),
              describe(chart));

    const QRect labelArea(scaled(QRect(8, 296, 0, 0), row.textHeight).topLeft(),
                          QPoint(start.left() - 3, start.bottom()));
    // The credit line is drawn whole, not cut to a scaled box: its text is as wide as at 96 dpi
    // (149 pixels here) times the font's growth, give or take the rounding of each letter.
    const QRect ink = drawnBounds(*full, labelArea, background);
    const int inkWidth = static_cast<int>(std::lround(149.0 * row.fontPixels / 11));
    EXPECT_NEAR(ink.width(), inkWidth, 3) << "credit line drawn at " << describe(ink);
    EXPECT_LE(ink.top() - labelArea.top(), row.textHeight / 4)
        << "credit line drawn at " << describe(ink);
    std::cout << "at " << row.dpi << " dpi: window outer " << describe(geometry->outer())
              << ", client " << client.width() << "x" << client.height() << ", Button1 "
              << describe(startSeen) << ", credit line ink " << describe(ink) << ", scroll bars "
              << (row.scrollBars ? "yes" : "no") << std::endl;
    RecordProperty("Button1", describe(startSeen));
    RecordProperty("WindowOuter", describe(geometry->outer()));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScalingTest,
                         ::testing::Values(DesktopDpi{"Dpi72", 72, 8, 9, false},
                                           DesktopDpi{"Dpi96", 96, 11, 13, false},
                                           DesktopDpi{"Dpi120", 120, 14, 16, true},
                                           DesktopDpi{"Dpi144", 144, 17, 20, true},
                                           DesktopDpi{"Dpi192", 192, 22, 25, true}),
                         loomvane::test::rowName<DesktopDpi>);

} // namespace
} // namespace e2e
