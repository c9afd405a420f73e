#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <ostream>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <utility>

// Turns Qt's accessibility on without a platform bridge and keeps every event it would have
// sent, with what its object said at that moment. One at a time.
class AccessibilityRecorder
{
public:
    struct Event
    {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        // A table change's kind and first row, a value change's value, an announcement's
        // politeness and message.
        QString detail = {};

        friend bool operator==(const Event&, const Event&) = default;
    };

    AccessibilityRecorder()
    {
        s_events.clear();
        QAccessible::installUpdateHandler(&record);
        QAccessible::installRootObjectHandler(&ignoreRoot);
        setBridgeActive(true);
    }
    ~AccessibilityRecorder()
    {
        setBridgeActive(false);
        QAccessible::installRootObjectHandler(nullptr);
        QAccessible::installUpdateHandler(nullptr);
        s_events = {}; // nothing of it outlives the test
    }
    AccessibilityRecorder(const AccessibilityRecorder&) = delete;
    AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

    QList<Event> take() { return std::exchange(s_events, {}); }

    static QString tableChange(QAccessibleTableModelChangeEvent::ModelChangeType type, int row)
    {
        return QStringLiteral("%1 at %2").arg(int(type)).arg(row);
    }

private:
    static void record(QAccessibleEvent* event)
    {
        Event seen{event->type(), QAccessible::NoRole, {}};
        if (QAccessibleInterface* face = event->accessibleInterface()) {
            seen.role = face->role();
            seen.name = face->text(QAccessible::Name);
        }
        if (event->type() == QAccessible::TableModelChanged) {
            const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
            seen.detail = tableChange(change->modelChangeType(), change->firstRow());
        }
        if (event->type() == QAccessible::ValueChanged)
            seen.detail = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            const auto* said = static_cast<QAccessibleAnnouncementEvent*>(event);
            const bool polite = said->politeness() == QAccessible::AnnouncementPoliteness::Polite;
            seen.detail = (polite ? QStringLiteral("polite: ") : QStringLiteral("assertive: ")) +
                          said->message();
        }
#endif
        s_events.append(seen);
    }
    static void ignoreRoot(QObject*) {}
    // Qt forwards events only while its platform side says a bridge is active, and only the
    // platform's own interface can say so.
    static void setBridgeActive(bool on)
    {
        if (QPlatformAccessibility* platform =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(on);
    }

    static inline QList<Event> s_events;
};

inline void PrintTo(const AccessibilityRecorder::Event& e, std::ostream* out)
{
    *out << "{0x" << std::hex << int(e.type) << " role 0x" << int(e.role) << std::dec << " '"
         << e.name.toStdString() << "' " << e.detail.toStdString() << "}";
}
