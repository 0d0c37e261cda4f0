/*
 * Sends a desktop notice as one call to the notification service on the session bus, or nothing
 * when no session bus is connected.
 */
#include "app/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace qx17 {

void DesktopNotifier::notify(const QString& title, const QString& text, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify takes, in order, the sender's name, a replaces-id of 0 for a new notice, an icon
    // name, title, body, no actions, no hints and the timeout.
    call << QStringLiteral("VORTANE QX17") << 0u << QStringLiteral("input-mouse") << title << text << QStringList()
         << QVariantMap() << timeoutMs;
    bus.send(call);
}

} // namespace qx17
