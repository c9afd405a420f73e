/*
 * Keeps one table from class name to factory for the whole process, filled with the built-in
 * classes on first use and open to additions through registerComponentClass.
 */
#include "framework/layout/component_registry.h"

#include "framework/controls/button.h"
#include "framework/controls/label.h"
#include "framework/controls/timer.h"

#include <QHash>

namespace loomvane {
namespace {

QHash<QString, ComponentFactory> makeRegistry()
{
    QHash<QString, ComponentFactory> registry;
    registry.insert(QStringLiteral("TButton"), [](QObject* owner) -> QObject* {
        // A control needs a widget to sit in, so the factory declines an owner that offers none;
        // the timer's factory has no such condition.
        return parentWidgetFor(owner) ? new TButton(owner) : nullptr;
    });
    registry.insert(QStringLiteral("TLabel"), [](QObject* owner) -> QObject* {
        return parentWidgetFor(owner) ? new TLabel(owner) : nullptr;
    });
    registry.insert(QStringLiteral("TTimer"),
                    [](QObject* owner) -> QObject* { return new TTimer(owner); });
    return registry;
}

QHash<QString, ComponentFactory>& registry()
{
    // Built on the first call, so even a registration made during static initialisation finds the
    // table ready.
    static QHash<QString, ComponentFactory> classes = makeRegistry();
    return classes;
}

} // namespace

void registerComponentClass(const QString& className, ComponentFactory factory)
{
    registry().insert(className, std::move(factory));
}

ComponentFactory componentFactory(const QString& className)
{
    return registry().value(className);
}

} // namespace loomvane
