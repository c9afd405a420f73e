/*
 * Converts a layout value to a variant holding exactly the property's own type, and can write such
 * a variant straight into the object. A short-lived Converter does the work: convert picks a
 * branch by the property's type, and the branch checks the kind and range of the value before
 * wrapping it. The exact type matters because writePropertyDirect hands over a raw pointer to the
 * variant's contents, with no conversion on the way. A value that does not fit throws with the
 * line it stands on.
 */
#include "layout_values.h"

#include "color.h"
#include "exceptions.h"

#include <QColor>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QStringList>
#include <cstring>
#include <limits>
#include <type_traits>

namespace loomvane {
namespace {

// Bundles the value, property and setting name of a single conversion, so that the helpers can
// name the setting in their errors without passing it along.
class Converter
{
public:
    Converter(const LayoutValue& value, const QMetaProperty& property, const QString& name)
        : value_(value), property_(property), name_(name)
    {
    }

    QVariant convert() const
    {
        const QMetaType type = property_.metaType();
        // The flag test comes first because Qt reports a flag type as an enum type as well. Both
        // branches yield a plain number, which enumValue stores in the property's type.
        if (property_.isFlagType())
            return enumValue(flags());
        if (property_.isEnumType())
            return enumValue(enumerator());
        switch (type.id()) {
        case QMetaType::Bool:
            return boolean();
        case QMetaType::Int:
            return QVariant::fromValue(integer<int>());
        case QMetaType::UInt:
            return QVariant::fromValue(integer<uint>());
        case QMetaType::Short:
            return QVariant::fromValue(integer<short>());
        case QMetaType::UShort:
            return QVariant::fromValue(integer<ushort>());
        case QMetaType::LongLong:
            return QVariant::fromValue(integer<qlonglong>());
        case QMetaType::ULongLong:
            return QVariant::fromValue(integer<qulonglong>());
        case QMetaType::Double:
            return QVariant::fromValue(real(value_));
        case QMetaType::Float:
            // The cast makes the variant hold a float. Left as a double, its bytes would be
            // misread by a setter expecting a float.
            return QVariant::fromValue(static_cast<float>(real(value_)));
        case QMetaType::QString:
            return string(value_);
        case QMetaType::QStringList:
            return stringList();
        case QMetaType::QColor:
            // The colour is resolved against the palette now, so a later palette change does not
            // alter what the property was given. A TColor property gets the unresolved colour
            // instead.
            return QVariant::fromValue(color().resolve(QGuiApplication::palette()));
        default:
            break;
        }
        // These types have no fixed id in QMetaType that could serve as a case label, so they are
        // compared one by one after the switch.
        if (type == QMetaType::fromType<TColor>())
            return QVariant::fromValue(color());
        if (type == QMetaType::fromType<QList<int>>())
            return QVariant::fromValue(integerList());
        if (type == QMetaType::fromType<QList<double>>())
            return QVariant::fromValue(realList());
        fail(value_, QStringLiteral("setting '%1' has a type a layout cannot give (%2)")
                         .arg(name_, QString::fromLatin1(type.name())));
    }

    // The line comes from the value passed in, which may be one item of a list or set rather than
    // the whole setting.
    [[noreturn]] static void fail(const LayoutValue& at, const QString& message)
    {
        throw Exception(lineMessage(at.line, message));
    }

    [[noreturn]] void expected(const LayoutValue& at, const QString& what) const
    {
        fail(at, QStringLiteral("'%1' needs %2").arg(name_, what));
    }

    template <class T> T integer() const { return integerOf<T>(value_); }

    QVariant boolean() const
    {
        if (value_.kind == LayoutValue::Identifier) {
            if (value_.text.compare(u"True", Qt::CaseInsensitive) == 0)
                return true;
            if (value_.text.compare(u"False", Qt::CaseInsensitive) == 0)
                return false;
        }
        expected(value_, QStringLiteral("True or False"));
    }

    template <class T> T integerOf(const LayoutValue& at) const
    {
        if (at.kind != LayoutValue::Integer)
            expected(at, QStringLiteral("a whole number"));
        using Limits = std::numeric_limits<T>;
        // Compare in the widest type that holds both ranges.
        if constexpr (std::is_signed_v<T>) {
            // For a short, 40000 is above 32767 and throws, while -32768 still passes.
            if (at.integer < static_cast<qint64>(Limits::min()) ||
                at.integer > static_cast<qint64>(Limits::max()))
                fail(at, QStringLiteral("%1 is out of range for '%2'").arg(at.integer).arg(name_));
        } else {
            // The sign is tested before the cast, which would turn -1 into the largest quint64 and
            // so let it through for a qulonglong.
            if (at.integer < 0 || static_cast<quint64>(at.integer) > Limits::max())
                fail(at, QStringLiteral("%1 is out of range for '%2'").arg(at.integer).arg(name_));
        }
        return static_cast<T>(at.integer);
    }

    // A whole number is accepted where a real one is wanted, so 3 gives 3.0.
    double real(const LayoutValue& at) const
    {
        if (at.kind == LayoutValue::Integer)
            return static_cast<double>(at.integer);
        if (at.kind == LayoutValue::Real)
            return at.real;
        expected(at, QStringLiteral("a number"));
    }

    QString string(const LayoutValue& at) const
    {
        if (at.kind != LayoutValue::String)
            expected(at, QStringLiteral("a string in single quotes"));
        return at.text;
    }

    QStringList stringList() const
    {
        // A lone string counts as a list of one: 'a' gives the same result as ('a'). The numeric
        // lists below have no such shortcut and insist on parentheses.
        if (value_.kind == LayoutValue::String)
            return {value_.text};
        if (value_.kind != LayoutValue::List)
            expected(value_, QStringLiteral("a list of strings in parentheses"));
        QStringList result;
        for (const LayoutValue& item : value_.items)
            result.append(string(item));
        return result;
    }

    QList<int> integerList() const
    {
        if (value_.kind != LayoutValue::List)
            expected(value_, QStringLiteral("a list of whole numbers in parentheses"));
        QList<int> result;
        // Each item is checked against the range of int by itself, so one bad item makes the whole
        // list throw.
        for (const LayoutValue& item : value_.items)
            result.append(integerOf<int>(item));
        return result;
    }

    QList<double> realList() const
    {
        if (value_.kind != LayoutValue::List)
            expected(value_, QStringLiteral("a list of numbers in parentheses"));
        QList<double> result;
        for (const LayoutValue& item : value_.items)
            result.append(real(item));
        return result;
    }

    TColor color() const
    {
        if (value_.kind == LayoutValue::Identifier) {
            if (const auto known = TColor::fromName(value_.text))
                return *known;
            fail(value_, QStringLiteral("unknown colour '%1' for '%2'").arg(value_.text, name_));
        }
        expected(value_, QStringLiteral("a colour name such as clBlack"));
    }

    QString choices(const QMetaEnum& meta) const
    {
        QStringList names;
        for (int i = 0; i < meta.keyCount(); ++i)
            names.append(QString::fromLatin1(meta.key(i)));
        return names.join(QStringLiteral(", "));
    }

    // Returned as qint64, although Qt's keys are ints, so that single names and sets share
    // enumValue.
    qint64 enumerator() const
    {
        const QMetaEnum meta = property_.enumerator();
        if (value_.kind != LayoutValue::Identifier)
            expected(value_, QStringLiteral("one of %1").arg(choices(meta)));
        bool ok = false;
        // Success is read from ok, not from the number, since the -1 returned for an unknown key
        // may also be a valid enumerator.
        const int v = meta.keyToValue(value_.text.toLatin1().constData(), &ok);
        if (!ok)
            fail(value_, QStringLiteral("'%1' is not a value of '%2' (%3)")
                             .arg(value_.text, name_, choices(meta)));
        return v;
    }

    qint64 flags() const
    {
        const QMetaEnum meta = property_.enumerator();
        if (value_.kind != LayoutValue::Set)
            expected(value_, QStringLiteral("a set in brackets of %1").arg(choices(meta)));
        // An empty set skips the loop and gives 0, that is, no flags.
        qint64 result = 0;
        for (const LayoutValue& item : value_.items) {
            bool ok = false;
            const int v = meta.keyToValue(item.text.toLatin1().constData(), &ok);
            if (!ok)
                fail(item, QStringLiteral("'%1' is not a value of '%2' (%3)")
                               .arg(item.text, name_, choices(meta)));
            // Going through quint32 stops a key with the top bit set from being sign-extended. The
            // bits 0x80000000 arrive as a negative int; widened directly they would also set the
            // upper 32 bits of the result, which an 8-byte flag type would keep.
            result |= static_cast<quint32>(v);
        }
        return result;
    }

    // An enum or QFlags value is an integer of the type's own size.
    QVariant enumValue(qint64 v) const
    {
        const QMetaType type = property_.metaType();
        // Creates a default value of the property's own type; its storage is then overwritten in
        // place, because the C++ type is not known here at compile time.
        QVariant result(type);
        void* data = result.data();
        switch (type.sizeOf()) {
        case 1: {
            // Narrowing into a variable of the right width first makes the copy independent of
            // byte order. Only the bits count, not the sign: 200 becomes -56 as a qint8, yet an
            // unsigned one-byte enum reads the same byte as 200.
            const auto narrow = static_cast<qint8>(v);
            std::memcpy(data, &narrow, 1);
            break;
        }
        case 2: {
            const auto narrow = static_cast<qint16>(v);
            std::memcpy(data, &narrow, 2);
            break;
        }
        case 4: {
            const auto narrow = static_cast<qint32>(v);
            std::memcpy(data, &narrow, 4);
            break;
        }
        case 8:
            std::memcpy(data, &v, 8);
            break;
        default:
            fail(value_, QStringLiteral("setting '%1' has an enumeration type a layout cannot "
                                        "give (%2)")
                             .arg(name_, QString::fromLatin1(type.name())));
        }
        return result;
    }

    // Only references are kept, so a Converter must not outlive its arguments. The functions below
    // use it as a temporary within one expression.
    const LayoutValue& value_;
    const QMetaProperty& property_;
    const QString& name_;
};

} // namespace

QVariant convertLayoutValue(const LayoutValue& value, const QMetaProperty& property,
                            const QString& settingName)
{
    return Converter(value, property, settingName).convert();
}

int layoutInt(const LayoutValue& value, const QString& settingName)
{
    // An empty property is enough here, because integer() and boolean() read only the value and
    // the name. convert() would need a real one.
    const QMetaProperty none;
    return Converter(value, none, settingName).integer<int>();
}

bool layoutBool(const LayoutValue& value, const QString& settingName)
{
    const QMetaProperty none;
    return Converter(value, none, settingName).boolean().toBool();
}

// The variant is taken by value, so the pointer below refers to this function's own copy. Its type
// must already match the property, since a mismatch would be read as the wrong type without any
// check.
void writePropertyDirect(QObject& object, const QMetaProperty& property, QVariant value)
{
    // The argument layout QMetaProperty::write uses: the value itself (or the QVariant for a
    // QVariant property), the variant, a status and flags.
    void* data = property.metaType() == QMetaType::fromType<QVariant>() ? &value : value.data();
    int status = -1;
    int flags = 0;
    void* argv[] = {data, &value, &status, &flags};
    // qt_metacall expects an index counted over the whole inheritance chain, which is what
    // propertyIndex() returns; each class's moc code passes the call to its base first and
    // subtracts its own properties.
    object.qt_metacall(QMetaObject::WriteProperty, property.propertyIndex(), argv);
}

} // namespace loomvane
