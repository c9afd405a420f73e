/*
 * Paints the chart at sizes and with bars far from ordinary use, then checks that it still draws
 * ordinary ones. A row of the table gives a size and a function that fills the series; the one
 * test applies both, paints into an image and through the window, then clears the series, restores
 * the size and runs the feed. It passes if painting returns, the series colour shows up again and
 * no message box follows.
 */
#include "tests/support/main_window.h"
#include "tests/support/row_name.h"

#include <QImage>
#include <QPainter>
#include <cfloat>
#include <functional>

using namespace loomvane;

namespace loomvane::faults {

using testing::MainWindow;
namespace {

struct Extreme
{
    const char* name;
    QSize size;                            // the chart's size while painted
    std::function<void(TBarSeries&)> fill; // the bars it holds
};

void addBars(TBarSeries& series, std::initializer_list<std::pair<double, double>> bars)
{
    for (const auto& [x, y] : bars)
        series.addXY(x, y, QStringLiteral("2011.03.07 09:05:02"));
}

// Y is x * 389 modulo 1000, so x = 3 gives 1167 % 1000 = 167: scattered, yet the same on each run.
// The label pads x to two digits, so x = 7 ends in "09:05:07".
void feedLike(TBarSeries& series)
{
    for (int x = 0; x < 20; ++x)
        series.addXY(x, (x * 389) % 1000,
                     QStringLiteral("2011.03.07 09:05:%1").arg(x, 2, 10, QLatin1Char('0')));
}

const QSize normal(497, 273);

void PrintTo(const Extreme& extreme, std::ostream* out)
{
    *out << extreme.name;
}

class PaintExtremes : public MainWindow, public ::testing::WithParamInterface<Extreme>
{
protected:
    // Paints the chart at its present size into an image no bigger than a screen, as a
    // partial repaint of a huge chart would.
    void paintInto()
    {
        // The upper bound keeps the largest widget from asking for an image of millions of pixels
        // a side; the lower one keeps a 0x0 chart from giving a null image, which cannot be
        // painted on. A 2000x1 chart gets 1024x1.
        const QSize shown = form->Chart1->size().boundedTo(QSize(1024, 768)).expandedTo({1, 1});
        QImage image(shown, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        form->Chart1->render(&image, QPoint(), QRegion(QRect(QPoint(), shown)));
    }

    bool showsRed() const
    {
        // One pixel of exactly the series colour is enough; blended edge pixels do not match.
        const QImage image = form->Chart1->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == form->Series1->seriesColor())
                    return true;
            }
        }
        return false;
    }
};

// Sizes and bars far outside what the feed makes are drawn somehow, never fatally; afterwards
// the chart draws the feed's bars as before.
TEST_P(PaintExtremes, PaintingReturnsAndTheChartRecovers)
{
    form->Chart1->resize(GetParam().size);
    GetParam().fill(*form->Series1);
    (void)form->Chart1->currentGeometry();
    paintInto();
    form->Chart1->repaint(); // through the window's own backing store
    QCoreApplication::processEvents();

    // The extreme bars must go before the feed runs, or the colour found below could be theirs.
    form->Series1->clear();
    form->Chart1->resize(normal);
    start();
    ticks(3);
    EXPECT_TRUE(showsRed()) << "the feed's bars are drawn again";
    EXPECT_TRUE(noBoxFollows());
}

// The distance from -huge to huge overflows a double to infinity, so a scale computed from it
// would be zero or not a number.
const double huge = DBL_MAX;
const double tiny = DBL_TRUE_MIN;

INSTANTIATE_TEST_SUITE_P(
    Cases, PaintExtremes,
    ::testing::Values(
        Extreme{"zero_size_empty", {0, 0}, [](TBarSeries&) {}},
        Extreme{"zero_size_full", {0, 0}, feedLike}, Extreme{"one_pixel", {1, 1}, feedLike},
        Extreme{"one_pixel_wide", {1, 2000}, feedLike},
        Extreme{"one_pixel_high", {2000, 1}, feedLike},
        Extreme{"largest_widget", {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}, feedLike},
        Extreme{"largest_widget_empty", {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}, [](TBarSeries&) {}},
        Extreme{"largest_values", normal,
                [](TBarSeries& s) {
                    addBars(s, {{0, huge}, {1, -huge}, {2, huge}});
                }},
        Extreme{"smallest_values", normal,
                [](TBarSeries& s) {
                    // The span is two of the smallest steps a double has; dividing a height in
                    // pixels by it overflows to infinity.
                    addBars(s, {{0, tiny}, {1, -tiny}, {2, 0}});
                }},
        Extreme{"values_of_every_magnitude", normal,
                [](TBarSeries& s) {
                    addBars(s, {{0, 1e-300}, {1, 1e300}, {2, -1e150}});
                }},
        Extreme{"x_across_the_whole_range", normal,
                [](TBarSeries& s) {
                    addBars(s, {{-huge, 1}, {0, 2}, {huge, 3}});
                }},
        Extreme{"x_far_out", normal,
                [](TBarSeries& s) {
                    // Doubles near 1e300 lie about 1.5e284 apart, so adding 1e285 gives a distinct
                    // X, where adding 1 would be lost.
                    addBars(s, {{1e300, 1}, {1e300 + 1e285, 2}});
                }},
        Extreme{"x_all_equal", normal,
                [](TBarSeries& s) {
                    // The X range has zero width, which a scale must not divide by.
                    addBars(s, {{5, 1}, {5, 2}, {5, 3}});
                }},
        Extreme{"x_closer_than_a_double_step", normal,
                [](TBarSeries& s) {
                    // These are neighbouring doubles: distinct, but with no value between them, so
                    // a computed midpoint rounds to one of the two.
                    addBars(s, {{1, 1}, {1 + DBL_EPSILON, 2}});
                }},
        Extreme{"many_bars", normal,
                [](TBarSeries& s) {
                    // On a chart 497 pixels wide, more than 40 bars share a pixel column.
                    for (int x = 0; x < 20000; ++x)
                        s.addXY(x, x % 1000, QString::number(x));
                }},
        Extreme{"a_very_long_label", normal,
                [](TBarSeries& s) { s.addXY(0, 1, QString(100000, u'8')); }},
        Extreme{"odd_labels", normal,
                [](TBarSeries& s) {
                    s.addXY(0, 1, QStringLiteral("line\nbreak\ttab"));
                    s.addXY(1, 2, QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u202e rtl"));
                    s.addXY(2, 3, QString(QChar(0xD800))); // a lone surrogate
                    s.addXY(3, 4, QString::fromUtf8("e\u0301\u0301\u0301 \xF0\x9F\x98\x80"));
                    s.addXY(4, 5, QString());
                }}),
    test::rowName<Extreme>);

} // namespace
} // namespace loomvane::faults
