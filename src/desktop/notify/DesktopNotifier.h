#pragma once
// Notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), for desktops where the
// notification area cannot show balloons itself.

#include <QString>

#include <functional>

class QObject;

namespace qx17 {

class DesktopNotifier {
public:
    // Why a notice did not reach the service (no session bus, no service,
    // an error answer or no answer in time).
    using Failed = std::function<void(const QString& reason)>;

    // Sends one notice without blocking. `failed` runs later on the calling
    // thread when the service did not take it, so the caller can show the
    // text some other way; it is dropped with `context`.
    static void notify(const QString& title, const QString& text, int timeoutMs, bool warning, QObject* context,
                       Failed failed);
};

}  // namespace qx17
