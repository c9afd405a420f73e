#include "chart/label_thinning.h"
#include "tests/support/row_name.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace loomvane::chart;

namespace {

struct ThinCase
{
    const char* name;
    QList<LabelSpan> spans;
    QList<bool> drawn;
};

void PrintTo(const ThinCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThinLabels : public testing::TestWithParam<ThinCase>
{
};

TEST_P(ThinLabels, KeepsTheLabelsThatStayClear)
{
    EXPECT_EQ(thinLabels(GetParam().spans), GetParam().drawn);
}

// Labels 10 wide have a margin of 1 on each side; the leftmost has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThinLabels,
    testing::Values(
        ThinCase{"none", {}, {}}, ThinCase{"single", {{0, 10}}, {true}},
        ThinCase{"far_apart", {{0, 10}, {20, 30}}, {true, true}},
        ThinCase{"touching_the_leftmost_with_own_margin", {{0, 10}, {11, 21}}, {true, true}},
        ThinCase{"margin_reaches_into_the_leftmost", {{0, 10}, {10.5, 20.5}}, {true, false}},
        ThinCase{"overlapping", {{0, 10}, {5, 15}}, {true, false}},
        ThinCase{"later_drawn_label_keeps_its_margin",
                 {{0, 10}, {12, 22}, {23.5, 33.5}, {25, 35}},
                 {true, true, false, true}},
        ThinCase{
            "a_dropped_label_blocks_nothing", {{0, 10}, {5, 15}, {11, 21}}, {true, false, true}},
        ThinCase{"wide_label_has_a_wide_margin",
                 {{0, 10}, {15, 65}, {70, 80}, {71, 81}},
                 {true, true, false, true}},
        ThinCase{
            "zero_width_labels_at_distinct_places", {{0, 0}, {1, 1}, {2, 2}}, {true, true, true}},
        ThinCase{"leftmost_drawn_even_when_all_collide",
                 {{0, 100}, {1, 101}, {2, 102}},
                 {true, false, false}}),
    loomvane::test::rowName<ThinCase>);

struct RowCase
{
    const char* name;
    double pitch;    // distance between neighbouring label centres
    double minWidth; // widths are drawn from [minWidth, maxWidth]
    double maxWidth;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThinningProperties : public testing::TestWithParam<RowCase>
{
};

// For a row of labels: the leftmost is drawn, no two drawn labels overlap with their margins,
// and every dropped label would overlap the drawn label before it (so none that fits is lost).
TEST_P(ThinningProperties, HoldForARowOfLabels)
{
    const RowCase& c = GetParam();
    QRandomGenerator random(42);
    QList<LabelSpan> spans;
    for (int i = 0; i < 60; ++i) {
        const double width = c.minWidth + random.generateDouble() * (c.maxWidth - c.minWidth);
        const double centre = i * c.pitch;
        spans.append({centre - width / 2, centre + width / 2});
    }
    const QList<bool> drawn = thinLabels(spans);
    ASSERT_EQ(drawn.size(), spans.size());
    ASSERT_TRUE(drawn.front());

    // A tenth of the label's width, spelled out here so that a changed margin is caught.
    const auto margin = [&](qsizetype i) {
        return i == 0 ? 0.0 : 0.1 * (spans[i].right - spans[i].left);
    };
    qsizetype last = 0;
    for (qsizetype i = 1; i < spans.size(); ++i) {
        const bool clear = spans[i].left - margin(i) >= spans[last].right + margin(last);
        EXPECT_EQ(drawn[i], clear) << "label " << i << " after drawn label " << last;
        if (drawn[i])
            last = i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ThinningProperties,
                         testing::Values(RowCase{"narrow_labels_all_fit", 20, 5, 10},
                                         RowCase{"date_time_labels_over_20_bars", 19, 115, 120},
                                         RowCase{"wide_labels", 10, 200, 200},
                                         RowCase{"mixed_widths", 30, 5, 80}),
                         loomvane::test::rowName<RowCase>);

TEST(ThinningProperties, NarrowLabelsWithRoomAreAllDrawn)
{
    QList<LabelSpan> spans;
    for (int i = 0; i < 20; ++i)
        spans.append({i * 20.0 - 4, i * 20.0 + 4});
    EXPECT_EQ(thinLabels(spans), QList<bool>(20, true));
}

} // namespace
