#include "chart_accessible.h"

#include "t_bar_series.h"
#include "t_chart.h"

namespace {

QAccessibleInterface* chartFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TChart") && object && object->isWidgetType())
        return new ChartAccessible(static_cast<TChart*>(object));
    return nullptr;
}

} // namespace

ChartAccessible::ChartAccessible(TChart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

QString ChartAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return QStringLiteral("Bar chart");
    case QAccessible::Description:
        return describeChart(*static_cast<const TChart*>(widget()));
    default:
        return QAccessibleWidget::text(kind);
    }
}

QString describeChart(const TChart& chart)
{
    const QList<TBarSeries*> series = chart.seriesList();
    if (series.isEmpty() || series.front()->count() == 0)
        return QStringLiteral("No bars.");
    const auto& bars = series.front()->bars();
    const auto& latest = bars.back();
    const QString count =
        bars.size() == 1 ? QStringLiteral("1 bar") : QStringLiteral("%1 bars").arg(bars.size());
    return QStringLiteral("%1; the latest is %2 at %3.")
        .arg(count, QString::number(latest.y), latest.label);
}

void installChartAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(chartFactory);
        return true;
    }();
    (void)installed;
}
