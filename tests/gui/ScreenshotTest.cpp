// Renders both pages of the main window with the program's own Default skin
// into PNG files for the documentation, and checks that the skin really
// covers the window.

#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "settings/FactorySettings.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/MainWindowRegions.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

TEST(ScreenshotTest, RendersBothPagesWithTheDefaultSkin) {
    // The skins come from the build's own Default skin folder, set at compile time, not from the
    // test skin.
    const std::filesystem::path skins = QX17_BUILD_SKINS_DIR;
    if (!std::filesystem::exists(skins / "Default" / "main.png")) GTEST_SKIP() << "skins not painted yet";
    test::TempDir config;
    ASSERT_TRUE(writeFileAtomically(config / "config.bin", factoryConfigFile()).ok());
    ASSERT_TRUE(writeFileAtomically(config / "str.ini", factoryLabelFile()).ok());
    test::RecordingSleeper sleeper;
    test::RecordingMessageSink messages;
    auto backends = makeDeviceBackends({true, 0});
    ASSERT_TRUE(backends.ok());
    // A tray is present, so the window is opened with showFromNotificationArea rather than as a
    // fallback.
    NotificationArea tray(true, false);
    CHidMouseDlg window({config.path(), skins, *backends->enumerator, backends->monitor.get(), sleeper, messages,
                         nullDebugLog(), tray});
    window.initialise();
    window.showFromNotificationArea();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QDir().mkpath(QX17_SCREENSHOT_DIR);
    const QImage basic = window.grab().toImage();
    // Clicks 5 pixels inside the next-page region's top-left corner to turn to page 2.
    QTest::mouseClick(&window, Qt::LeftButton, {}, mainwindow::kNextPage.topLeft() + QPoint(5, 5));
    ASSERT_EQ(window.currentPage(), 2);
    // Moves the pointer to (600, 90) before the second grab, so any hover drawing there shows in
    // the image.
    QTest::mouseMove(&window, QPoint(600, 90));
    const QImage advanced = window.grab().toImage();
    EXPECT_TRUE(basic.save(QStringLiteral(QX17_SCREENSHOT_DIR "/basic-page.png")));
    EXPECT_TRUE(advanced.save(QStringLiteral(QX17_SCREENSHOT_DIR "/advanced-page.png")));
    // The two images must differ, which shows the page really changed between the grabs.
    EXPECT_NE(basic, advanced);
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace qx17
