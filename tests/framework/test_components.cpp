/*
 * Adds the gauge and its mark to the component registry that layouts draw on.
 */
#include "test_components.h"

#include "framework/layout/component_registry.h"

namespace loomvane::test {

void registerTestComponents()
{
    registerComponentClass(QStringLiteral("TGauge"), widgetFactory<TGauge>());
    // Returning null refuses an owner that is no TGauge.
    registerComponentClass(QStringLiteral("TGaugeMark"), [](QObject* owner) -> QObject* {
        return qobject_cast<TGauge*>(owner) ? new TGaugeMark(owner) : nullptr;
    });
}

} // namespace loomvane::test
