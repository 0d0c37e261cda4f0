#include "app/CHidMouseApp.h"
#include "ui/FixedTexts.h"

#include "app/CHidMouseDlg.h"
#include "app/HeldLinkListener.h"
#include "app/MessageBoxSink.h"
#include "app/SingleInstanceLock.h"
#include "buttons/qt/QtAssignmentDialogs.h"
#include "desktop/pointer/DeferredPointerSettings.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "macros/qt/QtDelayDialog.h"
#include "settings/AppPaths.h"
#include "skins/SkinFolders.h"
#include "ui/qt/QtColourChooser.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include <fontconfig/fontconfig.h>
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
        std::fputs(
            "vortane: refusing to run as root. Start it as your own user; the udev rule that comes "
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
    StderrDebugLog stderrLog;
    DebugLog& log = options.debug ? static_cast<DebugLog&>(stderrLog) : nullDebugLog();
    RealSleeper sleeper;
    auto backends = makeDeviceBackends({options.simulate, options.sensorType, &log});
    if (!backends) {
        std::fprintf(stderr, "vortane: %s\n", backends.error().message.c_str());
        return 1;
    }
    // Loading the font configuration (dozens of small files) is the slowest
    // step of the first page's text; it runs while the toolkit starts.
    auto fontConfigLoaded = std::async(std::launch::async, [] { FcInit(); });
    // The probe spends most of its time waiting on the mouse: it runs while
    // the toolkit starts, and the window takes the link over.
    auto linkListener = std::make_unique<HeldLinkListener>();
    auto link = std::make_unique<MouseLink>(*backends->enumerator, sleeper, *linkListener, log);
    auto linkStarted = std::async(std::launch::async, [started = link.get()] { started->start(); });

    auto paths = resolveAppPaths(currentPathInputs(options.configDir));
    if (!paths) {
        std::fprintf(stderr, "vortane: %s\n", paths.error().message.c_str());
        return 1;
    }
    auto skinFolders = skinSearchFolders(currentSkinFolderInputs());

    QApplication app(argc, argv);
    // The first page's pictures take the most time of the program's own
    // start: they decode while the rest starts. Not before the application
    // object: making it reloads the image plugins' registry, which a reader
    // on another thread may be using at that moment.
    auto firstPageImages = MainWindowStartup::startFirstPageImages(paths->settingsDir, skinFolders, paths->skinsDir);
    // The window class the desktop sees (WM_CLASS on X11). Qt takes it from
    // the application name when it makes the first window and keeps it; the
    // name then changes to the program's own (below), which the tray item's
    // title and id and the notices show.
    QApplication::setApplicationName(QStringLiteral("KR64_QX17GMClass"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kProgramName.data(), kProgramName.size()));
    // Wayland compositors match the window to the desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("vortane"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Then the toolkit reads the fonts of that configuration, still beside
    // the rest of the start.
    auto fontsRead = std::async(std::launch::async, [&fontConfigLoaded] {
        fontConfigLoaded.wait();
        QFontDatabase::families();
    });

    MessageBoxSink messages;

    const bool trayPresent = QSystemTrayIcon::isSystemTrayAvailable();
    NotificationArea notificationArea(trayPresent, true);
    notificationArea.setLog(log);
    notificationArea.followDesktop();
    QtColourChooser colourChooser;
    DeferredPointerSettings pointerSettings(makePointerSettings);
    QtAssignmentDialogs assignmentDialogs(messages, paths->macroFile());
    QtDelayDialog delayDialog(messages);
    MainWindowContext context{
        paths->settingsDir, paths->skinsDir, *backends->enumerator, backends->monitor.get(), sleeper, messages, log,
        notificationArea};
    context.skinFolders = std::move(skinFolders);
    context.firstPageImages = std::move(firstPageImages);
    context.colourChooser = &colourChooser;
    context.pointerSettings = &pointerSettings;
    context.assignmentDialogs = &assignmentDialogs;
    context.delayDialog = &delayDialog;
    CHidMouseDlg window(std::move(context));
    window.adoptStartingLink(std::move(linkListener), std::move(link), std::move(linkStarted));
    messages.setParent(&window);
    colourChooser.setParent(&window);
    assignmentDialogs.attach(&window, window.style());
    delayDialog.attach(&window, window.style());
    QObject::connect(&window, &CHidMouseDlg::exitRequested, &app, [] { QCoreApplication::exit(0); });
    window.winId();  // the first window: it fixes the window class
    QApplication::setApplicationName(QString::fromUtf8(kProgramName.data(), kProgramName.size()));
    window.initialise();

    // Without a notification area the window is the only way in: show it.
    // The start notice's balloon window waits until the window is drawn:
    // made meanwhile, it would hold up the window's first drawing.
    if (!notificationArea.hasTray()) {
        notificationArea.holdOwnBalloons(true);
        QObject::connect(
            &window, &CHidMouseDlg::firstShown, &notificationArea,
            [&notificationArea] { notificationArea.holdOwnBalloons(false); }, Qt::QueuedConnection);
        window.showAsFallback();
    }
    if (options.exitWhenShown) window.showWindow();
    if (options.exitWhenShown)
        QObject::connect(&window, &CHidMouseDlg::firstShown, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

}  // namespace qx17
