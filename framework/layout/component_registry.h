#pragma once

#include "framework/form/parent_widget.h"

#include <QObject>
#include <QString>
#include <functional>

namespace loomvane {

// Makes a component owned by owner (the form or the component it is nested in). It may
// return null or throw Exception when it cannot go there (a series outside a chart).
using ComponentFactory = std::function<QObject*(QObject* owner)>;

// The classes a layout may name. The layer that owns a class registers it; the framework's
// own (TButton, TLabel, TTimer) are always there. Registering a name again replaces it.
void registerComponentClass(const QString& className, ComponentFactory factory);
// The factory for that class name, or an empty function.
ComponentFactory componentFactory(const QString& className);

// A factory for a widget class T constructible from its parent widget (see parentWidgetFor).
template <class T> ComponentFactory widgetFactory()
{
    return [](QObject* owner) -> QObject* {
        QWidget* parent = parentWidgetFor(owner);
        return parent ? new T(parent) : nullptr;
    };
}

} // namespace loomvane
