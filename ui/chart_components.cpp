#include "ui/chart_components.h"

#include "chart/accessibility/chart_accessible.h"
#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "framework/exceptions/exceptions.h"
#include "framework/layout/component_registry.h"

#include <QCoreApplication>

namespace loomvane {

namespace {

void registerOnce(const QString& className, ComponentFactory factory)
{
    if (!componentFactory(className))
        registerComponentClass(className, std::move(factory));
}

} // namespace

void registerChartComponents()
{
    registerOnce(QStringLiteral("TChart"), loomvane::widgetFactory<TChart>());
    // A series draws inside a chart, so it can only be nested in one; a chart draws one series,
    // so a second would silently show nothing.
    registerOnce(QStringLiteral("TBarSeries"), [](QObject* owner) -> QObject* {
        auto* chart = qobject_cast<TChart*>(owner);
        if (!chart)
            throw loomvane::Exception(QCoreApplication::translate(
                "TBarSeries", "a TBarSeries must be nested in a TChart"));
        if (!chart->seriesList().isEmpty())
            throw loomvane::Exception(
                QCoreApplication::translate("TBarSeries",
                                            "%1 holds a TBarSeries already; a chart draws one")
                    .arg(chart->objectName()));
        return new TBarSeries(chart);
    });
    installChartAccessibility();
}

} // namespace loomvane
