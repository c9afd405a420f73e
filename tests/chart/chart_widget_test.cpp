/*
 * Exercises TChart as a widget: it must stay out of the way of focus and input, and its geometry
 * must follow the series attached to it. The geometry tests need no window, since they resize the
 * chart, add points and read currentGeometry directly.
 */
#include "chart/geometry/chart_geometry.h"
#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace loomvane;

namespace {

TEST(ChartWidget, NeverTakesTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Created without a parent: adding it to the layout makes the window its parent, and the
    // window deletes it.
    auto* chart = new TChart;
    auto* button = new QPushButton("Start");
    layout->addWidget(chart);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    // hasFocus is true only inside the active window, and activation is asynchronous, so the focus
    // checks must wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(chart->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(chart->hasFocus());
    EXPECT_TRUE(button->hasFocus());
}

TEST(ChartWidget, LeavesKeysAndClicksToOthers)
{
    // Qt events start out accepted, so finding them not accepted after delivery shows that the
    // chart ignored them and a parent could still receive them.
    TChart chart;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&chart, &key);
    EXPECT_FALSE(key.isAccepted());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &press);
    EXPECT_FALSE(press.isAccepted());
}

TEST(ChartWidget, LaysOutWhatItsSeriesHold)
{
    TChart chart;
    chart.resize(497, 273);
    EXPECT_EQ(chart.currentGeometry().xLabels.size(), 1) << "empty chart: the single 0";
    auto* series = new TBarSeries(&chart);
    series->addXY(3, 50, "only", TBarSeries::DefaultColor);
    const auto g = chart.currentGeometry();
    ASSERT_EQ(g.bars.size(), 1);
    // DefaultColor is a placeholder: the geometry already carries the series's own colour.
    EXPECT_EQ(g.bars[0].color, series->seriesColor());
    EXPECT_EQ(g.xLabels[0].text, "only");
    EXPECT_EQ(g.bounds.size(), QSizeF(497, 273));
}

// A chart draws one series: a second one joins (and takes its own colour) but is not drawn
// until the first goes.
TEST(ChartWidget, DrawsOnlyItsFirstSeries)
{
    TChart chart;
    chart.resize(497, 273);
    auto* first = new TBarSeries(&chart);
    auto* second = new TBarSeries(&chart);
    first->addXY(0, 10, "a", TBarSeries::DefaultColor);
    second->addXY(5, 20, "b", TBarSeries::DefaultColor);
    // The number comes back below as QColor(0, 0, 255), so its low byte is blue.
    first->addXY(2, 5, "c", 0x0000FF);
    auto g = chart.currentGeometry();
    ASSERT_EQ(g.bars.size(), 2);
    // The first series has x 0 and 2, and the range reaches one further on each side: -1 to 3. The
    // second series's point at x 5 with value 20 would have widened both ranges.
    EXPECT_EQ(g.xRange.min, -1);
    EXPECT_EQ(g.xRange.max, 3);
    EXPECT_EQ(g.yRange.max, 10);
    EXPECT_EQ(g.bars[0].color, first->seriesColor());
    EXPECT_EQ(g.bars[1].color, QColor(0, 0, 255));
    EXPECT_NE(second->seriesColor(), first->seriesColor());

    second->addXY(6, 30, "d", TBarSeries::DefaultColor);
    EXPECT_EQ(chart.currentGeometry().bars.size(), 2) << "the second series changes nothing";

    // Deleting the series is enough to detach it. The geometry held in g is a copy, so it is
    // fetched again, and now shows both points of the second series, including the one added while
    // it was not drawn.
    delete first;
    g = chart.currentGeometry();
    ASSERT_EQ(g.bars.size(), 2);
    EXPECT_EQ(g.xLabels[0].text, "b");
    EXPECT_EQ(g.bars[0].color, second->seriesColor());
}

} // namespace
