// The program's window on the emulated mouse through the real backends (no
// simulated mouse): the notices of plugging and unplugging, a switch made on
// the mouse, and Apply reaching the firmware.

#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/DeviceNotice.h"
#include "device/EmulatedMouse.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/MainWindowRegions.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

// Opens the main window on an emulated mouse that starts unplugged, then plugs it in, applies,
// sends a switch and unplugs it. Each step is checked by the tray balloons and by the firmware
// memory. start() writes a test skin and factory config, builds the real device backends with
// their udev monitor, and records every balloon as a title and text pair; balloonSeen waits up to
// 10 seconds for a given pair. The mouse is the first member, so it is destroyed last, after
// TearDown has released the window, tray and backends that hold its nodes.
struct Shown {
    QString title, text;
    bool operator==(const Shown&) const = default;
};

const Shown kDetected{"Info", "The system detect the gaming mouse."};
const Shown kNotDetected{"Warning", "The system did not detect the gaming mouse!"};

class EmulatedMouseWindowTest : public ::testing::Test {
protected:
    void start() {
        test::writeTestSkin(m_dir / "Skins");
        std::filesystem::create_directories(m_dir / "config");
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "str.ini", factoryLabelFile()).ok());
        auto backends = makeDeviceBackends({});
        ASSERT_TRUE(backends.ok());
        m_backends = std::move(*backends);
        // The plug and unplug notices checked below come through this monitor, so the test cannot
        // go on without it.
        ASSERT_TRUE(m_backends.monitor) << "the udev monitor runs on the emulated system";
        m_tray = std::make_unique<NotificationArea>(true, false);
        QObject::connect(m_tray.get(), &NotificationArea::balloonShown,
                         [this](const QString& title, const QString& text, int) {
                             m_balloons.push_back({title, text});
                         });
        m_window = std::make_unique<CHidMouseDlg>(MainWindowContext{m_dir / "config", m_dir / "Skins",
                                                                    *m_backends.enumerator, m_backends.monitor.get(),
                                                                    m_sleeper, m_messages, nullDebugLog(), *m_tray});
        m_window->initialise();
    }
    bool balloonSeen(const Shown& shown) {
        // qWaitFor keeps processing Qt events while it polls, so the monitor's notices and the
        // balloons they cause are handled during the wait.
        return QTest::qWaitFor(
            [&] { return std::find(m_balloons.begin(), m_balloons.end(), shown) != m_balloons.end(); }, 10000);
    }
    void TearDown() override {
        // Window first, then the tray it refers to, then the backends it was given.
        m_window.reset();
        m_tray.reset();
        m_backends = DeviceBackends{};
    }

    // The mouse outlives the program's handles on its nodes.
    test::EmulatedMouse m_mouse{SimulatedMouseOptions{}, false};
    test::TempDir m_dir;
    test::RecordingSleeper m_sleeper;
    test::RecordingMessageSink m_messages;
    DeviceBackends m_backends;
    std::unique_ptr<NotificationArea> m_tray;
    std::unique_ptr<CHidMouseDlg> m_window;
    std::vector<Shown> m_balloons;
};

TEST_F(EmulatedMouseWindowTest, PlugInApplyASwitchAndUnplugAsTheUserSeesThem) {
    start();
    // With the mouse unplugged at start, initialising shows exactly one balloon: not detected.
    EXPECT_EQ(m_balloons, std::vector<Shown>{kNotDetected});

    // Cleared so that balloonSeen checks only the balloons this plug-in causes.
    m_balloons.clear();
    m_mouse.plugIn();
    ASSERT_TRUE(balloonSeen(kDetected));
    EXPECT_FALSE(m_window->isVisible()) << "plugging in shows the notice, not the window";

    // Emitting activated stands for a click on the tray icon, which must show the window.
    emit m_tray->activated();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // Only the report rate is changed before clicking 2 pixels inside the Apply region. The memory
    // check right after the click expects the download to be complete by then.
    m_window->settings().record.reportRateCode = 2;
    const Region apply = mainwindow::kApply;
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(apply.left + 2, apply.top + 2));
    EXPECT_EQ(m_mouse.memory().reportRateCode, 2) << "Apply reached the mouse";
    EXPECT_TRUE(m_messages.messages.empty());

    m_mouse.sendSwitch(kNoticeKeyMatrix, 2);
    EXPECT_TRUE(balloonSeen({"Info", "Switch to key matrix 2"}));

    m_balloons.clear();
    m_mouse.unplug();
    ASSERT_TRUE(balloonSeen(kNotDetected));
    EXPECT_FALSE(m_window->isVisible()) << "unplugging hides the window";
}

}  // namespace
}  // namespace qx17
