#include "chart/chart_accessible.h"
#include "chart/t_bar_series.h"
#include "chart/t_chart.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

class ChartAccessibility : public testing::Test
{
protected:
    QString text(QAccessible::Text kind)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
        return face ? face->text(kind) : QStringLiteral("<no interface>");
    }

    TChart chart;
    TBarSeries* series = new TBarSeries(&chart);
};

// The description is made when asked, so it is current after every change. (The change
// announcements need a platform accessibility bridge, which the offscreen platform lacks.)
TEST_F(ChartAccessibility, NamesItselfAndSummarisesTheBarsAsTheyChange)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Chart);
    EXPECT_EQ(text(QAccessible::Name), QStringLiteral("Bar chart"));
    EXPECT_EQ(text(QAccessible::Description), QStringLiteral("No bars."));

    series->addXY(0, 417, QStringLiteral("2011.03.07 09:05:02"), TBarSeries::DefaultColor);
    EXPECT_EQ(text(QAccessible::Description),
              QStringLiteral("1 bar; the latest is 417 at 2011.03.07 09:05:02."));
    series->addXY(1, 0, QStringLiteral("2011.03.07 09:05:03"), TBarSeries::DefaultColor);
    EXPECT_EQ(text(QAccessible::Description),
              QStringLiteral("2 bars; the latest is 0 at 2011.03.07 09:05:03."));
    series->removeAt(0);
    series->clear();
    EXPECT_EQ(text(QAccessible::Description), QStringLiteral("No bars."));
}

} // namespace
