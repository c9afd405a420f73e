#include "framework/component_registry.h"
#include "framework/exceptions.h"
#include "unit1.h"

void registerChartComponents()
{
    loomvane::registerComponentClass(QStringLiteral("TChart"), loomvane::widgetFactory<TChart>());
    // A series draws inside a chart, so it can only be nested in one.
    loomvane::registerComponentClass(QStringLiteral("TBarSeries"), [](QObject* owner) -> QObject* {
        auto* chart = qobject_cast<TChart*>(owner);
        if (!chart)
            throw loomvane::Exception(QStringLiteral("a TBarSeries must be nested in a TChart"));
        return new TBarSeries(chart);
    });
}
