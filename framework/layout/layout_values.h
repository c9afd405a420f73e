#pragma once

#include "framework/layout/layout_parser.h"

#include <QMetaProperty>
#include <QVariant>

namespace loomvane {

// The value to hand QMetaProperty::write for a layout value: a whole number, a string, True
// or False, a name (Qt turns it into an enum value), a set as "a|b" (Qt turns it into flags),
// a colour name as a TColor, a list as QList<int> or QStringList. Checked first is what Qt
// would let through silently: a number out of a narrow integer's range, a name that is no
// value of the enum, a value other than True/False for a bool, a number or a string where a
// name is wanted. Throws Exception "line N: ..." naming the setting.
QVariant layoutVariant(const LayoutValue& value, const QMetaProperty& property,
                       const QString& settingName);

// The value as written, for a declared setting that no property models.
QVariant declaredVariant(const LayoutValue& value, const QString& settingName);

// A whole number that fits an int, and True/False, for settings that are no property.
int layoutInt(const LayoutValue& value, const QString& settingName);
bool layoutBool(const LayoutValue& value, const QString& settingName);

} // namespace loomvane
