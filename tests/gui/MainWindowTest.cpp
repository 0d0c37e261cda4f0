/*
 * Drives the main window as a user would, with mouse clicks on skin regions, tray signals and
 * events from the simulated mouse. Each test calls start, which writes the skin and a first-start
 * settings folder into a temporary directory, builds the backends and records every tray balloon,
 * then initialises the window, which stays hidden until the tray is activated. Results are read
 * back from pixels of a grab() compared with the skin's colours, from the simulated mouse's
 * memory, and from config.bin compared with configFileBytes.
 */
#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/simulated/SimulatedDevice.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/MainWindowRegions.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using namespace mainwindow;
using test::kAdvancedColor;
using test::kBasicColor;
using test::kButtonNormalColor;
using test::kButtonOverColor;
using test::kSmallNormalColor;
using test::kSmallOverColor;

// One balloon notice as the tray reported it; the defaulted == lets whole vectors of notices be
// compared.
struct Shown {
    QString title, text;
    int timeoutMs;
    bool operator==(const Shown&) const = default;
};

// The plug notices use a 100 ms timeout, while the switch notices expected later use 5000.
const Shown kDetected{"Info", "The system detect the gaming mouse.", 100};
const Shown kNotDetected{"Warning", "The system did not detect the gaming mouse!", 100};

// An empty spot of the background, away from every region.
const QPoint kEmpty{600, 90};

// Two pixels right of and below the region's top-left corner, inside any region larger than that.
QPoint inside(const Region& region) { return {region.left + 2, region.top + 2}; }

class MainWindowTest : public ::testing::Test {
protected:
    // With plugged false, the mouse is removed before the window exists. trayPresent goes to the
    // tray as its first argument.
    void start(bool plugged = true, const char* language = "EN", bool trayPresent = true) {
        test::writeTestSkin(m_dir / "Skins");
        std::filesystem::create_directories(m_dir / "config");
        // A settings folder as a first start leaves it.
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "str.ini", factoryLabelFile()).ok());
        ASSERT_TRUE(writeProfileString(m_dir / "config" / "str.ini", "Skins", "Lan", language).ok());
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        m_backends = std::move(*backends);
        if (!plugged) {
            unplugMouse();
            m_backends.monitor->takeEvents();  // the mouse was never there for this program
        }
        m_tray = std::make_unique<NotificationArea>(trayPresent, false);
        // The lambda captures this; the fixture outlives the tray, so the connection never
        // outlives m_balloons.
        QObject::connect(m_tray.get(), &NotificationArea::balloonShown,
                         [this](const QString& title, const QString& text, int timeoutMs) {
                             m_balloons.push_back({title, text, timeoutMs});
                         });
        m_window = std::make_unique<CHidMouseDlg>(MainWindowContext{m_dir / "config", m_dir / "Skins",
                                                                    *m_backends.enumerator, m_backends.monitor.get(),
                                                                    m_sleeper, m_messages, nullDebugLog(), *m_tray});
        m_window->initialise();
    }

    void unplugMouse() { m_backends.simulated->unplug(); }
    const MouseMemory& mouseMemory() { return m_backends.simulated->mouse().memory(); }
    Bytes configFile() {
        auto bytes = readWholeFile(m_dir / "config" / "config.bin");
        // An unreadable file gives empty bytes, which never equal a written config.
        return bytes ? *bytes : Bytes{};
    }

    // A click on the tray icon.
    void showWindow() {
        emit m_tray->activated();
        // The ASSERT only ends showWindow itself; the calling test goes on after a failure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // What the user sees at a point of the window.
    QColor seen(QPoint point) { return m_window->grab().toImage().pixelColor(point); }
    // The hover image comes from a timer: wait (up to a second, for loaded
    // machines) until the point shows `expected`, and answer what it shows.
    QColor seenOnceSettled(QPoint point, const QColor& expected) {
        // Polls every 5 ms for up to a second and returns the last colour seen, so a timeout still
        // reports what was on screen.
        QElapsedTimer clock;
        clock.start();
        QColor now = seen(point);
        while (now != expected && clock.elapsed() < 1000) {
            QTest::qWait(5);
            now = seen(point);
        }
        return now;
    }
    void click(QPoint point) { QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point); }
    void moveTo(QPoint point) {
        QTest::mouseMove(m_window.get(), point);
        QTest::qWait(30);  // longer than the hover time
    }

    test::TempDir m_dir;
    test::RecordingSleeper m_sleeper;
    test::RecordingMessageSink m_messages;
    DeviceBackends m_backends;
    std::unique_ptr<NotificationArea> m_tray;
    std::unique_ptr<CHidMouseDlg> m_window;
    std::vector<Shown> m_balloons;
};

// The detected notice comes at start, the window waits hidden at the skin's size, and the first
// show draws the basic page, page 1.
TEST_F(MainWindowTest, StartsHiddenWithTheMouseAndShowsTheBasicPageOnTrayClick) {
    start();
    EXPECT_EQ(m_balloons, std::vector<Shown>{kDetected});
    EXPECT_FALSE(m_window->isVisible()) << "the program starts as its tray icon";
    EXPECT_EQ(m_window->size(), QSize(test::kSkinWidth, test::kSkinHeight)) << "sized to main.png";
    showWindow();
    EXPECT_EQ(m_window->currentPage(), 1);
    EXPECT_EQ(seen(kEmpty), kBasicColor);
    EXPECT_EQ(seen(inside(kOk)), kButtonNormalColor);
    EXPECT_EQ(seen(inside(kClose)), kSmallNormalColor);
}

TEST_F(MainWindowTest, TheStartNoticeSpeaksTheConfiguredLanguage) {
    start(true, "CHS");
    EXPECT_EQ(m_balloons, (std::vector<Shown>{{"Info", "系统检测到游戏鼠标。", 100}}));
}

// Without the mouse there is no page (page 0) and each tray activation only repeats the notice.
TEST_F(MainWindowTest, WithoutTheMouseATrayClickOnlyRepeatsTheNotice) {
    start(false);
    EXPECT_EQ(m_balloons, std::vector<Shown>{kNotDetected});
    EXPECT_EQ(m_window->currentPage(), 0);
    emit m_tray->activated();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_balloons, (std::vector<Shown>{kNotDetected, kNotDetected}));
}

TEST_F(MainWindowTest, PageButtonsSwitchPagesAndPreviousOnBasicChangesNothing) {
    start();
    showWindow();
    // The whole image is compared, so Previous on the first page must redraw nothing at all.
    const QImage before = m_window->grab().toImage();
    click(inside(kPreviousPage));
    EXPECT_EQ(m_window->currentPage(), 1);
    EXPECT_EQ(m_window->grab().toImage(), before);

    click(inside(kNextPage));
    EXPECT_EQ(m_window->currentPage(), 2);
    EXPECT_EQ(seen(kEmpty), kAdvancedColor);
    click(inside(kPreviousPage));
    EXPECT_EQ(m_window->currentPage(), 1);
    EXPECT_EQ(seen(kEmpty), kBasicColor);
}

// Every listed region shows its over colour while hovered and its normal colour after the pointer
// leaves.
TEST_F(MainWindowTest, HoverShowsTheOverImageAndMovingAwayRestoresIt) {
    struct Case {
        Region region;
        QColor normal, over;
    };
    const Case cases[] = {
        {kOk, kButtonNormalColor, kButtonOverColor},
        {kCancel, kButtonNormalColor, kButtonOverColor},
        {kClose, kSmallNormalColor, kSmallOverColor},
        {kNextPage, kSmallNormalColor, kSmallOverColor},
        {basicpage::kKeyDefault, kButtonNormalColor, kButtonOverColor},
    };
    start();
    showWindow();
    for (const Case& c : cases) {
        moveTo(inside(c.region));
        EXPECT_EQ(seenOnceSettled(inside(c.region), c.over), c.over) << c.region.left << "," << c.region.top;
        moveTo(kEmpty);
        EXPECT_EQ(seenOnceSettled(inside(c.region), c.normal), c.normal) << c.region.left << "," << c.region.top;
    }
    // Moving straight from one region to the next leaves only the new one hovered.
    const int decoded = m_window->style().images.decodeCount();
    moveTo(inside(kOk));
    moveTo(inside(kApply));
    EXPECT_EQ(seenOnceSettled(inside(kApply), kButtonOverColor), kButtonOverColor);
    EXPECT_EQ(seen(inside(kOk)), kButtonNormalColor);
    EXPECT_EQ(m_window->style().images.decodeCount(), decoded) << "repaints reuse the decoded images";
}

// OK sends the record to the mouse, makes it the applied snapshot, saves it, then hides.
TEST_F(MainWindowTest, OkSendsTheSettingsSavesThemAndHides) {
    start();
    showWindow();
    SettingsState& settings = m_window->settings();
    settings.record.reportRateCode = 4;
    click(inside(kOk));
    EXPECT_EQ(mouseMemory().reportRateCode, 4);
    EXPECT_EQ(settings.appliedSnapshot, settings.record);
    EXPECT_EQ(configFile(), configFileBytes(settings.record, 1));
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(MainWindowTest, ApplySendsTheSettingsAndLeavesTheWindowShown) {
    start();
    showWindow();
    m_window->settings().record.reportRateCode = 2;
    click(inside(kApply));
    EXPECT_EQ(mouseMemory().reportRateCode, 2);
    EXPECT_TRUE(m_window->isVisible());
}

// Cancel discards edits, including a mode chosen by click, and marks the view for redraw. Showing
// again draws mode A, the restored selection, and clears the pending redraw.
TEST_F(MainWindowTest, CancelRestoresTheLastAppliedStateAndRedrawsOnNextShow) {
    start();
    showWindow();
    SettingsState& settings = m_window->settings();
    const SettingsRecord applied = settings.record;
    settings.record.pointerSpeed = 17;
    click(inside(basicpage::kModeB));
    EXPECT_EQ(seen(inside(basicpage::kModeB)), kButtonOverColor);
    click(inside(kCancel));
    EXPECT_EQ(settings.record, applied);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_window->redrawPending());
    showWindow();
    EXPECT_FALSE(m_window->redrawPending());
    EXPECT_EQ(seen(inside(basicpage::kModeA)), kButtonOverColor) << "the restored view is drawn";
    EXPECT_EQ(seen(inside(basicpage::kModeB)), kButtonNormalColor);
}

// Each key hides the window but neither applies the edit nor undoes it. The edit is one pointer
// step, cast back to the field's 8-bit type.
TEST_F(MainWindowTest, EnterAndEscapeOnlyHide) {
    start();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        showWindow();
        SettingsState& settings = m_window->settings();
        const MouseMemory before = mouseMemory();
        settings.record.pointerSpeed = static_cast<std::uint8_t>(settings.record.pointerSpeed + 1);
        const SettingsRecord edited = settings.record;
        QTest::keyClick(m_window.get(), key);
        EXPECT_FALSE(m_window->isVisible()) << key;
        EXPECT_EQ(settings.record, edited) << "nothing undone";
        EXPECT_NE(settings.appliedSnapshot, edited) << "nothing applied";
        EXPECT_EQ(mouseMemory(), before);
    }
}

// An unplug hides a shown window within three seconds, and while unplugged OK and Apply send
// nothing and save nothing.
TEST_F(MainWindowTest, UnplugHidesTheWindowAndReplugOnlyTellsSo) {
    start();
    showWindow();
    m_balloons.clear();
    unplugMouse();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 3000));
    EXPECT_FALSE(m_window->mousePresent());
    EXPECT_EQ(m_balloons, std::vector<Shown>{kNotDetected});

    // Without the mouse OK and Apply do nothing at all.
    m_window->showWindow();
    SettingsState& settings = m_window->settings();
    settings.record.reportRateCode = 2;
    const Bytes saved = configFile();
    click(inside(kOk));
    click(inside(kApply));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_NE(settings.appliedSnapshot, settings.record);
    EXPECT_EQ(configFile(), saved);
    m_window->hideWindow();

    // Plugged in again: the notice, but the window stays hidden.
    m_balloons.clear();
    // Replugging gives the detected notice but does not show the window.
    m_backends.simulated->plug();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->mousePresent(); }, 3000));
    EXPECT_EQ(m_balloons, std::vector<Shown>{kDetected});
    EXPECT_FALSE(m_window->isVisible());
}

// Switch presses on the mouse become five-second notices; matrix 3 gives none.
TEST_F(MainWindowTest, SwitchesMadeOnTheMouseBecomeNotices) {
    start();
    m_balloons.clear();
    m_backends.simulated->pressSwitch({kNoticeKeyMatrix, 2});
    m_backends.simulated->pressSwitch({kNoticeKeyMatrix, 3});  // no such matrix: nothing shown
    m_backends.simulated->pressSwitch({kNoticeReportRate, 8});
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_balloons.size() >= 2; }, 3000));
    // An extra 50 ms after the second notice lets any further balloon arrive before the exact
    // comparison.
    QTest::qWait(50);
    EXPECT_EQ(m_balloons, (std::vector<Shown>{{"Info", "Switch to key matrix 2", 5000},
                                              {"Info", "Switch report rate into 125HZ", 5000}}));
}

// Hide only hides. Close asks to exit once and removes the tray icon without saving the edit made
// just before.
TEST_F(MainWindowTest, CloseRegionExitsWithoutSavingAndHideRegionHides) {
    start();
    showWindow();
    QSignalSpy exits(m_window.get(), &CHidMouseDlg::exitRequested);
    click(inside(kHide));
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(exits.count(), 0);
    showWindow();
    const Bytes before = configFile();
    m_window->settings().record.reportRateCode = 8;
    click(inside(kClose));
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(m_tray->iconShown());
    EXPECT_EQ(configFile(), before) << "nothing is saved";
}

// With no tray, Escape minimises the window instead of hiding it.
TEST_F(MainWindowTest, WithoutANotificationAreaHidingMinimisesSoTheWindowStaysReachable) {
    start(true, "EN", false);
    EXPECT_EQ(m_balloons, std::vector<Shown>{kDetected}) << "notices still reach the user";
    m_window->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_window->isMinimized());
}

// The tray menu has a single Exit action in the configured language; triggering it requests exit
// once and removes the icon.
TEST_F(MainWindowTest, TrayMenuExitInTheLanguageRemovesTheIconAndEnds) {
    start(true, "CHS");
    ASSERT_NE(m_tray->menu(), nullptr);
    ASSERT_EQ(m_tray->menu()->actions().size(), 1);
    QAction* exit = m_tray->menu()->actions().front();
    EXPECT_EQ(exit->text(), qs(uiTexts(Language::SimplifiedChinese).exit));
    EXPECT_TRUE(m_tray->iconShown());
    QSignalSpy exits(m_window.get(), &CHidMouseDlg::exitRequested);
    exit->trigger();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(m_tray->iconShown());
}

// Clicks on regions act on them; only a click on empty background asks to drag the window.
TEST_F(MainWindowTest, ClickOnEmptyBackgroundDragsTheWindowButNotOnARegion) {
    start();
    showWindow();
    QSignalSpy drags(m_window.get(), &CHidMouseDlg::windowDragRequested);
    click(inside(basicpage::kModeA));
    click(inside(kNextPage));
    EXPECT_EQ(drags.count(), 0);
    click(kEmpty);
    EXPECT_EQ(drags.count(), 1);
}

}  // namespace
}  // namespace qx17
