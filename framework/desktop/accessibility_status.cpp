#include "framework/desktop/accessibility_status.h"

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QDBusConnection>
#include <QMetaObject>
#include <private/qguiapplication_p.h>
#include <private/qobject_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

namespace loomvane {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

namespace {

// Qt 6.4's bridge (QSpiAccessibleBridge) holds a DBusConnection that reads org.a11y.Status's
// ScreenReaderEnabled and IsEnabled in its slot serviceRegistered(), called at start-up and
// when the a11y bus's service appears; there it connects to the a11y bus and starts the bridge
// when either is true, or stops it when both are false. It has no owner to find it by, but it is
// the sender of the bridge's enabledChanged(bool).
QObject* qtStatusReader()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    auto* bridge = dynamic_cast<QObject*>(integration ? integration->accessibility() : nullptr);
    if (!bridge)
        return nullptr;
    for (QObject* sender : QObjectPrivate::get(bridge)->senderList())
        if (sender && sender->metaObject()->indexOfMethod("serviceRegistered()") >= 0)
            return sender;
    return nullptr;
}

} // namespace

AccessibilityStatusFollower::AccessibilityStatusFollower()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                    QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void AccessibilityStatusFollower::propertiesChanged(const QString& interface, const QVariantMap&,
                                                    const QStringList&)
{
    if (interface != QLatin1String("org.a11y.Status"))
        return;
    if (QObject* reader = qtStatusReader())
        QMetaObject::invokeMethod(reader, "serviceRegistered", Qt::QueuedConnection);
}

std::unique_ptr<QObject> followAccessibilityStatus()
{
    return std::make_unique<AccessibilityStatusFollower>();
}

#else

// Qt 6.8 and later listen to org.a11y.Status's changes themselves; the follower is never made.
AccessibilityStatusFollower::AccessibilityStatusFollower() = default;

void AccessibilityStatusFollower::propertiesChanged(const QString&, const QVariantMap&,
                                                    const QStringList&)
{
}

std::unique_ptr<QObject> followAccessibilityStatus()
{
    return nullptr;
}

#endif

} // namespace loomvane
