/*
 * Sends a notice to the freedesktop notification service over the session bus as one asynchronous
 * Notify call. A failure reaches the caller only through its callback, and in both paths that
 * callback runs later from the event loop, never from inside notify.
 */
#include "desktop/notify/DesktopNotifier.h"
#include "ui/FixedTexts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace qx17 {
namespace {

// A service that is there answers at once; one that hangs must not keep the
// text from the user for long.
constexpr int kAnswerTimeoutMs = 3000;

}  // namespace

void DesktopNotifier::notify(const QString& title, const QString& text, int timeoutMs, bool warning, QObject* context,
                             Failed failed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // The failure is posted with a zero timer rather than called at once, so it runs later on
        // the calling thread just as a bus answer would, and is dropped if context goes first.
        QTimer::singleShot(0, context, [failed] { failed(QStringLiteral("no session bus")); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QString icon = warning ? QStringLiteral("dialog-warning") : QStringLiteral("dialog-information");
    // Notify's arguments in order: application name, replaces-id 0 (a new notice), icon, summary,
    // body, no actions, no hints, expiry in milliseconds.
    call << QString::fromUtf8(kProgramName.data(), kProgramName.size()) << 0u << icon << title << text << QStringList()
         << QVariantMap() << timeoutMs;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [failed](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // Only an error answer is reported; a successful reply carries the notice's id, which is
        // not used.
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) failed(reply.error().name() + QStringLiteral(": ") + reply.error().message());
    });
}

}  // namespace qx17
