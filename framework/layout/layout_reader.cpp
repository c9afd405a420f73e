/*
 * Builds the components a parsed layout describes under an existing root object and sets their
 * properties through Qt's meta-object system. For each object, create checks the name, calls the
 * registered factory, fills the root's field of that name if there is one, applies the settings
 * and then goes on to the nested objects. Tab orders are collected on the way and applied at the
 * end, when the controls exist. created_ and fields_ record what was done, so that a failure can
 * delete the components and clear the fields before the exception goes on.
 */
#include "framework/layout/layout_reader.h"

#include "framework/controls/notify_event.h"
#include "framework/exceptions/exceptions.h"
#include "framework/exceptions/write_errors.h"
#include "framework/form/form.h"
#include "framework/form/parent_widget.h"
#include "framework/layout/component_registry.h"
#include "framework/layout/layout_parser.h"
#include "framework/layout/layout_values.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace loomvane {
namespace {

QString shortClassName(const QObject& object)
{
    // The meta-object gives the name with its namespace, and layouts write it without:
    // loomvane::TForm becomes TForm.
    const QString name = QString::fromLatin1(object.metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    return colons < 0 ? name : name.sliced(colons + 2);
}

bool isOwnedBy(const QObject* object, const QObject* owner)
{
    // Starts at the parent, so an object does not own itself, and climbs the whole chain, so a
    // widget lying between owner and control does no harm.
    for (const QObject* p = object->parent(); p; p = p->parent()) {
        if (p == owner)
            return true;
    }
    return false;
}

// Settings are spelled with a capital (Caption, Legend.Visible); Qt's own properties are
// lower case (enabled, geometry) and are not a layout's to set.
QMetaProperty findSetting(const QObject& object, const QString& name)
{
    if (name.isEmpty() || !name.front().isUpper())
        return {};
    const QMetaObject* meta = object.metaObject();
    // An unknown name gives index -1, for which property() returns an invalid QMetaProperty;
    // callers test isValid().
    return meta->property(meta->indexOfProperty(name.toLatin1().constData()));
}

// A setting a class declares without modelling it (Q_CLASSINFO("LayoutDeclared", "A,B")):
// read and kept as a dynamic property, but it changes nothing.
bool isDeclared(const QObject& object, const QString& name)
{
    const QMetaObject* meta = object.metaObject();
    // The count takes in the base classes, so a name declared by a base is found too. Names are
    // compared exactly as split, so the list must have no spaces after its commas.
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (qstrcmp(info.name(), "LayoutDeclared") == 0 &&
            QByteArray(info.value()).split(',').contains(name.toLatin1()))
            return true;
    }
    return false;
}

[[noreturn]] void fail(int line, const QString& message)
{
    throw Exception(lineMessage(line, message));
}

// Carries out one read and keeps the records needed to undo it. The root must outlive it and is
// never deleted by it.
class Reader
{
public:
    explicit Reader(QObject& root) : root_(root), rootClass_(shortClassName(root)) {}

    void read(const LayoutObject& layout)
    {
        // Undoing covers the components made and the fields set; the root's own name and settings
        // stay as applied so far.
        try {
            if (layout.className != rootClass_)
                fail(layout.line, QCoreApplication::translate("LayoutReader",
                                                              "the layout describes a %1, not a %2")
                                      .arg(layout.className, rootClass_));
            root_.setObjectName(layout.name);
            applySettings(root_, layout);
            for (const LayoutObject& child : layout.children)
                create(child, &root_);
            applyTabOrders();
        } catch (...) {
            rollBack();
            throw;
        }
    }

private:
    struct TabStop
    {
        // A guarded pointer, so a widget destroyed before the orders are applied is skipped.
        QPointer<QWidget> widget;
        int order;
    };

    void create(const LayoutObject& node, QObject* owner)
    {
        // Names are unique across all components of the layout, not per parent, because the root's
        // fields are matched by name alone.
        if (names_.contains(node.name))
            fail(node.line,
                 QCoreApplication::translate("LayoutReader", "a second component named '%1'")
                     .arg(node.name));
        const ComponentFactory factory = componentFactory(node.className);
        if (!factory)
            fail(node.line, QCoreApplication::translate("LayoutReader", "unknown class '%1'")
                                .arg(node.className));
        QObject* component = nullptr;
        try {
            component = factory(owner);
        } catch (const Exception& e) {
            // The factory does not know the line, so its message is thrown again with one.
            // Exceptions of other types pass through unchanged.
            fail(node.line, e.message());
        }
        if (!component)
            fail(node.line,
                 QCoreApplication::translate("LayoutReader", "a %1 cannot be placed in %2")
                     .arg(node.className, owner->objectName()));
        // A factory may return an object that is not under the root, which deleting the root would
        // not delete. One without a parent is deleted here, as it is not yet in created_; one with
        // a parent is left to that parent.
        if (!isOwnedBy(component, &root_)) {
            if (!component->parent())
                delete component;
            fail(node.line,
                 QCoreApplication::translate("LayoutReader", "the %1 made is not owned by %2")
                     .arg(node.className, root_.objectName()));
        }
        // Recorded before the steps below, each of which can throw, so that rollBack finds it.
        created_.emplace_back(component);
        component->setObjectName(node.name);
        names_.insert(node.name);
        assignField(node, *component);
        applySettings(*component, node);
        // The new component is the owner of its nested objects, so the factories place them inside
        // it. Its own settings are already in force by then.
        for (const LayoutObject& child : node.children)
            create(child, component);
    }

    void assignField(const LayoutObject& node, QObject& component)
    {
        const QMetaObject* meta = root_.metaObject();
        const int index = meta->indexOfProperty(node.name.toLatin1().constData());
        if (index < 0)
            return; // no field: the component is found by name
        const QMetaProperty field = meta->property(index);
        const QMetaType type = field.metaType();
        // A property that happens to share the component's name but holds a number or text, or is
        // read-only, is an error and is not passed over.
        if (!(type.flags() & QMetaType::PointerToQObject) || !field.isWritable())
            fail(node.line,
                 QCoreApplication::translate("LayoutReader", "'%1' of %2 is not a component field")
                     .arg(node.name, rootClass_));
        // The field may be of the component's class or a base of it: a TButton goes into a
        // QObject* field, but not into a TLabel* one.
        if (type.metaObject() && !component.metaObject()->inherits(type.metaObject()))
            fail(node.line,
                 QCoreApplication::translate("LayoutReader", "field '%1' of %2 cannot hold a %3")
                     .arg(node.name, rootClass_, node.className));
        setField(field, &component);
        fields_.push_back(field);
    }

    // QVariant copies the pointer from the address it is given, hence &value. A null value clears
    // the field, which is how rollBack uses it.
    void setField(const QMetaProperty& field, QObject* value)
    {
        // A variant of the field's own pointer type: the class was checked above.
        field.write(&root_, QVariant(field.metaType(), &value));
    }

    void applySettings(QObject& object, const LayoutObject& node)
    {
        for (const LayoutSetting& setting : node.settings)
            apply(object, node, setting);
    }

    void apply(QObject& object, const LayoutObject& node, const LayoutSetting& setting)
    {
        const QStringList segments = setting.path.split(u'.');
        // Always throws, so the code after a call can rely on the check before it.
        const auto unknown = [&] {
            fail(setting.line,
                 QCoreApplication::translate("LayoutReader", "unknown setting '%1' of %2")
                     .arg(setting.path, node.className));
        };
        QObject* target = &object;
        // Walks all segments but the last. For Font.Style it reads the object held by Font and
        // leaves Style to be set on it; for a plain Caption it does not run.
        for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
            const QMetaProperty group = findSetting(*target, segments[i]);
            if (!group.isValid() || !(group.metaType().flags() & QMetaType::PointerToQObject))
                unknown();
            target = group.read(target).value<QObject*>();
            if (!target)
                fail(setting.line,
                     QCoreApplication::translate("LayoutReader", "'%1' of %2 holds nothing to set")
                         .arg(segments.first(i + 1).join(u'.'), node.className));
        }
        const QMetaProperty property = findSetting(*target, segments.back());
        // The class's own property comes first, then the names it declares, then the settings
        // common to controls, so a class that defines its own Left keeps control of it.
        if (!property.isValid()) {
            if (isDeclared(*target, segments.back())) {
                // The result is not checked: setProperty returns false whenever it stores a
                // dynamic property, although the value is kept.
                target->setProperty(segments.back().toLatin1().constData(),
                                    declaredVariant(setting.value, setting.path));
                return;
            }
            // The common settings apply to the component itself, not to an object reached through
            // a path, and not to the root, which has to offer such settings as its own properties.
            if (segments.size() == 1 && target->isWidgetType() && target != &root_ &&
                applyWidgetSetting(static_cast<QWidget&>(*target), setting))
                return;
            unknown();
        }
        const QMetaType type = property.metaType();
        if (type.flags() & QMetaType::PointerToQObject)
            fail(setting.line,
                 QCoreApplication::translate("LayoutReader", "'%1' of %2 is a group of settings")
                     .arg(setting.path, node.className));
        if (!property.isWritable())
            fail(setting.line,
                 QCoreApplication::translate("LayoutReader", "setting '%1' of %2 cannot be changed")
                     .arg(setting.path, node.className));
        // An event's value names a method of the root, whichever component the event belongs to,
        // so it is resolved there and not converted like other values.
        QVariant value = type == QMetaType::fromType<NotifyEvent>()
                             ? QVariant::fromValue(handler(setting))
                             : layoutVariant(setting.value, property, setting.path);
        if (type == QMetaType::fromType<QString>())
            value = translated(value.toString());
        const bool written = property.write(target, value);
        // A timer that cannot start keeps its error for us (see write_errors.h).
        if (auto* errors = dynamic_cast<WriteErrors*>(target)) {
            // Asked before the general check below, so that the specific reason is the one
            // reported. Taking it after each write ties it to this setting's line.
            if (const std::exception_ptr error = errors->takeWriteError()) {
                try {
                    std::rethrow_exception(error);
                } catch (const Exception& e) {
                    fail(setting.line, QCoreApplication::translate("LayoutReader", "%1 of %2: %3")
                                           .arg(setting.path, node.className, e.message()));
                }
            }
        }
        if (!written)
            fail(setting.line,
                 QCoreApplication::translate("LayoutReader",
                                             "'%1' of %2 cannot take that value (it is a %3)")
                     .arg(setting.path, node.className, QString::fromLatin1(type.name())));
    }

    // A text the layout shows the user goes through translation under the form's class name,
    // as Qt's own forms do. Only a text that UTF-8 carries whole, since the translation
    // functions take it as UTF-8: one with a NUL or an unpaired surrogate is shown as written.
    QString translated(const QString& text) const
    {
        const QByteArray utf8 = text.toUtf8();
        if (utf8.contains('\0') || QString::fromUtf8(utf8) != text)
            return text;
        // Without a matching translation this gives back the text itself.
        return QCoreApplication::translate(rootClass_.toUtf8().constData(), utf8.constData());
    }

    NotifyEvent handler(const LayoutSetting& setting)
    {
        const LayoutValue& value = setting.value;
        if (value.kind != LayoutValue::Identifier)
            fail(value.line,
                 QCoreApplication::translate("LayoutReader", "'%1' needs a handler name")
                     .arg(setting.path));
        const int index = NotifyEvent::findHandler(root_, value.text);
        if (index < 0)
            fail(value.line, QCoreApplication::translate(
                                 "LayoutReader", "unknown handler '%1' of %2 (wanted a method "
                                                 "%1(QObject* sender))")
                                 .arg(value.text, rootClass_));
        return NotifyEvent(&root_, index);
    }

    // Place, size, tab order and state are every control's, whatever its class declares.
    bool applyWidgetSetting(QWidget& widget, const LayoutSetting& setting)
    {
        const QString& name = setting.path;
        if (name == u"Left") {
            // Each of the four changes one number and reads the other back from the widget, so
            // Left and Top, or Width and Height, may come in either order.
            widget.move(layoutInt(setting.value, name), widget.y());
        } else if (name == u"Top") {
            widget.move(widget.x(), layoutInt(setting.value, name));
        } else if (name == u"Width") {
            // A negative size becomes 0.
            widget.resize(qMax(0, layoutInt(setting.value, name)), widget.height());
        } else if (name == u"Height") {
            widget.resize(widget.width(), qMax(0, layoutInt(setting.value, name)));
        } else if (name == u"TabOrder") {
            // Only noted for now: the siblings it is to be chained with may not have been created
            // yet.
            tabStops_.push_back({&widget, layoutInt(setting.value, name)});
        } else if (name == u"Enabled") {
            widget.setEnabled(layoutBool(setting.value, name));
        } else if (name == u"Visible") {
            widget.setVisible(layoutBool(setting.value, name));
        } else {
            // Makes the caller report the setting as unknown.
            return false;
        }
        return true;
    }

    // TabOrder is a position among the controls of one parent: chain them in that order.
    void applyTabOrders()
    {
        // Stable, so controls with the same TabOrder keep their order in the layout.
        std::stable_sort(tabStops_.begin(), tabStops_.end(),
                         [](const TabStop& a, const TabStop& b) { return a.order < b.order; });
        // The sorted list mixes the controls of different parents; remembering the last one per
        // parent gives each parent its own chain. With A = 2, B = 0 and C = 1 under one parent,
        // the calls link B to C and then C to A.
        QHash<QWidget*, QWidget*> lastOfParent;
        for (const TabStop& stop : tabStops_) {
            if (!stop.widget)
                continue;
            QWidget* parent = stop.widget->parentWidget();
            if (QWidget* previous = lastOfParent.value(parent))
                QWidget::setTabOrder(previous, stop.widget);
            lastOfParent.insert(parent, stop.widget);
        }
        // Qt keeps the chain's cycle but not where it starts: the lowest TabOrder among the
        // top-level controls is the one focused when the window is first activated.
        auto* window = qobject_cast<QWidget*>(&root_);
        // A root that is not a widget has no focus to give, and a focus already chosen is
        // respected.
        if (!window || window->focusWidget())
            return;
        // A form's controls sit in its client area, so their parent is compared with that and not
        // with the root itself.
        const QWidget* top = parentWidgetFor(&root_);
        for (const TabStop& stop : tabStops_) {
            // Follows the sorted order, so the first match has the lowest TabOrder; controls that
            // Tab cannot reach or that are disabled are passed over.
            if (stop.widget && stop.widget->parentWidget() == top &&
                (stop.widget->focusPolicy() & Qt::TabFocus) && stop.widget->isEnabled()) {
                stop.widget->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    void rollBack() noexcept
    {
        // Fields are cleared first, so that none still points to a component while it is being
        // deleted.
        for (const QMetaProperty& field : fields_)
            setField(field, nullptr);
        // In reverse order of creation, so nested components go before the ones that hold them.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            delete it->data(); // null when its owner went first
    }

    QObject& root_;
    const QString rootClass_;
    QSet<QString> names_;
    std::vector<QPointer<QObject>> created_;
    std::vector<QMetaProperty> fields_;
    std::vector<TabStop> tabStops_;
};

} // namespace

void readLayout(QObject& root, QByteArrayView utf8)
{
    // The whole text is parsed before the root is touched, so a syntax error leaves it unchanged.
    const LayoutObject layout = parseLayout(QString::fromUtf8(utf8));
    Reader(root).read(layout);
    // Reached only when the whole layout was applied; after a failure the form is not told.
    if (auto* form = qobject_cast<TForm*>(&root))
        form->layoutLoaded();
}

void readLayoutFile(QObject& root, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QCoreApplication::translate("LayoutReader", "Cannot read the layout %1: %2")
                            .arg(path, file.errorString()));
    // The array lives until this call returns, which keeps the view of it valid. Errors from here
    // on give a line but not the path.
    readLayout(root, file.readAll());
}

} // namespace loomvane
