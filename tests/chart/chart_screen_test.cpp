/*
 * Grabs one chart before and after its window changes screens and compares each grab with a
 * picture drawn from nothing at that screen's ratio. The first grab and its kept base must be
 * taken before the move, because the later ones are measured against them.
 */
#include "chart_pictures.h"
#include "kept_base.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

using namespace loomvane;

using namespace loomvane::chart;
using namespace loomvane::chart::testing;

namespace {

// The pixel comparison reads scan lines as 32-bit values, so the grab is brought to the format the
// fresh picture uses.
QImage grabbed(TChart& chart)
{
    return chart.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Moving the window to a screen of another pixel ratio draws the base anew, and the chart's
// picture there is the fresh one at that ratio (this program runs on two offscreen screens).
TEST(ChartOnAnotherScreen, DrawsItsBaseAnewAtThatScreensRatio)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "run with the two-screen offscreen configuration";
    const auto byRatio = [&](qreal ratio) {
        const auto it = std::find_if(screens.begin(), screens.end(),
                                     [&](QScreen* s) { return s->devicePixelRatio() == ratio; });
        // A missing ratio yields null, which the assertion below catches before either screen is
        // used.
        return it == screens.end() ? nullptr : *it;
    };
    QScreen* standard = byRatio(1);
    QScreen* doubled = byRatio(2);
    ASSERT_TRUE(standard && doubled);
    QWidget window;
    window.resize(520, 300);
    auto& chart = *new TChart(&window);
    chart.setGeometry(8, 8, 497, 273);
    auto* series = new TBarSeries(&chart);
    fillLikeTheFeed(*series, 5);
    window.setScreen(standard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(chart.devicePixelRatioF(), 1.0);
    const QImage before = grabbed(chart);
    EXPECT_EQ(differingPixels(before, freshPicture(chart, 1)), 0);
    const auto keptBefore = keptBase(chart, 1);

    window.windowHandle()->setScreen(doubled);
    // The chart may learn of its new ratio only once events are processed, so grabbing straight
    // after the move could still give the old size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.devicePixelRatioF() == 2.0; }));
    const QImage after = grabbed(chart);
    EXPECT_EQ(after.size(), before.size() * 2);
    EXPECT_EQ(differingPixels(after, freshPicture(chart, 2)), 0);
    EXPECT_NE(keptBase(chart, 2), keptBefore);
}

} // namespace
