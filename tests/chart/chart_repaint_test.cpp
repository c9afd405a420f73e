#include "chart_pictures.h"
#include "tests/support/row_name.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <qpa/qplatformbackingstore.h>

using namespace loomvane;
using namespace loomvane::chart;
using namespace loomvane::chart::testing;

namespace {

const QSize ChartSize(497, 273);

// What the window's backing store holds, that is what the screen was sent, in device pixels
// (a grab of the window would take a logical size of them).
QImage shown(TChart& chart)
{
    QImage image = chart.backingStore()->handle()->toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(chart.devicePixelRatioF());
    return image;
}

// One tick of a feed: the series as the feed changes it, bar by bar.
struct Feed
{
    const char* name;
    std::function<void(TBarSeries&, int x)> tick;
    // The bars before the first tick; the feed's when not given.
    std::function<void(TBarSeries&)> fill = [](TBarSeries& s) { fillLikeTheFeed(s, 5); };
};

void PrintTo(const Feed& feed, std::ostream* out)
{
    *out << feed.name;
}

class ShownChart : public ::testing::TestWithParam<Feed>
{
};

// A chart repaints only what a change touched: after every tick, what it has shown is the
// picture drawn afresh, whether the axis stayed (a part repainted) or moved (all of it).
TEST_P(ShownChart, ShowsTheFreshPictureAfterEveryTick)
{
    TChart chart;
    chart.resize(ChartSize);
    auto* series = new TBarSeries(&chart);
    GetParam().fill(*series);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return differingPixels(shown(chart), freshPicture(chart, chart.devicePixelRatioF())) == 0;
    }));
    for (int x = 20; x < 60; ++x) {
        GetParam().tick(*series, x);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return differingPixels(shown(chart), freshPicture(chart, chart.devicePixelRatioF())) ==
                   0;
        })) << "tick "
            << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, ShownChart,
    ::testing::Values(Feed{"new_bars_in_the_same_y_range",
                           [](TBarSeries& s, int x) {
                               // Every other bar as tall as the tallest keeps the axis where it is.
                               s.removeAt(0);
                               s.addXY(x, x % 2 ? (x * 37) % 900 : 999,
                                       QDateTime(QDate(2011, 3, 7), QTime(9, 5, 2))
                                           .addSecs(x)
                                           .toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
                           }},
                      Feed{"new_bars_as_the_feed_makes_them",
                           [](TBarSeries& s, int x) {
                               s.removeAt(0);
                               fillLikeTheFeed(s, quint32(x), 1, x);
                           }},
                      Feed{"labels_of_new_widths",
                           [](TBarSeries& s, int x) {
                               s.removeAt(0);
                               s.addXY(x, 500, QString(x % 2 ? 1 : 8, QLatin1Char('W')));
                           }},
                      // Bars leave from the right and the others spread out; short labels keep
                      // the plot where it is, so the labels that left are only in the old
                      // picture.
                      Feed{"bars_leaving",
                           [](TBarSeries& s, int) {
                               if (s.bars().size() > 1)
                                   s.removeAt(int(s.bars().size()) - 1);
                           },
                           [](TBarSeries& s) {
                               for (int x = 0; x < 20; ++x)
                                   s.addXY(x, 500, QString(QLatin1Char(char('a' + x))));
                           }}),
    test::rowName<Feed>);

} // namespace

namespace {

// The regions of the paints a widget got.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// A bar's slot: its place and the gap to its neighbours, as far as half the space between
// the bars.
QRect slotOf(const ChartGeometry& g, int index)
{
    const double space = g.barWidth / 0.7;
    const QRectF bar = g.bars[index].rect;
    return QRectF(bar.center().x() - space / 2, g.bounds.top(), space, g.bounds.height())
        .toAlignedRect();
}

// Where the screen holds the whole last picture, a change repaints and sends only what
// differs from it: a bar that changes height in place, not its neighbours; a change that
// shows nothing, nothing. The chart is large enough for that to pay at ratio 1 too.
TEST(ShownChartParts, RepaintsOnlyWhatDiffers)
{
    TChart chart;
    chart.resize(ChartSize * 2);
    auto* series = new TBarSeries(&chart);
    for (int x = 0; x < 20; ++x)
        series->addXY(x, x == 0 ? 999 : 500, QStringLiteral("a"));
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return differingPixels(shown(chart), freshPicture(chart, chart.devicePixelRatioF())) == 0;
    }));
    PaintRecorder recorder(chart);

    // The same bar again: nothing to paint. Then bar 7 grows.
    series->removeAt(12);
    series->addXY(12, 500, QStringLiteral("a"));
    series->removeAt(7);
    series->addXY(7, 800, QStringLiteral("a"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return recorder.paints > 0 &&
               differingPixels(shown(chart), freshPicture(chart, chart.devicePixelRatioF())) == 0;
    }));
    const ChartGeometry g = chart.currentGeometry();
    EXPECT_TRUE(slotOf(g, 7).contains(recorder.painted.boundingRect()))
        << "painted " << recorder.painted.boundingRect().x() << ","
        << recorder.painted.boundingRect().width() << " slot " << slotOf(g, 7).x() << ","
        << slotOf(g, 7).width();
    EXPECT_LT(recorder.painted.boundingRect().height(), g.plot.height() / 2);
}

} // namespace
