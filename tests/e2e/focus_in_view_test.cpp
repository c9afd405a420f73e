// The window at a desktop dpi where its scaled content scrolls, used from the keyboard and the
// wheel: the focused button is wholly in view after opening and after every Tab, the wheel
// scrolls down and (with Shift, or sideways) across, and at the ends of both scroll bars both
// buttons show. Where the view stands is found by looking the picture up in one of the whole
// content, taken at the end in a window large enough for all of it.
#include "dpi_row.h"
#include "e2e_fixture.h"
#include "tests/support/row_name.h"
#include "window_pictures.h"

#include <QTest>
#include <cmath>
#include <iostream>

namespace e2e {
namespace {

using layout::describe;
using layout::scaled;

std::string describe(QPoint p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

// Where the area of the shot is found in the reference; nullopt when nowhere or twice.
std::optional<QPoint> locate(const QImage& shot, const QRect& area, const QImage& reference)
{
    std::optional<QPoint> found;
    for (int y = 0; y + area.height() <= reference.height(); ++y)
        for (int x = 0; x + area.width() <= reference.width(); ++x)
            if (samePixels(shot, area, reference, {x, y})) {
                if (found)
                    return std::nullopt;
                found = QPoint(x, y);
            }
    return found;
}

class FocusInViewTest : public LoomvaneDesktop, public ::testing::WithParamInterface<DpiRow>
{
protected:
    // The picture after something that should change it; a failure, and the picture as it is,
    // when it does not.
    std::optional<QImage> changedPicture(const XWindow& window, const std::optional<QImage>& last,
                                         const char* after)
    {
        if (std::optional<QImage> changed = nextPicture(window, last))
            return changed;
        ADD_FAILURE() << "nothing changed after " << after;
        return nextPicture(window, std::nullopt);
    }

    bool pointerTo(const XWindow& window, QPoint clientPoint)
    {
        return session_
            .tool(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--window"), window.id(),
                   QString::number(clientPoint.x()), QString::number(clientPoint.y())})
            .ok();
    }

    // Wheel clicks (X buttons 4 up, 5 down, 6 left, 7 right), with Shift held if asked.
    bool wheel(int button, int times, bool shift = false)
    {
        QStringList args;
        if (shift)
            args << QStringLiteral("keydown") << QStringLiteral("shift");
        args << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(times)
             << QStringLiteral("--delay") << QStringLiteral("20") << QString::number(button);
        if (shift)
            args << QStringLiteral("keyup") << QStringLiteral("shift");
        return session_.tool(QStringLiteral("xdotool"), args).ok();
    }
};

TEST_P(FocusInViewTest, FocusedButtonInViewWheelScrollsBothWaysBothButtonsShowAtTheEnds)
{
    const DpiRow& row = GetParam();
    const QString error = session_.setDesktopDpi(row.dpi);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QRect start = scaled(layout::startButton, row.textHeight);
    const QRect stop = scaled(layout::stopButton, row.textHeight);
    // Off the window, so no control is drawn as hovered.
    ASSERT_TRUE(session_
                    .tool(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")})
                    .ok());

    ProgramRun* program = launch();
    ASSERT_NE(program, nullptr);
    const auto window = waitForWindow(*program, scaled(layout::chart, row.textHeight));
    ASSERT_TRUE(window);
    const std::optional<WindowGeometry> geometry = window->settledGeometry(layout::outer);
    ASSERT_TRUE(geometry);
    ASSERT_TRUE(window->waitUntilActive(std::chrono::seconds(10)));
    const QSize client = geometry->client.size();

    struct Seen
    {
        std::string what;
        QImage picture;
        bool stopFocused;
        bool framed = true;
        bool focusMoved = true; // else the wheel moved the view, and the focus may be out of it
    };
    std::vector<Seen> seen;
    std::optional<QImage> last = nextPicture(*window, std::nullopt);
    ASSERT_TRUE(last) << "the window did not hold still after opening";
    seen.push_back({"after opening", *last, false, false});
    const struct
    {
        const char* keys;
        bool stopFocused;
    } tabs[] = {{"Tab", true}, {"Tab", false}, {"shift+Tab", true}};
    for (const auto& tab : tabs) {
        ASSERT_TRUE(window->typeKey(QString::fromLatin1(tab.keys)));
        last = changedPicture(*window, last, tab.keys);
        ASSERT_TRUE(last);
        seen.push_back({std::string("after ") + tab.keys, *last, tab.stopFocused});
    }

    // The wheel over the chart; the focus stays on Stop.
    ASSERT_TRUE(pointerTo(*window, {client.width() / 3, client.height() / 3}));
    const struct
    {
        const char* what;
        int button;
        int times;
        bool shift;
    } wheels[] = {{"Shift+wheel up", 4, 2, true},
                  {"wheel up", 4, 2, false},
                  {"wheel right", 7, 1, false},
                  {"wheel down to the end", 5, 40, false},
                  {"Shift+wheel down to the end", 5, 40, true}};
    for (const auto& turn : wheels) {
        ASSERT_TRUE(wheel(turn.button, turn.times, turn.shift));
        last = changedPicture(*window, last, turn.what);
        ASSERT_TRUE(last);
        seen.push_back({turn.what, *last, true, true, false});
    }

    // The whole content, with each button focused in turn.
    ASSERT_TRUE(session_
                    .tool(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")})
                    .ok());
    const QSize roomy(stop.right() + 40, stop.bottom() + 40);
    ASSERT_TRUE(window->resize(roomy));
    std::optional<QImage> stopFocused;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            stopFocused = nextPicture(*window, last);
            return stopFocused && stopFocused->size() == roomy;
        },
        10000))
        << "the window was not resized to " << roomy.width() << "x" << roomy.height();
    ASSERT_TRUE(window->typeKey(QStringLiteral("shift+Tab")));
    const std::optional<QImage> startFocused = nextPicture(*window, stopFocused);
    ASSERT_TRUE(startFocused);

    // The view's upper part: clear of the scroll bars and of the buttons, which are drawn
    // framed or not by how the focus came to them.
    const QRect probe(0, 0, client.width() - 40, client.height() * 3 / 5);
    std::vector<QPoint> views;
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.what);
        const std::optional<QPoint> view = locate(s.picture, probe, *startFocused);
        ASSERT_TRUE(view) << "the picture is not a part of the whole content";
        views.push_back(*view);
        if (!s.focusMoved)
            continue;
        const QRect focused = (s.stopFocused ? stop : start).translated(-*view);
        // Focused by the window opening, a button is drawn without the focus frame.
        const QImage& reference = s.framed == s.stopFocused ? *stopFocused : *startFocused;
        EXPECT_TRUE(samePixels(s.picture, focused, reference, focused.topLeft() + *view))
            << (s.stopFocused ? "Stop" : "Start") << " is not wholly in view at "
            << describe(focused);
        std::cout << "at " << row.dpi << " dpi, " << s.what << ": view " << describe(*view)
                  << ", focused " << (s.stopFocused ? "Button2 " : "Button1 ") << describe(focused)
                  << std::endl;
    }
    ASSERT_EQ(views.size(), 9u);
    // After Shift+Tab (3) the wheel turns (4 to 8).
    EXPECT_LT(views[4].x(), views[3].x()) << "Shift+wheel up moves left";
    EXPECT_EQ(views[4].y(), views[3].y()) << "Shift+wheel up moves left only";
    EXPECT_LT(views[5].y(), views[4].y()) << "wheel up moves up";
    EXPECT_EQ(views[5].x(), views[4].x()) << "wheel up moves up only";
    EXPECT_GT(views[6].x(), views[5].x()) << "the wheel to the right moves right";
    EXPECT_EQ(views[6].y(), views[5].y()) << "the wheel to the right moves right only";
    EXPECT_GT(views[7].y(), views[6].y()) << "wheel down moves down";
    const QImage& end = seen[8].picture;
    for (const QRect& button : {start, stop}) {
        const QRect there = button.translated(-views[8]);
        EXPECT_TRUE(samePixels(end, there, *stopFocused, button.topLeft()))
            << "at the ends of both scroll bars, a button is not wholly in view at "
            << describe(there);
    }
    RecordProperty("ViewAfterOpening", describe(views[0]));
    RecordProperty("ViewAfterTab", describe(views[1]));
}

INSTANTIATE_TEST_SUITE_P(Desktops, FocusInViewTest,
                         ::testing::Values(DpiRow{"Dpi120", 120, 16}, DpiRow{"Dpi144", 144, 20},
                                           DpiRow{"Dpi192", 192, 25}),
                         loomvane::test::rowName<DpiRow>);

} // namespace
} // namespace e2e
