// At a Wayland output scale of 1.5 the chart is drawn at 1.5 on whole device pixels: Qt takes
// the compositor's fractional scale (wp_fractional_scale_v1) and hands it a buffer of that many
// pixels, instead of drawing at 2 for the compositor to shrink, which blurs every line. Checked
// on a headless sway from a screenshot: each bar's outline is two whole pixels of one colour on
// every side, with no blended pixel between it and the fill.
#include "bar_reading.h"
#include "child_process.h"
#include "program_run.h"
#include "wayland_session.h"

#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace e2e {
namespace {

// One output at scale 1.5. Floating, so the window keeps the size it asks for, with no border,
// at a place a whole number of device pixels from the corner (100 * 1.5): at an odd logical
// place the compositor would resample the picture half a pixel down. The output is a whole
// number of logical pixels each way (1280 x 720) for the same reason.
constexpr char swayConfig[] = "output * mode 1920x1080 scale 1.5\n"
                              "xwayland disable\n"
                              "for_window [app_id=\".*\"] floating enable, border none, "
                              "move position 100 100\n";

// How many pixels from (x, y) on, stepping by dx, dy, are of the colour.
int run(const QImage& image, int x, int y, int dx, int dy, QRgb colour)
{
    int n = 0;
    for (; image.valid(x, y) && image.pixel(x, y) == colour; x += dx, y += dy)
        ++n;
    return n;
}

TEST(FractionalScale, ChartIsDrawnAtOneAndAHalfOnWholeDevicePixels)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    GTEST_SKIP() << "Qt " << QT_VERSION_STR << " has no fractional-scale support: it draws at 2 "
                 << "and the compositor shrinks the picture (Qt 6.5 and later)";
#endif
    if (!WaylandSession::compositorInstalled(WaylandSession::Compositor::Sway))
        GTEST_SKIP() << "sway cannot run here";
    for (const char* tool : {"grim", "wtype"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    WaylandSession session(WaylandSession::Compositor::Sway, swayConfig);
    const QString error = session.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ProgramRun program(session.clientEnvironment(), session.scratchPath(QStringLiteral("program")));
    program.setVariable(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    ASSERT_EQ(program.start().toStdString(), "");

    // Qt's fractional path: the compositor's scale heard (120ths) and the surface's size set in
    // logical pixels over a buffer of device pixels.
    const auto protocolHas = [&](const char* text) {
        return program.standardError().contains(text);
    };
    ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return !program.running() ||
                               (protocolHas("preferred_scale(180)") && protocolHas("wp_viewport") &&
                                protocolHas(".set_destination("));
                    },
                    30000) &&
                program.running())
        << "no fractional scale of 1.5 taken up:\n"
        << program.standardError().right(4000).toStdString() << session.log().toStdString();

    // Start has the focus: a key press starts the feed, and a bar comes a second later. The
    // seat has a keyboard only while wtype's virtual one lives, so it waits (-s) for the window
    // to take the keyboard before it presses. A press that still came too early is made again;
    // pressing Start once bars show would clear them.
    const QString shot = session.scratchPath(QStringLiteral("shot.png"));
    std::vector<SeenBar> bars;
    QImage image;
    const auto screenshot = [&] {
        if (!runTool(QStringLiteral("grim"), {shot}, session.clientEnvironment()).ok())
            return false;
        image = QImage(shot).convertToFormat(QImage::Format_RGB32);
        bars = readBars(image, image.rect());
        return true;
    };
    bool started = false;
    ToolResult typed;
    for (int press = 0; press < 5 && !started; ++press) {
        typed = runTool(QStringLiteral("wtype"),
                        {QStringLiteral("-s"), QStringLiteral("1500"), QStringLiteral("-k"),
                         QStringLiteral("space")},
                        session.clientEnvironment());
        started = QTest::qWaitFor([&] { return screenshot() && !bars.empty(); }, 4000);
    }
    ASSERT_TRUE(started) << "no bar after pressing Start (wtype: exit " << typed.exitCode << ", "
                         << typed.err.toStdString() << ")\n"
                         << session.log().toStdString();
    const bool drawn = QTest::qWaitFor([&] { return screenshot() && bars.size() >= 3; }, 20000);
    ASSERT_TRUE(drawn) << "fewer than three bars on the screenshot, " << bars.size() << "\n"
                       << session.log().toStdString();

    // Each bar: fill of one colour, then an outline of exactly two pixels (a line at 1.5) of
    // one colour on all four sides, ending cleanly. Shrinking a picture drawn at 2 gives
    // outlines of one or two pixels and blended colours at the edges.
    const int line = 2;
    QList<int> widths;
    for (const SeenBar& bar : bars) {
        if (bar.height() < 4 * line + 2)
            continue;
        const int cx = (bar.left + bar.right) / 2;
        const int cy = (bar.top + bar.bottom) / 2;
        const QRgb fill = image.pixel(cx, cy);
        const int leftInside = cx - run(image, cx, cy, -1, 0, fill) + 1;
        const int rightInside = cx + run(image, cx, cy, 1, 0, fill) - 1;
        const int topInside = cy - run(image, cx, cy, 0, -1, fill) + 1;
        const int bottomInside = cy + run(image, cx, cy, 0, 1, fill) - 1;
        const QRgb outline = image.pixel(leftInside - 1, cy);
        EXPECT_EQ(run(image, leftInside - 1, cy, -1, 0, outline), line) << "left, bar at " << cx;
        EXPECT_EQ(run(image, rightInside + 1, cy, 1, 0, outline), line) << "right, bar at " << cx;
        EXPECT_EQ(run(image, cx, topInside - 1, 0, -1, outline), line) << "top, bar at " << cx;
        EXPECT_EQ(run(image, cx, bottomInside + 1, 0, 1, outline), line) << "bottom, bar at " << cx;
        EXPECT_EQ(qGray(outline), 0)
            << "the outline is black, not blended: " << std::hex << outline;
        widths.append(rightInside - leftInside + 1 + 2 * line);
    }
    ASSERT_GE(widths.size(), 2) << "too few bars tall enough to read";
    const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
    EXPECT_LE(*widest - *narrowest, 1);
    std::cout << "[ scale    ] " << bars.size() << " bars at 1.5, outlines " << line
              << " px, widths " << *narrowest << " to " << *widest << " px" << std::endl;
}

} // namespace
} // namespace e2e
