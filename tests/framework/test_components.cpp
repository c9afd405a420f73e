#include "test_components.h"

#include "framework/component_registry.h"
#include "framework/exceptions.h"

namespace loomvane::test {

void TGauge::setEven(int value)
{
    if (value % 2 != 0)
        throw Exception(QStringLiteral("%1 is odd").arg(value));
    even_ = value;
}

void registerTestComponents()
{
    registerComponentClass(QStringLiteral("TGauge"), widgetFactory<TGauge>());
    registerComponentClass(QStringLiteral("TGaugeMark"), [](QObject* owner) -> QObject* {
        return qobject_cast<TGauge*>(owner) ? new TGaugeMark(owner) : nullptr;
    });
}

} // namespace loomvane::test
