/*
 * Turns a parsed layout value into a QVariant for Qt's property system to write, and refuses with
 * an exception what would not fit. Control enters at layoutVariant, which first looks at the
 * property's type (flags, enum, bool, narrow integer, colour) and only then at the kind of the
 * value. The property-less entry points share the same checks for integers, truth values and
 * lists. Failures end in one throwing helper that puts the line of the offending value into the
 * message. The one lasting state is a colour conversion registered with Qt on first need.
 */
#include "framework/layout/layout_values.h"

#include "framework/controls/color.h"
#include "framework/exceptions/exceptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QMetaEnum>
#include <QStringList>
#include <limits>
#include <optional>
#include <utility>

namespace loomvane {
namespace {

[[noreturn]] void fail(const LayoutValue& at, const QString& message)
{
    throw Exception(lineMessage(at.line, message));
}

// Both helpers are [[noreturn]], so callers can end a branch with them and need no return value
// there.
[[noreturn]] void expected(const LayoutValue& at, const QString& name, const QString& what)
{
    fail(at, QCoreApplication::translate("LayoutValues", "'%1' needs %2").arg(name, what));
}

// The lower bound is signed and the upper one unsigned so that one pair type serves signed and
// unsigned types alike: uint gives {0, 4294967295}, short gives {-32768, 32767}.
template <class T> std::pair<qint64, quint64> rangeOf()
{
    return {static_cast<qint64>(std::numeric_limits<T>::min()),
            static_cast<quint64>(std::numeric_limits<T>::max())};
}

// The range of the integer types Qt would narrow without a word; nothing for other types.
std::optional<std::pair<qint64, quint64>> integerRange(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
        return rangeOf<int>();
    case QMetaType::UInt:
        return rangeOf<uint>();
    case QMetaType::Short:
        return rangeOf<short>();
    case QMetaType::UShort:
        return rangeOf<ushort>();
    default:
        return std::nullopt;
    }
}

qint64 checkedInteger(const LayoutValue& value, const QString& name,
                      std::pair<qint64, quint64> range)
{
    if (value.kind != LayoutValue::Integer)
        expected(value, name, QCoreApplication::translate("LayoutValues", "a whole number"));
    // A negative value is compared only with the lower bound. Cast to quint64 it would become
    // huge, and -1 would be refused even for an int. For a ushort, -1 fails the first test and
    // 70000 fails the second, being above 65535.
    if (value.integer < range.first ||
        (value.integer >= 0 && static_cast<quint64>(value.integer) > range.second))
        fail(value, QCoreApplication::translate("LayoutValues", "%1 is out of range for '%2'")
                        .arg(value.integer)
                        .arg(name));
    return value.integer;
}

// An empty result means "not a truth value" and is no error here: layoutBool throws on it, while
// declaredVariant goes on to treat the value as something else.
std::optional<bool> truthOf(const LayoutValue& value)
{
    if (value.kind == LayoutValue::Identifier) {
        if (value.text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (value.text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

QString choices(const QMetaEnum& meta)
{
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i)
        names.append(QString::fromLatin1(meta.key(i)));
    return names.join(QStringLiteral(", "));
}

void checkKey(const LayoutValue& item, const QMetaEnum& meta, const QString& name)
{
    bool known = false;
    // The returned number is dropped because only the flag tells a missing key: keyToValue gives
    // -1 for one, which could also be a real enumerator's value.
    meta.keyToValue(item.text.toLatin1().constData(), &known);
    if (!known)
        fail(item, QCoreApplication::translate("LayoutValues", "'%1' is not a value of '%2' (%3)")
                       .arg(item.text, name, choices(meta)));
}

// The result is the name itself, not its number. The check has to come first, because the lookup
// is left to Qt at the time of the write.
QVariant enumName(const LayoutValue& value, const QMetaEnum& meta, const QString& name)
{
    if (value.kind != LayoutValue::Identifier)
        expected(value, name,
                 QCoreApplication::translate("LayoutValues", "one of %1").arg(choices(meta)));
    checkKey(value, meta, name);
    return value.text;
}

QVariant flagNames(const LayoutValue& value, const QMetaEnum& meta, const QString& name)
{
    if (value.kind != LayoutValue::Set)
        expected(value, name,
                 QCoreApplication::translate("LayoutValues", "a set in brackets of %1")
                     .arg(choices(meta)));
    QStringList names;
    for (const LayoutValue& item : value.items) {
        // The item is passed rather than the whole set, so an error carries the line of the wrong
        // name.
        checkKey(item, meta, name);
        names.append(item.text);
    }
    // Qt reads "" as no key at all rather than as no flags.
    return names.isEmpty() ? QVariant(0) : QVariant(names.join(u'|'));
}

// The result is a TColor even when the property is a QColor; the write then depends on the
// conversion that layoutVariant registers beforehand.
QVariant colour(const LayoutValue& value, const QString& name)
{
    if (value.kind != LayoutValue::Identifier)
        expected(value, name,
                 QCoreApplication::translate("LayoutValues", "a colour name such as clBlack"));
    const std::optional<TColor> known = TColor::fromName(value.text);
    if (!known)
        fail(value, QCoreApplication::translate("LayoutValues", "unknown colour '%1' for '%2'")
                        .arg(value.text, name));
    return QVariant::fromValue(*known);
}

// A list takes the kind of its first item: whole numbers or strings.
QVariant list(const LayoutValue& value, const QString& name)
{
    // An empty list has no first item and becomes an empty string list. With (1, 'a') the second
    // item is refused as not a whole number, with ('a', 1) as not a string.
    const bool numbers = !value.items.empty() && value.items.front().kind == LayoutValue::Integer;
    QList<int> integers;
    QStringList strings;
    for (const LayoutValue& item : value.items) {
        if (numbers)
            integers.append(static_cast<int>(checkedInteger(item, name, rangeOf<int>())));
        else if (item.kind == LayoutValue::String)
            strings.append(item.text);
        else
            expected(item, name,
                     QCoreApplication::translate("LayoutValues", "a string in single quotes"));
    }
    return numbers ? QVariant::fromValue(integers) : QVariant(strings);
}

void registerColourConversion()
{
    // The static local makes the registration run once, however many colours are read; Qt refuses
    // a second converter for the same pair of types. The palette is fetched inside the lambda, so
    // each conversion uses the application palette of that moment.
    static const bool registered = QMetaType::registerConverter<TColor, QColor>(
        [](const TColor& c) { return c.resolve(QGuiApplication::palette()); });
    Q_UNUSED(registered);
}

} // namespace

QVariant layoutVariant(const LayoutValue& value, const QMetaProperty& property,
                       const QString& settingName)
{
    const QMetaType type = property.metaType();
    // Flags must be tested before enums: Qt counts a flag type as an enum type too, so in the
    // other order a set in brackets would be refused for not being a single name.
    if (property.isFlagType())
        return flagNames(value, property.enumerator(), settingName);
    if (property.isEnumType())
        return enumName(value, property.enumerator(), settingName);
    // True and False arrive as identifiers, which the switch below rejects, so bool has to be
    // settled before it.
    if (type.id() == QMetaType::Bool)
        return layoutBool(value, settingName);
    if (const auto range = integerRange(type))
        return checkedInteger(value, settingName, *range);
    if (type == QMetaType::fromType<TColor>() || type.id() == QMetaType::QColor) {
        registerColourConversion();
        return colour(value, settingName);
    }
    // The remaining property types are not examined here: the variant follows the kind of the
    // value, and fitting it to the property is left to the write.
    switch (value.kind) {
    case LayoutValue::Integer:
        return value.integer;
    case LayoutValue::String:
        return value.text;
    case LayoutValue::List:
        return list(value, settingName);
    case LayoutValue::Identifier:
    case LayoutValue::Set:
        break;
    }
    fail(value, QCoreApplication::translate("LayoutValues", "'%1' cannot be given a name or a set")
                    .arg(settingName));
}

QVariant declaredVariant(const LayoutValue& value, const QString& settingName)
{
    // This comes before the switch because True is also an identifier and would otherwise be kept
    // as the text "True" instead of a bool.
    if (const std::optional<bool> truth = truthOf(value))
        return *truth;
    switch (value.kind) {
    case LayoutValue::Integer:
        return value.integer;
    case LayoutValue::String:
    case LayoutValue::Identifier:
        return value.text;
    case LayoutValue::Set: {
        QStringList names;
        for (const LayoutValue& item : value.items)
            names.append(item.text);
        return names;
    }
    case LayoutValue::List:
        return list(value, settingName);
    }
    return {};
}

int layoutInt(const LayoutValue& value, const QString& settingName)
{
    // The cast loses nothing, since checkedInteger has already thrown for anything outside int.
    return static_cast<int>(checkedInteger(value, settingName, rangeOf<int>()));
}

bool layoutBool(const LayoutValue& value, const QString& settingName)
{
    if (const std::optional<bool> truth = truthOf(value))
        return *truth;
    expected(value, settingName, QCoreApplication::translate("LayoutValues", "True or False"));
}

} // namespace loomvane
