// Renders the "Advanced Settings" page with the program's own Default skin in
// the four interface languages: with macros, during a recording, with the
// mouse-event list open and with the line menu shown.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "macros/qt/MacroSection.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordIni.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/MainWindowRegions.h"

namespace qx17 {
namespace {

// Takes screenshots of the Advanced Settings page in EN, CHS, CHT and RUS with the built Default
// skin, and skips the test if that skin has not been painted yet. Each language gets its own
// TempDir with the factory config.bin and str.ini, the language written into str.ini and three
// macros in record.ini, and a window built on device backends made with {true, 0}. The window goes
// to page 2, and four PNGs are saved per language: the macros, a recording of Ctrl+C, the open
// mouse-event list and the line menu. sendKey gives the window a key by its evdev code, passing it
// as the native scan code plus 8 with no Qt key set.
void sendKey(QWidget* to, QEvent::Type type, int evdevCode) {
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, static_cast<quint32>(evdevCode + 8), 0, 0);
    QApplication::sendEvent(to, &event);
}

TEST(AdvancedPageScreenshotTest, RendersThePageInEveryLanguage) {
    const std::filesystem::path skins = QX17_BUILD_SKINS_DIR;
    if (!std::filesystem::exists(skins / "Default" / "main.png")) GTEST_SKIP() << "skins not painted yet";
    QDir().mkpath(QX17_SCREENSHOT_DIR);
    const QString dir = QStringLiteral(QX17_SCREENSHOT_DIR);

    // A fresh config folder each time, so settings from one language never reach the next.
    for (const char* language : {"EN", "CHS", "CHT", "RUS"}) {
        SCOPED_TRACE(language);
        test::TempDir config;
        ASSERT_TRUE(writeFileAtomically(config / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(config / "str.ini", factoryLabelFile()).ok());
        ASSERT_TRUE(writeProfileString(config / "str.ini", "Skins", "Lan", language).ok());
        test::writeTextFile(config / "record.ini",
                            test::macroSection("Jump", "1", {"Space   Dn", "50 ms", "Space   Up"}) +
                                test::macroSection("Reload", "3", {"R   Dn", "50 ms", "R   Up", "120 ms"}) +
                                test::macroSection("Burst", "5",
                                                   {"L-Button   Dn", "30 ms", "L-Button   Up", "30 ms", "L-Button   Dn",
                                                    "30 ms", "L-Button   Up"}));
        test::RecordingSleeper sleeper;
        test::RecordingMessageSink messages;
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        NotificationArea tray(true, false);
        CHidMouseDlg window({config.path(), skins, *backends->enumerator, backends->monitor.get(), sleeper, messages,
                             nullDebugLog(), tray});
        window.initialise();
        window.showFromNotificationArea();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(&window, Qt::LeftButton, {}, mainwindow::kNextPage.topLeft() + QPoint(5, 5));
        ASSERT_EQ(window.currentPage(), 2);
        QTest::mouseMove(&window, QPoint(600, 90));
        auto save = [&](const QImage& image, const char* state) {
            // Files are named state first, then language, for example advanced-recording-RUS.png.
            EXPECT_TRUE(image.save(dir + QStringLiteral("/advanced-%1-%2.png").arg(state, language)));
        };
        save(window.grab().toImage(), "macros");

        auto* events = window.findChild<QListWidget*>(QStringLiteral("eventList"));
        ASSERT_NE(events, nullptr);
        QTest::mouseClick(&window, Qt::LeftButton, {}, macrosection::kStartRecording.topLeft() + QPoint(5, 5));
        // Ctrl down, C down, then release in reverse order, so the recording picture shows a
        // complete four-event sequence.
        for (int key : {KEY_LEFTCTRL, KEY_C}) sendKey(&window, QEvent::KeyPress, key);
        for (int key : {KEY_C, KEY_LEFTCTRL}) sendKey(&window, QEvent::KeyRelease, key);
        save(window.grab().toImage(), "recording");
        QTest::mouseClick(&window, Qt::LeftButton, {}, macrosection::kStopRecording.topLeft() + QPoint(5, 5));

        // The selector header is clicked twice: once to open the mouse-event list, and once after
        // the picture to close it again.
        QTest::mouseClick(&window, Qt::LeftButton, {}, macrosection::kSelectorHeader.topLeft() + QPoint(5, 5));
        auto* list = window.findChild<QListWidget*>(QStringLiteral("mouseEventList"));
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(3);
        save(window.grab().toImage(), "mouse-events");
        QTest::mouseClick(&window, Qt::LeftButton, {}, macrosection::kSelectorHeader.topLeft() + QPoint(5, 5));

        // The line menu is a window of its own: drawn into the picture where it opened.
        QImage withMenu;
        // Set up before the right press. withMenu is checked as soon as mousePress returns, so the
        // popup must be found, drawn at its own position mapped into window coordinates, and
        // closed while the press is still being handled.
        QTimer::singleShot(100, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // If no popup is active, withMenu stays null and the ASSERT after the press fails.
            if (!menu) return;
            withMenu = window.grab().toImage();
            QPainter painter(&withMenu);
            painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
            painter.end();
            menu->close();
        });
        const QPoint line = events->visualItemRect(events->item(1)).center();
        QMouseEvent move(QEvent::MouseMove, line, events->viewport()->mapToGlobal(line), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(events->viewport(), &move);
        QTest::mousePress(events->viewport(), Qt::RightButton, {}, line);
        ASSERT_FALSE(withMenu.isNull());
        save(withMenu, "line-menu");
    }
}

}  // namespace
}  // namespace qx17
