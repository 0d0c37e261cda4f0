// The GUI monkey: thousands of random clicks, key presses, hovers, page
// switches, list openings, plugs and unplugs on the real window (offscreen),
// from a seed it prints. Set QX17_MONKEY_SEED to repeat a run and
// QX17_MONKEY_STEPS to make it longer. Nothing may crash, the record stays
// valid (each field in its range or as loaded) and the files stay whole.

#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/DpiTable.h"
#include "device/simulated/SimulatedDevice.h"
#include "macros/MacroStore.h"
#include "macros/qt/MacroSection.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/AdvancedPage.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/PointerSection.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace qx17 {
namespace {

using namespace mainwindow;

// Catches the web-address click so no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Counts the web-address clicks the window made, printed in the summary at the end.
    int opened = 0;
public slots:
    // Its name must match the "open" method name handed to setUrlHandler.
    void open(const QUrl&) { ++opened; }
};

// Unset or empty gives the fallback; text that is not a number gives 0 from strtoul, so
// QX17_MONKEY_STEPS=abc runs no steps.
unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Every field the pages can change is in its range, or still holds what
// was loaded; bytes the program keeps as loaded are untouched.
void expectRecordValid(const SettingsRecord& r, const SettingsRecord& loaded, std::uint8_t sensorType) {
    // A field passes when it is in range or still equals its loaded value, so an out-of-range
    // value that came from the file is not blamed on the pages.
    auto check = [](const char* field, std::size_t i, int value, int loadedValue, bool inRange) {
        EXPECT_TRUE(inRange || value == loadedValue) << field << "[" << i << "] = " << value;
    };
    // Both key configurations are checked, not only the one on show.
    for (int which : {1, 2}) {
        const KeyConfig& k = r.keyConfig(which);
        const KeyConfig& l = loaded.keyConfig(which);
        for (std::size_t s = 0; s < kButtonSlots; ++s) {
            check("functionKind", s, k.functionKind[s], l.functionKind[s], k.functionKind[s] <= 15);
            check("macroNumber", s, k.macroNumber[s], l.macroNumber[s], k.macroNumber[s] < kMacroSlots);
            check("macroRepeatMode", s, k.macroRepeatMode[s], l.macroRepeatMode[s], k.macroRepeatMode[s] <= 2);
            // Only a lower bound is checked for the fire-key speed.
            check("fireKeySpeed", s, k.fireKeySpeed[s], l.fireKeySpeed[s], k.fireKeySpeed[s] >= 5);
        }
    }
    const std::uint8_t rate = r.reportRateCode;
    // Only 1, 2, 4 and 8 pass; 3 passes only if 3 was loaded.
    check("reportRateCode", 0, rate, loaded.reportRateCode, rate == 1 || rate == 2 || rate == 4 || rate == 8);
    // The number of DPI levels depends on the sensor type, so a level index is valid only below
    // that table's size.
    const std::size_t levels = dpiTable(sensorType).size();
    for (std::size_t s = 0; s < kDpiStages; ++s) {
        check("dpiLevel", s, r.dpiLevel[s], loaded.dpiLevel[s], r.dpiLevel[s] < levels);
        check("dpiStageEnabled", s, r.dpiStageEnabled[s], loaded.dpiStageEnabled[s], r.dpiStageEnabled[s] <= 1);
    }
    check("ledMode", 0, r.ledMode, loaded.ledMode, r.ledMode >= 1 && r.ledMode <= 3);
    check("shownKeyConfig", 0, r.shownKeyConfig, loaded.shownKeyConfig, r.shownKeyConfig <= 1);
    check("pointerPrecision", 0, r.pointerPrecision, loaded.pointerPrecision, r.pointerPrecision <= 1);
    check("wheelPageScroll", 0, r.wheelPageScroll, loaded.wheelPageScroll, r.wheelPageScroll <= 1);
    // Each tuple holds copies of the three values, all checked against the same range of 1 to 11.
    for (auto [name, value, loadedValue] :
         {std::tuple{"pointerSpeed", r.pointerSpeed, loaded.pointerSpeed},
          std::tuple{"wheelScrollLines", r.wheelScrollLines, loaded.wheelScrollLines},
          std::tuple{"doubleClickSpeed", r.doubleClickSpeed, loaded.doubleClickSpeed}})
        check(name, 0, value, loadedValue, value >= 1 && value <= 11);
    // Reserved bytes must match exactly; no range applies to them.
    EXPECT_EQ(r.reserved1920, loaded.reserved1920);
    EXPECT_EQ(r.reserved1926, loaded.reserved1926);
    EXPECT_EQ(r.reserved1954, loaded.reserved1954);
}

// config.bin keeps its size, str.ini and record.ini read, and no
// temporary file is left beside them.
void expectFilesWhole(const std::filesystem::path& folder) {
    const auto config = readWholeFile(folder / kConfigFileName);
    // An ASSERT here returns only from this helper; the test body goes on and stops at its
    // HasFailure check.
    ASSERT_TRUE(config.ok());
    EXPECT_EQ(config->size(), kConfigFileSize);
    const auto labels = IniFile::load(folder / "str.ini");
    ASSERT_TRUE(labels.ok());
    EXPECT_FALSE(readLanguageCode(*labels).empty());
    EXPECT_TRUE(MacroStore(folder / "record.ini").readAllMacros().has_value());
    // Any name containing ".tmp-" counts as a temporary left behind by an interrupted write.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(GuiMonkey, ThousandsOfRandomActionsLeaveTheRecordValidAndTheFilesWhole) {
    // The random_device default is computed even when the variable is set, but is then not used.
    const unsigned long seed = envNumber("QX17_MONKEY_SEED", std::random_device{}());
    const unsigned long steps = envNumber("QX17_MONKEY_STEPS", 5000);
    std::printf("GUI monkey: seed %lu, %lu steps (QX17_MONKEY_SEED=%lu repeats this run)\n", seed, steps, seed);
    // Every failure from here on carries the seed, so a failing run can be repeated.
    SCOPED_TRACE("QX17_MONKEY_SEED=" + std::to_string(seed));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    // below(n) is uniform over 0 to n-1, so below(4) == 0 happens one time in four; n must be at
    // least 1.
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    test::TempDir dir;
    const auto folder = dir / "config";
    test::writeTestSkin(dir / "Skins");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeFileAtomically(folder / kConfigFileName, factoryConfigFile()).ok());
    ASSERT_TRUE(writeFileAtomically(folder / "str.ini", factoryLabelFile()).ok());
    // One macro with two events, so the macro list and event list start out with something to
    // click.
    ASSERT_TRUE(writeFileAtomically(folder / "record.ini",
                                    std::string("[Jump]\r\nMacroLoopTimes=1\r\nItemCount=2\r\nItem0=A   Dn\r\n"
                                                "Item1=A   Up\r\n"))
                    .ok());
    // The files above were written from the factory data, so the factory record is what the window
    // loads and what every check compares against.
    const SettingsRecord loaded = factoryRecord();

    UrlCatcher urls;
    // Both schemes go to the catcher; they are unset at the end because urls is destroyed with the
    // test.
    QDesktopServices::setUrlHandler("http", &urls, "open");
    QDesktopServices::setUrlHandler("https", &urls, "open");

    auto backends = makeDeviceBackends({true, 0});
    ASSERT_TRUE(backends.ok());
    SimulatedDevice& device = *backends->simulated;
    test::RecordingSleeper sleeper;
    test::RecordingMessageSink messages;
    NotificationArea tray(true, false);
    CHidMouseDlg window(MainWindowContext{folder, dir / "Skins", *backends->enumerator, backends->monitor.get(),
                                          sleeper, messages, nullDebugLog(), tray});
    // Initialised before it is shown, so the first page is drawn from the loaded record.
    window.initialise();
    window.showFromNotificationArea();

    // A dialog or list left open would stop the run: close it from its own
    // event loop.
    QTimer closer;
    // Timers also fire inside the nested loops of exec() and of open popups, so this can close
    // what would otherwise block the run.
    QObject::connect(&closer, &QTimer::timeout, [] {
        // A popup is closed first, since it sits above any modal dialog.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) modal->close();
    });
    closer.start(50);

    // The window's and the pages' own rectangles get extra clicks; child
    // controls the pages create are found as they appear.
    std::vector<Region> targets{kOk,
                                kApply,
                                kCancel,
                                kSkins,
                                kHide,
                                kClose,
                                kPreviousPage,
                                kNextPage,
                                kWebAddress,
                                kPageTitle,
                                basicpage::kModeA,
                                basicpage::kModeB,
                                basicpage::kKeyDefault,
                                pointersection::kPrecisionBox,
                                pointersection::kPageScrollBox,
                                pointersection::kPointerDefault,
                                macrosection::kNewMacro,
                                macrosection::kDeleteMacro,
                                macrosection::kConfirmMacro,
                                macrosection::kSelectorHeader,
                                macrosection::kStartRecording,
                                macrosection::kStopRecording,
                                macrosection::kMacroList,
                                macrosection::kEventList};
    // Every control of both pages: the button boxes, report rates, DPI steps,
    // ticks and swatches, lighting headers and the pointer sliders.
    for (int slot = 0; slot < 7; ++slot) targets.push_back(basicpage::buttonBox(slot));
    for (const Region& rate : basicpage::kRatePositions) targets.push_back(rate);
    for (int stage = 0; stage < 4; ++stage) {
        targets.push_back(basicpage::dpiTickBox(stage));
        targets.push_back(basicpage::dpiSwatch(stage));
        // Twelve steps for each of four stages, plus a tick box and a swatch each: 56 targets for
        // DPI.
        for (int step = 1; step <= 12; ++step) targets.push_back(basicpage::dpiStep(stage, step));
    }
    for (const Region& header : basicpage::kLightingHeaders) targets.push_back(header);
    for (const int top :
         {pointersection::kSpeedSliderTop, pointersection::kScrollSliderTop, pointersection::kDoubleClickSliderTop})
        for (int n = 1; n <= pointersection::kSegments; ++n) targets.push_back(pointersection::segment(top, n));
    auto randomChild = [&]() -> QWidget* {
        QList<QWidget*> shown;
        for (QWidget* child : window.findChildren<QWidget*>())
            if (child->isVisible()) shown.push_back(child);
        // Null when no child is visible, in which case the window keeps the input.
        return shown.isEmpty() ? nullptr : shown[below(static_cast<int>(shown.size()))];
    };
    const int keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space,
                        Qt::Key_Up,  Qt::Key_Down,    Qt::Key_Left,   Qt::Key_Right,  Qt::Key_A,
                        Qt::Key_1,   Qt::Key_F4,      Qt::Key_Home,   Qt::Key_End,    Qt::Key_PageDown};
    // max(1, ...) keeps below() valid for a zero-sized widget, which then always gets the point
    // (0, 0).
    auto randomPointIn = [&](const QWidget& w) {
        return QPoint(below(std::max(1, w.width())), below(std::max(1, w.height())));
    };
    // Points reach 10 pixels past every edge: with width 875, x runs from -10 to 884, so clicks
    // outside the window are tried too.
    auto randomPoint = [&] { return QPoint(below(window.width() + 20) - 10, below(window.height() + 20) - 10); };

    int plugs = 0, unplugs = 0;
    for (unsigned long step = 0; step < steps; ++step) {
        // Whatever has focus gets the input: a list that opened, else the window.
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &window;
        // One step in four, while no popup is open, the input goes to a random visible child
        // instead.
        if (target == &window && below(4) == 0)
            if (QWidget* child = randomChild()) target = child;
        // Of 100: 35 clicks, 25 moves, 20 keys, 8 page switches, 6 plug toggles and 6 tray
        // restores.
        const int action = below(100);
        if (action < 35) {
            const Region& r = targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))];
            // One time in three the point lies inside the region, inset by one pixel: left 10,
            // right 30 gives x from 11 to 28; otherwise anywhere around the window.
            const QPoint p = below(3) == 0 ? QPoint(r.left + 1 + below(std::max(1, r.right - r.left - 2)),
                                                    r.top + 1 + below(std::max(1, r.bottom - r.top - 2)))
                                           : randomPoint();
            const Qt::MouseButton button = below(8) == 0 ? Qt::RightButton : Qt::LeftButton;
            // p is in window coordinates, so it is used only when the target is the window; a
            // child or popup gets a point of its own.
            if (below(10) == 0)
                QTest::mouseDClick(target, button, {}, target == &window ? p : randomPointIn(*target));
            else
                QTest::mouseClick(target, button, {}, target == &window ? p : randomPointIn(*target));
        } else if (action < 60) {
            QTest::mouseMove(target, target == &window ? randomPoint() : randomPointIn(*target));
        } else if (action < 80) {
            const Qt::KeyboardModifiers modifiers = below(5) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
            // Fifteen keys, one picked at random; one press in five adds Shift.
            QTest::keyClick(target, static_cast<Qt::Key>(keys[below(std::size(keys))]), modifiers);
        } else if (action < 88) {
            if (below(2) == 0)
                window.showBasicPage();
            else
                window.showAdvancedPage();
        } else if (action < 94) {
            // Each toggle flips the simulated mouse between plugged and unplugged.
            if (device.plugged()) {
                device.unplug();
                ++unplugs;
            } else {
                device.plug();
                ++plugs;
            }
        } else {
            // The tray icon: brings the window back after a hide or unplug.
            window.showFromNotificationArea();
        }
        // Queued work the action started runs now, before the record is checked.
        QCoreApplication::processEvents();

        // Sensor type 0 picks the DPI table the levels are checked against.
        expectRecordValid(window.settings().record, loaded, 0);
        // Every hundredth step, starting with step 0, the files on disk are checked as well.
        if (step % 100 == 0) expectFilesWhole(folder);
        // The run stops at the first failing step and names it, since later steps would only
        // repeat the failure.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "at step " << step;
            break;
        }
    }
    // Stopped before the last check so nothing is closed while the files are read.
    closer.stop();
    expectFilesWhole(folder);
    std::printf(
        "GUI monkey: %d unplugs, %d plugs, %zu exchanges with the mouse, %zu messages, %d web-address "
        "clicks\n",
        unplugs, plugs, device.mouse().traffic().size(), messages.messages.size(), urls.opened);
    // Without this the handlers would still point at urls after it is destroyed.
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
}

}  // namespace
}  // namespace qx17

#include "GuiMonkeyTest.moc"
