// The screenshot reading the other tests rely on, on pictures drawn here.
#include "bar_reading.h"
#include "tests/support/row_name.h"

#include <functional>
#include <gtest/gtest.h>

namespace e2e {
namespace {

// The rectangle must lie within the image, as setPixel does not accept places outside it. One of
// zero height draws nothing.
void fill(QImage& image, const QRect& rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixel(x, y, colour);
}

// A bar as charts draw it: red fill, thin black outline, rising from a baseline at y = 90.
void bar(QImage& image, int left, int width, int height)
{
    // The outline takes the rows from 90 - height to 90, and the red lies one pixel inside it. A
    // height of 50 gives black from row 40 to 90 and red from 41 to 89, so readBars sees 49: one
    // less than the height passed in.
    fill(image, QRect(left, 90 - height, width, height + 1), qRgb(0, 0, 0));
    fill(image, QRect(left + 1, 91 - height, width - 2, height - 1), qRgb(255, 0, 0));
}

struct ReadingCase
{
    const char* name;
    std::function<void(QImage&)> draw;
    std::vector<int> heights; // of the red fill, left to right
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ReadingCase& row, std::ostream* out)
{
    *out << row.name;
}

class BarReadingTest : public ::testing::TestWithParam<ReadingCase>
{
};

TEST_P(BarReadingTest, SeesEachBarWithItsHeight)
{
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    GetParam().draw(image);
    // The area spans columns 10 to 109 and rows 5 to 94, which leaves a margin on every side for
    // red that must not count.
    EXPECT_EQ(barHeights(readBars(image, QRect(10, 5, 100, 90))), GetParam().heights);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BarReadingTest,
    ::testing::Values(ReadingCase{"EmptyChart", [](QImage&) {}, {}},
                      ReadingCase{"BarsApartByTheirOutlines",
                                  [](QImage& i) {
                                      // The red of the first two bars ends at column 28 and starts
                                      // again at 32. The three columns between are one more than a
                                      // stray gap may have, so the bars stay apart.
                                      bar(i, 20, 10, 50);
                                      bar(i, 31, 10, 20);
                                      bar(i, 50, 10, 80);
                                  },
                                  {49, 19, 79}},
                      ReadingCase{"StrayRedColumnBesideABarIsPartOfIt",
                                  [](QImage& i) {
                                      // The stray column is at 19 and the bar's red starts at 22,
                                      // so two columns lie between and they join. The stray starts
                                      // at row 40, one above the bar's red, which makes the joined
                                      // height 50 and not 49.
                                      fill(i, QRect(19, 40, 1, 50), qRgb(255, 0, 0));
                                      bar(i, 21, 10, 50);
                                      bar(i, 40, 10, 30);
                                  },
                                  {50, 29}},
                      ReadingCase{"BarTooLowForAnyFillIsNotSeen",
                                  [](QImage& i) {
                                      // At height 1 the red fill has no rows, so only the black
                                      // outline is drawn.
                                      bar(i, 20, 10, 1);
                                      bar(i, 40, 10, 30);
                                  },
                                  {29}},
                      ReadingCase{"OrangeAndPinkAreNotBarRed",
                                  [](QImage& i) {
                                      // Both colours have enough red to pass; it is their green,
                                      // 165 and 150, that exceeds the limit of 90.
                                      fill(i, QRect(20, 40, 10, 50), qRgb(255, 165, 0));
                                      fill(i, QRect(40, 40, 10, 50), qRgb(255, 150, 150));
                                  },
                                  {}},
                      ReadingCase{"RedOutsideTheAreaIsIgnored",
                                  [](QImage& i) {
                                      fill(i, QRect(0, 10, 8, 80), qRgb(255, 0, 0));
                                      bar(i, 60, 10, 40);
                                      // This lies straight below the bar, from row 96 on. If it
                                      // were read, it would stretch the bar's box down and change
                                      // its height from 39.
                                      fill(i, QRect(60, 96, 10, 4), qRgb(255, 0, 0));
                                  },
                                  {39}}),
    loomvane::test::rowName<ReadingCase>);

TEST(IsDrawnTest, TellsABlankAreaFromADrawnOne)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    EXPECT_FALSE(isDrawn(image, QRect(0, 0, 40, 40)));
    // One step of red in the very last pixel is the hardest case: it shows that the comparison is
    // exact and that the last row and column are read.
    image.setPixel(39, 39, qRgb(1, 0, 0));
    EXPECT_TRUE(isDrawn(image, QRect(0, 0, 40, 40)));
    EXPECT_FALSE(isDrawn(image, QRect(0, 0, 39, 39)));
}

} // namespace
} // namespace e2e
