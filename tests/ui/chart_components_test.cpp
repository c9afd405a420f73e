#include "chart/model/t_bar_series.h"
#include "chart/model/t_chart_settings.h"
#include "chart/model/t_series_settings.h"
#include "chart/t_chart.h"
#include "framework/exceptions/exceptions.h"
#include "framework/layout/layout_reader.h"
#include "tests/support/main_window.h"
#include "tests/support/row_name.h"
#include "ui/chart_components.h"
#include "ui/unit1.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace loomvane;

namespace {

struct LayoutCase
{
    const char* name;
    const char* layout;
    const char* error; // empty when the layout is read
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

using ChartComponentsInTheWindow = loomvane::testing::MainWindow;

class ChartComponents : public ::testing::TestWithParam<LayoutCase>
{
protected:
    static void SetUpTestSuite() { registerChartComponents(); }
};

// The layout makes a chart's series by class name; a series outside a chart, or a second one,
// is an error naming its line, and nothing of the layout is left behind.
TEST_P(ChartComponents, AChartHoldsOneSeries)
{
    const LayoutCase& c = GetParam();
    TChart chart;
    QString error;
    try {
        loomvane::readLayout(chart, c.layout);
    } catch (const loomvane::Exception& e) {
        error = e.message();
    }
    EXPECT_EQ(error, QString::fromUtf8(c.error));
    EXPECT_EQ(chart.seriesList().size(), error.isEmpty() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ChartComponents,
    ::testing::Values(LayoutCase{"one_series",
                                 "object Chart1: TChart\n"
                                 "  object Series1: TBarSeries\n"
                                 "  end\n"
                                 "end\n",
                                 ""},
                      LayoutCase{"a_second_series",
                                 "object Chart1: TChart\n"
                                 "  object Series1: TBarSeries\n"
                                 "  end\n"
                                 "  object Series2: TBarSeries\n"
                                 "  end\n"
                                 "end\n",
                                 "line 4: Chart1 holds a TBarSeries already; a chart draws one"},
                      LayoutCase{"a_series_in_a_series",
                                 "object Chart1: TChart\n"
                                 "  object Series1: TBarSeries\n"
                                 "    object Series2: TBarSeries\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n",
                                 "line 3: a TBarSeries must be nested in a TChart"}),
    test::rowName<LayoutCase>);

// Registering the chart classes also gives every chart its interface for assistive technology.
TEST(ChartComponentsAccessibility, AChartIsSeenAsABarChart)
{
    registerChartComponents();
    TChart chart;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Chart);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Bar chart"));
    EXPECT_NE(face->tableInterface(), nullptr);
}

// What the main window's layout says of the chart's settings that change nothing drawn is
// kept, for a caller to read.
TEST_F(ChartComponentsInTheWindow, KeepTheDeclaredSettingsOfTheLayout)
{
    EXPECT_EQ(form->Chart1->title()->property("Text"), QVariant(QStringList{"TChart"}));
    EXPECT_EQ(form->Chart1->view3DOptions()->property("Orthogonal"), QVariant(false));
    EXPECT_EQ(form->Series1->marks()->callout()->brush()->property("Color"),
              QVariant(QStringLiteral("clBlack")));
    EXPECT_EQ(form->Series1->gradient()->property("Direction"),
              QVariant(QStringLiteral("gdTopBottom")));
}

} // namespace
