// The main window and the notification area as the desktop changes under
// them, and where the program's own balloon goes. (The real X server cases
// are in tests/desktop.)

#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "desktop/notify/BalloonWindow.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/simulated/SimulatedDevice.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

class TrayFallbackTest : public ::testing::Test {
protected:
    // Builds everything the window needs in the temp folder: the test skin, factory config.bin and
    // str.ini, and simulated device backends. Then it creates the tray and the window. Each call
    // replaces the backends, the tray and the window, so a test can call it once per loop pass.
    void start(bool trayPresent, bool plugged = true) {
        test::writeTestSkin(m_dir / "Skins");
        std::filesystem::create_directories(m_dir / "config");
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "str.ini", factoryLabelFile()).ok());
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        m_backends = std::move(*backends);
        if (!plugged) {
            m_backends.simulated->unplug();
            // Takes the events queued by the unplug off the monitor before the window exists, so
            // the window does not receive them as a later change.
            m_backends.monitor->takeEvents();
        }
        m_tray = std::make_unique<NotificationArea>(trayPresent, false);
        // Records the title and icon of every balloon the tray shows. The window's start-up notice
        // lands here, because the connection is made before initialise().
        QObject::connect(m_tray.get(), &NotificationArea::balloonShown,
                         [this](const QString& title, const QString&, int, QSystemTrayIcon::MessageIcon icon) {
                             m_icons.emplace_back(title, icon);
                         });
        // The window keeps references to the backends, sleeper, message sink and tray. These
        // members are declared before m_window, so they are destroyed after it.
        m_window = std::make_unique<CHidMouseDlg>(MainWindowContext{m_dir / "config", m_dir / "Skins",
                                                                    *m_backends.enumerator, m_backends.monitor.get(),
                                                                    m_sleeper, m_messages, nullDebugLog(), *m_tray});
        m_window->initialise();
        // Only the no-tray case shows the window here. With a tray the window stays hidden until
        // the tray icon is activated.
        if (!trayPresent) {
            m_window->showAsFallback();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        }
    }
    // Counts as shown only if the window is visible and not minimised, so a window that is only
    // minimised does not pass.
    bool shown() const { return m_window->isVisible() && !m_window->isMinimized(); }

    test::TempDir m_dir;
    test::RecordingSleeper m_sleeper;
    test::RecordingMessageSink m_messages;
    DeviceBackends m_backends;
    std::unique_ptr<NotificationArea> m_tray;
    std::unique_ptr<CHidMouseDlg> m_window;
    std::vector<std::pair<QString, QSystemTrayIcon::MessageIcon>> m_icons;
};

// The window type follows the tray: Qt::Window when there is no tray, so it gets a task-bar
// button, and Qt::Tool when there is one.
TEST_F(TrayFallbackTest, TheFallbackWindowHidesWhenATrayAppearsAndReturnsWhenItGoes) {
    start(false);
    EXPECT_EQ(m_window->windowType(), Qt::Window) << "without a tray the window needs a task-bar button";
    EXPECT_EQ(m_window->windowTitle(), "VORTANE QX17");

    m_tray->setTrayAvailable(true);
    EXPECT_FALSE(m_window->isVisible()) << "as if the program had started with the tray";
    EXPECT_EQ(m_window->windowType(), Qt::Tool);

    m_tray->setTrayAvailable(false);
    EXPECT_TRUE(shown()) << "the window is the way in again";
    EXPECT_EQ(m_window->windowType(), Qt::Window);

    // Brought down to the task bar and the tray returns: hidden, not minimised.
    m_window->hideWindow();
    m_tray->setTrayAvailable(true);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(TrayFallbackTest, AWindowInUseStaysOpenWhenATrayAppears) {
    start(false);
    const QPoint position = m_window->pos();
    // The click at (600, 90) uses the window before the tray appears. That use is what keeps the
    // window open at 87, with its position unchanged.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(600, 90));
    m_tray->setTrayAvailable(true);
    EXPECT_TRUE(shown());
    EXPECT_EQ(m_window->windowType(), Qt::Tool);
    EXPECT_EQ(m_window->pos(), position);

    // Opened from the tray icon, then the tray goes and comes back: open all along.
    m_window->hideWindow();
    // Emitting activated() acts like a click on the tray icon, which opens the window from the
    // tray.
    emit m_tray->activated();
    m_tray->setTrayAvailable(false);
    EXPECT_TRUE(shown());
    m_tray->setTrayAvailable(true);
    EXPECT_TRUE(shown());
}

TEST_F(TrayFallbackTest, TheNoMouseNoticeLooksLikeAWarning) {
    // Runs start() once per plug state on the same fixture. m_icons is cleared and m_window reset
    // between passes, so each pass sees only its own single notice.
    for (const bool plugged : {true, false}) {
        m_icons.clear();
        start(true, plugged);
        ASSERT_EQ(m_icons.size(), 1u);
        EXPECT_EQ(m_icons[0].first, plugged ? "Info" : "Warning");
        EXPECT_EQ(m_icons[0].second, plugged ? QSystemTrayIcon::Information : QSystemTrayIcon::Warning);
        m_window.reset();
    }
}

TEST(BalloonWindowTest, SitsBesideTheIconAndStaysOnTheScreen) {
    // The expected positions keep an 8-pixel gap from the screen edge and from the icon. For the
    // bottom-right case, x is 1280 - 200 - 8 = 1072 and y is 877 - 60 - 8 = 809.
    const QRect screen(0, 0, 1280, 900);
    const QSize size(200, 60);
    struct Case {
        const char* what;
        QRect icon;
        QPoint expected;
    };
    const Case cases[] = {
        {"icon at the bottom right: above it, pulled in from the edge", {1256, 877, 22, 22}, {1072, 809}},
        {"icon at the top left: below it", {0, 0, 22, 22}, {8, 30}},
        {"icon in the top middle: centred below it", {630, 2, 20, 20}, {539, 30}},
        {"icon place unknown: top right corner", {}, {1072, 8}},
        {"icon off this screen: top right corner", {2000, 10, 22, 22}, {1072, 8}},
    };
    for (const Case& c : cases) {
        const QPoint at = BalloonWindow::placement(c.icon, size, screen);
        EXPECT_EQ(at, c.expected) << c.what;
        // Every case must fit on the screen and must not cover the icon. For the empty icon rect,
        // intersects() is false.
        EXPECT_TRUE(screen.contains(QRect(at, size))) << c.what;
        EXPECT_FALSE(QRect(at, size).intersects(c.icon)) << c.what;
    }
}

TEST(BalloonWindowTest, ShowsTheTextAndClosesAfterItsTime) {
    // QPointer turns null once the balloon deletes itself, and the wait at 140 relies on that. The
    // 50 passed to showNear is the time the balloon stays up, and the wait allows up to 2000.
    QPointer<BalloonWindow> balloon = new BalloonWindow("Warning", "The system did not detect the gaming mouse!", true);
    balloon->showNear({}, 50);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(balloon.data()));
    EXPECT_TRUE(balloon->windowTitle().contains("The system did not detect the gaming mouse!"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return balloon.isNull(); }, 2000)) << "closed and deleted after its time";
}

}  // namespace
}  // namespace qx17
