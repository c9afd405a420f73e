/*
 * Feeds single layout settings through readLayout and checks that the chart or its series then
 * reports them. One parameterised test does this for a table of rows, each pairing a line of
 * layout text with a function that reads the value back. Plain tests cover what the table leans
 * on: the enum identifiers, the defaults the rows must differ from, and the refusal of malformed
 * print margins. That last test swaps Qt's process-wide message handler and collects warnings in a
 * list shared at file level.
 */
#include "chart/model/t_bar_series.h"
#include "chart/model/t_chart_settings.h"
#include "chart/model/t_series_settings.h"
#include "chart/t_chart.h"
#include "framework/exceptions/exceptions.h"
#include "framework/layout/layout_reader.h"
#include "tests/support/row_name.h"

#include <QMetaEnum>
#include <functional>
#include <gtest/gtest.h>

using namespace loomvane;

namespace {

// One row of the table. The reader and the expected value must hold the same type inside their
// QVariant, which is why the list orders are cast to int on both sides.
struct SettingCase
{
    const char* name;
    // Picks both the object block the line is wrapped in and the object handed to readLayout, so
    // the two cannot disagree.
    bool onSeries;
    const char* line; // one setting as the layout writes it
    // Takes both objects so that one signature serves chart and series rows; a reader ignores the
    // one it does not need.
    std::function<QVariant(const TChart&, const TBarSeries&)> read;
    QVariant expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of its bytes.
void PrintTo(const SettingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutSetting : public testing::TestWithParam<SettingCase>
{
};

// The layout reader itself gives the setting, by its path from the chart or the series; the
// chart's own accessors read it back, or, for a setting declared only, the property the reader
// keeps it in.
TEST_P(LayoutSetting, CanBeSetAndReadBackByItsPath)
{
    const SettingCase& c = GetParam();
    TChart chart;
    auto* series = new TBarSeries(&chart);
    // The line becomes the body of a small object block. For legend_visible the text is "object
    // Chart1: TChart", then "  Legend.Visible = True", then "end", each on its own line.
    const QByteArray layout =
        c.onSeries ? "object Series1: TBarSeries\n  " + QByteArray(c.line) + "\nend\n"
                   : "object Chart1: TChart\n  " + QByteArray(c.line) + "\nend\n";
    try {
        if (c.onSeries)
            loomvane::readLayout(*series, layout);
        else
            loomvane::readLayout(chart, layout);
    } catch (const loomvane::Exception& e) {
        // FAIL returns from the test, so the reader below never runs on an object whose layout was
        // refused.
        FAIL() << c.line << ": " << e.message().toStdString();
    }
    EXPECT_EQ(c.read(chart, *series), c.expected) << c.line;
}

// The settings of the main window's layout, with values other than the defaults where the
// layout's own value would not show that anything was written.
INSTANTIATE_TEST_SUITE_P(
    Paths, LayoutSetting,
    testing::Values(
        SettingCase{
            "legend_visible", false, "Legend.Visible = True",
            [](const TChart& c, const TBarSeries&) { return QVariant(c.legend()->isVisible()); },
            true},
        SettingCase{"title_text", false, "Title.Text = ('TChart' 'two')",
                    [](const TChart& c, const TBarSeries&) { return c.title()->property("Text"); },
                    QStringList{"TChart", "two"}},
        SettingCase{
            "title_visible", false, "Title.Visible = True",
            [](const TChart& c, const TBarSeries&) { return QVariant(c.title()->isVisible()); },
            true},
        SettingCase{"view_3d", false, "View3D = True",
                    [](const TChart& c, const TBarSeries&) { return QVariant(c.isView3D()); },
                    true},
        SettingCase{"view_3d_orthogonal", false, "View3DOptions.Orthogonal = False",
                    [](const TChart& c, const TBarSeries&) {
                        // property() gives an invalid QVariant for a name the object does not
                        // have, so a setting kept nowhere does not pass as False.
                        return c.view3DOptions()->property("Orthogonal");
                    },
                    false},
        SettingCase{"print_margins", false, "PrintMargins = (15 22 15 22)",
                    [](const TChart& c, const TBarSeries&) {
                        // QList<int> does not convert to QVariant by itself, hence fromValue here
                        // and for the expected list.
                        return QVariant::fromValue(c.printMargins());
                    },
                    QVariant::fromValue(QList<int>{15, 22, 15, 22})},
        SettingCase{
            "marks_visible", true, "Marks.Visible = True",
            [](const TChart&, const TBarSeries& s) { return QVariant(s.marks()->isVisible()); },
            true},
        SettingCase{"marks_callout_brush_color", true, "Marks.Callout.Brush.Color = clAqua",
                    [](const TChart&, const TBarSeries& s) {
                        // The colour is compared as the identifier written in the layout, not as a
                        // QColor.
                        return s.marks()->callout()->brush()->property("Color");
                    },
                    QString("clAqua")},
        SettingCase{
            "gradient_direction", true, "Gradient.Direction = gdLeftRight",
            [](const TChart&, const TBarSeries& s) { return s.gradient()->property("Direction"); },
            QString("gdLeftRight")},
        SettingCase{
            "x_values_name", true, "XValues.Name = 'X'",
            [](const TChart&, const TBarSeries& s) { return QVariant(s.xValues()->name()); },
            QString("X")},
        SettingCase{
            "x_values_order", true, "XValues.Order = loDescending",
            [](const TChart&, const TBarSeries& s) { return QVariant(int(s.xValues()->order())); },
            int(TChartValueList::loDescending)},
        SettingCase{
            "y_values_name", true, "YValues.Name = 'Bar'",
            [](const TChart&, const TBarSeries& s) { return QVariant(s.yValues()->name()); },
            QString("Bar")},
        SettingCase{
            "y_values_order", true, "YValues.Order = loAscending",
            [](const TChart&, const TBarSeries& s) { return QVariant(int(s.yValues()->order())); },
            int(TChartValueList::loAscending)}),
    test::rowName<SettingCase>);

TEST(LayoutSettings, EnumIdentifiersAreKnownByName)
{
    // Looks the identifiers up by text, as they stand in a line such as "XValues.Order =
    // loDescending". keyToValue returns -1 for a name it does not know.
    const QMetaEnum order = QMetaEnum::fromType<TChartValueList::TChartListOrder>();
    EXPECT_EQ(order.keyToValue("loNone"), TChartValueList::loNone);
    EXPECT_EQ(order.keyToValue("loAscending"), TChartValueList::loAscending);
    EXPECT_EQ(order.keyToValue("loDescending"), TChartValueList::loDescending);
}

// The table depends on these values. Its rows set the four visibility and 3D flags to True,
// XValues to loDescending and YValues to loAscending, so a line that was read but not applied
// would fail there. Changing a default to match its row would leave that row proving nothing.
TEST(LayoutSettings, DefaultsMatchWhatIsDrawn)
{
    TChart chart;
    // Declared after the chart, so it is destroyed first, while the chart it was given still
    // exists.
    TBarSeries series(&chart);
    EXPECT_FALSE(chart.legend()->isVisible());
    EXPECT_FALSE(chart.title()->isVisible());
    EXPECT_FALSE(chart.isView3D());
    EXPECT_FALSE(series.marks()->isVisible());
    EXPECT_EQ(series.xValues()->order(), TChartValueList::loAscending);
    EXPECT_EQ(series.yValues()->order(), TChartValueList::loNone);
}

// At file level because a Qt message handler is a plain function pointer: the lambda that fills
// this list cannot capture anything.
QStringList g_warnings;

TEST(LayoutSettings, PrintMarginsTakeFourMarginsOrNone)
{
    // The list outlives the test, so a repeated run in the same process would otherwise start with
    // old warnings.
    g_warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                g_warnings.append(text);
        });
    TChart chart;
    // A valid list goes in first, so that a refused one can be seen to leave the earlier margins
    // in place.
    chart.setPrintMargins({15, 22, 15, 22});
    // Too few, none, too many, and the right number with a negative margin.
    for (const QList<int>& bad :
         {QList<int>{1, 2, 3}, QList<int>{}, QList<int>{1, 2, 3, 4, 5}, QList<int>{1, -2, 3, 4}}) {
        chart.setPrintMargins(bad);
        EXPECT_EQ(chart.printMargins(), (QList<int>{15, 22, 15, 22}));
    }
    // Restored before the final checks. The loop uses EXPECT, not ASSERT, so a failed check cannot
    // leave the test early with the handler still installed.
    qInstallMessageHandler(previous);
    // One warning for each of the four bad lists, and none for the valid one.
    EXPECT_EQ(g_warnings.size(), 4);
    // value(0) yields an empty string when the list is empty, where indexing would be out of
    // range.
    EXPECT_TRUE(g_warnings.value(0).contains("PrintMargins")) << qPrintable(g_warnings.value(0));
}

} // namespace
