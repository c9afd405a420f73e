#pragma once

#include "layout_parser.h"

#include <QMetaProperty>
#include <QVariant>

namespace loomvane {

// Converts a layout value to the type of the property it is for: bool (True/False), the
// integer and floating types, QString, QStringList, QList<int>, QList<double>, QColor and
// TColor (colour names), Q_ENUM (a name) and Q_FLAG (a set of names). Throws Exception
// "line N: ..." naming the setting when the value does not fit. NotifyEvent and component
// pointers are the reader's business, not this function's.
QVariant convertLayoutValue(const LayoutValue& value, const QMetaProperty& property,
                            const QString& settingName);

// A whole number that fits an int, and True/False, for settings that are no property.
int layoutInt(const LayoutValue& value, const QString& settingName);
bool layoutBool(const LayoutValue& value, const QString& settingName);

// Writes a converted value (of exactly the property's type) straight through the object's
// moc code, so that what a setter throws comes back here rather than unwinding through
// QMetaProperty::write inside Qt.
void writePropertyDirect(QObject& object, const QMetaProperty& property, QVariant value);

} // namespace loomvane
