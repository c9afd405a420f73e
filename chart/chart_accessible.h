#pragma once

#include <QAccessibleWidget>
#include <QString>

class TChart;

// What assistive technology hears of a chart: a fixed name and a summary of the bars shown.
class ChartAccessible : public QAccessibleWidget
{
public:
    explicit ChartAccessible(TChart* chart);
    QString text(QAccessible::Text kind) const override;
};

// "No bars." or "20 bars; the latest is 417 at 2011.03.07 09:05:02." (from the first series).
QString describeChart(const TChart& chart);

// Lets Qt's accessibility find ChartAccessible for every TChart; safe to call repeatedly.
void installChartAccessibility();
