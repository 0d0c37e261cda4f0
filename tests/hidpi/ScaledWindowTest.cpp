// The main window on a scaled screen (QT_SCALE_FACTOR set by the test's
// registration): drawn at the screen's own density with the skin's
// double-density images and texts at full resolution, not the 1x picture
// enlarged, while every click target stays where the window's pixels put it.

#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/BasicPage.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using namespace basicpage;

// How many 2x2 pixel blocks of the picture are not one colour: none at all
// when the picture is a smaller one with every pixel doubled.
int mixedBlocks(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        const auto* top = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* bottom = reinterpret_cast<const QRgb*>(image.constScanLine(y + 1));
        for (int x = 0; x + 1 < image.width(); x += 2)
            if (top[x] != top[x + 1] || top[x] != bottom[x] || top[x] != bottom[x + 1]) ++mixed;
    }
    return mixed;
}

TEST(ScaledWindowTest, DrawsAtTheScreenDensityAndKeepsClickTargets) {
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    test::TempDir config;
    ASSERT_TRUE(writeFileAtomically(config / "config.bin", factoryConfigFile()).ok());
    ASSERT_TRUE(writeFileAtomically(config / "str.ini", factoryLabelFile()).ok());
    test::RecordingSleeper sleeper;
    test::RecordingMessageSink messages;
    auto backends = makeDeviceBackends({true, 0});
    ASSERT_TRUE(backends.ok());
    NotificationArea tray(true, false);
    CHidMouseDlg window({config.path(), QX17_BUILD_SKINS_DIR, *backends->enumerator, backends->monitor.get(), sleeper,
                         messages, nullDebugLog(), tray});
    window.initialise();
    window.showFromNotificationArea();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), scale);

    const QImage grabbed = window.grab().toImage();
    EXPECT_EQ(grabbed.size(), (QSizeF(window.size()) * scale).toSize());
    if (scale == 2) {
        // Edges of the skin's pictures and every text line are drawn with
        // the screen's own pixels.
        EXPECT_GT(mixedBlocks(grabbed), 20000);
    }

    // Click targets: the tick box of stage 2 and the 250 Hz position.
    QTest::mouseClick(&window, Qt::LeftButton, {}, dpiTickBox(1).rect().center());
    EXPECT_EQ(window.settings().record.dpiStageEnabled[1], 0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, kRatePositions[1].rect().center());
    EXPECT_EQ(window.settings().record.reportRateCode, 4);
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace qx17
