#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace loomvane {

// Keeps Qt's AT-SPI bridge in step with the desktop's accessibility status while the program
// runs, so that a screen reader started after the program finds it without a restart, and the
// bridge does not run while no assistive technology is on. Qt 6.8 and later follow the status
// themselves (the object returned is then null); before, Qt reads it once at start-up. Follows
// for as long as the object returned lives; does nothing where there is no session bus.
std::unique_ptr<QObject> followAccessibilityStatus();

// What followAccessibilityStatus() makes before Qt 6.8: it hears org.a11y.Status change on
// the session bus and has Qt's bridge read the status again.
class AccessibilityStatusFollower : public QObject
{
    Q_OBJECT

public:
    AccessibilityStatusFollower();

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);
};

} // namespace loomvane
