#pragma once
// Notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), for desktops without
// a notification area.

#include <QString>

namespace qx17 {

class DesktopNotifier {
public:
    // Sends one notice without waiting for the answer; does nothing when no
    // session bus or no notification service is there.
    static void notify(const QString& title, const QString& text, int timeoutMs);
};

} // namespace qx17
