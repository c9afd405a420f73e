#include "chart/chart_accessible.h"
#include "framework/exceptions/exceptions.h"
#include "framework/layout/component_registry.h"
#include "ui/unit1.h"

namespace loomvane {

void registerChartComponents()
{
    loomvane::registerComponentClass(QStringLiteral("TChart"), loomvane::widgetFactory<TChart>());
    // A series draws inside a chart, so it can only be nested in one; a chart draws one series,
    // so a second would silently show nothing.
    loomvane::registerComponentClass(QStringLiteral("TBarSeries"), [](QObject* owner) -> QObject* {
        auto* chart = qobject_cast<TChart*>(owner);
        if (!chart)
            throw loomvane::Exception(QStringLiteral("a TBarSeries must be nested in a TChart"));
        if (!chart->seriesList().isEmpty())
            throw loomvane::Exception(
                QStringLiteral("%1 holds a TBarSeries already; a chart draws one")
                    .arg(chart->objectName()));
        return new TBarSeries(chart);
    });
    installChartAccessibility();
}

} // namespace loomvane
