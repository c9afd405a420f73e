// The window resized as a person drags its edge keeps still: the content stays where it was,
// only scroll bars come and go, even where the focused button ends up partly out of view (at
// 540x320 the buttons' bottom edge, 321, is a pixel below the view). At the dpi where the
// scaled content scrolls from the start, the view stays where opening put it.
#include "dpi_row.h"
#include "e2e_fixture.h"
#include "tests/support/row_name.h"
#include "window_pictures.h"

#include <iostream>

namespace e2e {
namespace {

class ResizeStillTest : public LoomvaneDesktop, public ::testing::WithParamInterface<DpiRow>
{
};

TEST_P(ResizeStillTest, ResizingLeavesTheContentWhereItWas)
{
    const DpiRow& row = GetParam();
    const QString error = session_.setDesktopDpi(row.dpi);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Off the window, so no control is drawn as hovered.
    ASSERT_TRUE(session_
                    .tool(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")})
                    .ok());
    ProgramRun* program = launch();
    ASSERT_NE(program, nullptr);
    const auto window = waitForWindow(*program, layout::scaled(layout::chart, row.textHeight));
    ASSERT_TRUE(window);
    const std::optional<WindowGeometry> geometry = window->settledGeometry(layout::outer);
    ASSERT_TRUE(geometry);
    ASSERT_TRUE(window->waitUntilActive(std::chrono::seconds(10)));
    const std::optional<QImage> opened = nextPicture(*window, std::nullopt);
    ASSERT_TRUE(opened) << "the window did not hold still after opening";

    std::optional<QImage> last = opened;
    for (const QSize size : {QSize(540, 320), QSize(420, 260), QSize(540, 320)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        ASSERT_TRUE(window->resize(size));
        std::optional<QImage> resized;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                resized = nextPicture(*window, last);
                return resized && resized->size() == size;
            },
            10000))
            << "the window was not resized";
        // Clear of the scroll bars, which come and go at the right and bottom edges.
        const QSize common = opened->size().boundedTo(size) - QSize(40, 40);
        const QRect probe(QPoint(0, 0), common);
        const bool still = samePixels(*resized, probe, *opened, QPoint(0, 0));
        std::cout << "at " << row.dpi << " dpi, opened at " << opened->width() << "x"
                  << opened->height() << ", resized to " << size.width() << "x" << size.height()
                  << ": the top-left " << common.width() << "x" << common.height()
                  << (still ? " is unchanged" : " moved") << std::endl;
        EXPECT_TRUE(still) << "the content moved";
        last = resized;
    }
    RecordProperty("OpenedClient",
                   std::to_string(opened->width()) + "x" + std::to_string(opened->height()));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ResizeStillTest,
                         ::testing::Values(DpiRow{"Dpi96", 96, 13}, DpiRow{"Dpi120", 120, 16},
                                           DpiRow{"Dpi144", 144, 20}, DpiRow{"Dpi192", 192, 25}),
                         loomvane::test::rowName<DpiRow>);

} // namespace
} // namespace e2e
