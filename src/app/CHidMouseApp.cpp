#include "app/CHidMouseApp.h"

#include "app/CHidMouseDlg.h"
#include "app/MessageBoxSink.h"
#include "app/NotificationArea.h"
#include "app/SingleInstanceLock.h"
#include "buttons/qt/QtAssignmentDialogs.h"
#include "device/DeviceBackends.h"
#include "macros/qt/QtDelayDialog.h"
#include "settings/AppPaths.h"
#include "ui/SkinFolders.h"
#include "ui/qt/QtColourChooser.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace qx17 {
int CHidMouseApp::run(int argc, char** argv) {
    auto options = parseAppOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "vortane: %s\n%s", options.error().message.c_str(), appUsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(appUsageText(), stdout);
        return 0;
    }
    if (::geteuid() == 0) {
        std::fputs("vortane: refusing to run as root. Start it as your own user; the udev rule that comes "
                   "with the program gives your user access to the mouse.\n",
                   stderr);
        return 1;
    }
    // One copy at a time: a second start ends at once, silently.
    SingleInstanceLock lock;
    if (!lock.acquired()) return 0;
    return runWindow(argc, argv, *options);
}

int CHidMouseApp::runWindow(int argc, char** argv, const AppOptions& options) {
    QApplication app(argc, argv);
    // The window class the desktop sees (WM_CLASS on X11).
    QApplication::setApplicationName(QStringLiteral("KR64_QX17GMClass"));
    QApplication::setApplicationDisplayName(QStringLiteral("vortane"));
    // Wayland compositors match the window to the desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("vortane"));
    QApplication::setQuitOnLastWindowClosed(false);

    StderrDebugLog stderrLog;
    DebugLog& log = options.debug ? static_cast<DebugLog&>(stderrLog) : nullDebugLog();
    MessageBoxSink messages;
    RealSleeper sleeper;

    auto paths = resolveAppPaths(currentPathInputs(options.configDir));
    if (!paths) {
        std::fprintf(stderr, "vortane: %s\n", paths.error().message.c_str());
        return 1;
    }
    auto backends = makeDeviceBackends({options.simulate, options.sensorType, &log});
    if (!backends) {
        std::fprintf(stderr, "vortane: %s\n", backends.error().message.c_str());
        return 1;
    }

    const bool trayPresent = QSystemTrayIcon::isSystemTrayAvailable();
    NotificationArea notificationArea(trayPresent, true);
    QtColourChooser colourChooser;
    QtAssignmentDialogs assignmentDialogs(messages, paths->macroFile());
    QtDelayDialog delayDialog(messages);
    MainWindowContext context{paths->settingsDir, paths->skinsDir, *backends->enumerator, backends->monitor.get(),
                              sleeper, messages, log, notificationArea};
    context.skinFolders = skinSearchFolders(currentSkinFolderInputs());
    context.colourChooser = &colourChooser;
    context.assignmentDialogs = &assignmentDialogs;
    context.delayDialog = &delayDialog;
    CHidMouseDlg window(std::move(context));
    messages.setParent(&window);
    colourChooser.setParent(&window);
    assignmentDialogs.attach(&window, window.style());
    delayDialog.attach(&window, window.style());
    QObject::connect(&window, &CHidMouseDlg::exitRequested, &app, [] { QCoreApplication::exit(0); });
    window.initialise();

    // Without a notification area the window is the only way in: show it.
    if (!trayPresent || options.exitWhenShown) window.showWindow();
    if (options.exitWhenShown)
        QObject::connect(&window, &CHidMouseDlg::firstShown, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

} // namespace qx17
