// The Basic page as a user meets it: real clicks at the page's rectangles on
// the program window, with the simulated mouse, scripted dialogs and a
// scripted colour chooser.

#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "buttons/KeyTables.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/SettingsDownload.h"
#include "device/simulated/SimulatedDevice.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/ScriptedAssignmentDialogs.h"
#include "support/ScriptedColourChooser.h"
#include "support/TempDir.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/DropDownList.h"
#include "ui/qt/MainWindowRegions.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using namespace basicpage;
using namespace test;

// Drives the Basic page as a user would, clicking inside its regions on a real window backed by
// the simulated mouse, scripted assignment dialogs and a scripted colour chooser. The fixture's
// start() lays out a settings folder, builds the backends, tray and window, and shows the window
// by emitting the tray's activated signal; stop() tears them down. hover() and choose() move into
// a list row twice and then click it. Each test checks its result through the settings record, the
// label table, pixel colours of a fresh grab, the saved files and the simulated mouse's memory.
QPoint inside(const Region& region) { return {region.left + 3, region.top + 3}; }

// m_dir outlives stop(), so a later start(…, false) reads back whatever the previous window saved
// there.
class BasicPageTest : public ::testing::Test {
protected:
    // A settings folder as the first start leaves it, then the window shown.
    void start(int sensorType = 0, bool freshFolder = true) {
        // With freshFolder false the files written by the previous run are kept, which is how the
        // restart check sees saved edits.
        if (freshFolder) {
            writeTestSkin(m_dir / "Skins");
            std::filesystem::create_directories(m_dir / "config");
            ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "config.bin", factoryConfigFile()).ok());
            ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "str.ini", factoryLabelFile()).ok());
        }
        auto backends = makeDeviceBackends({true, sensorType});
        // An ASSERT inside this helper returns only from start(); the failure is still recorded
        // for the test.
        ASSERT_TRUE(backends.ok());
        m_backends = std::move(*backends);
        m_tray = std::make_unique<NotificationArea>(true, false);
        MainWindowContext context{m_dir / "config", m_dir / "Skins", *m_backends.enumerator, m_backends.monitor.get(),
                                  m_sleeper,        m_messages,      nullDebugLog(),         *m_tray};
        context.assignmentDialogs = &m_dialogs;
        context.colourChooser = &m_colours;
        m_window = std::make_unique<CHidMouseDlg>(std::move(context));
        m_window->initialise();
        // Emitting the tray's signal shows the window the way a tray click does.
        emit m_tray->activated();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // Page 1 is the one shown at start, and page() casts it to BasicPage.
        ASSERT_EQ(m_window->currentPage(), 1);
    }
    // Tears down in the reverse of the order start() builds: window first, then tray, then
    // backends.
    void stop() {
        m_window.reset();
        m_tray.reset();
        m_backends = {};
    }

    // Re-reads the shown page on each call, so callers never hold on to a stale pointer.
    BasicPage& page() {
        auto* shown = dynamic_cast<BasicPage*>(m_window->shownPage());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // The window's live record. Tests compare it with expected values and in one place write to it
    // directly before a click.
    SettingsRecord& record() { return m_window->settings().record; }
    // Config 1 and 2 are the Mode A and Mode B key sets; label(1, 2) follows
    // keyConfig1.functionKind[2].
    const std::string& label(int config, int slot) { return m_window->labels()[labelIndex(config, slot)]; }
    // Grabs the whole window on each call, so the colour reflects the latest paint.
    QColor seen(QPoint point) { return m_window->grab().toImage().pixelColor(point); }
    void click(QPoint point) { QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point); }

    // The centre of a row of an open list, in the list's viewport.
    static QPoint rowCentre(DropDownList* list, int row) { return list->visualItemRect(list->item(row)).center(); }
    // Ends with processEvents, so the selection and any sub-list exist before the caller checks
    // them.
    static void hover(DropDownList* list, int row) {
        // The first move into a widget may only enter it; the second one moves.
        QTest::mouseMove(list->viewport(), rowCentre(list, row) - QPoint(2, 0));
        QTest::mouseMove(list->viewport(), rowCentre(list, row));
        QApplication::processEvents();
    }
    // Hovers before clicking, because the list chooses the selected row under the pointer.
    static void choose(DropDownList* list, int row) {
        hover(list, row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
        QApplication::processEvents();
    }
    // Opens the function list of a slot and chooses an entry.
    void chooseFunction(int slot, int entry) {
        click(inside(buttonBox(slot)));
        ASSERT_NE(page().functionList(), nullptr);
        choose(page().functionList(), entry);
    }
    // Header index is the enum's value; after a choice, the list must already be closed.
    void chooseLighting(LightingList list, int item) {
        click(inside(kLightingHeaders[static_cast<std::size_t>(list)]));
        ASSERT_NE(page().lightingList(list), nullptr);
        choose(page().lightingList(list), item);
        EXPECT_EQ(page().lightingList(list), nullptr);
    }

    TempDir m_dir;
    RecordingSleeper m_sleeper;
    RecordingMessageSink m_messages;
    ScriptedAssignmentDialogs m_dialogs;
    ScriptedColourChooser m_colours;
    DeviceBackends m_backends;
    std::unique_ptr<NotificationArea> m_tray;
    std::unique_ptr<CHidMouseDlg> m_window;
};

// The test skin paints boxes in plain colours, so one pixel tells which image is drawn. Two moves
// are needed, and the over image may arrive after a repaint, hence qWaitFor with up to 2000 ms.
TEST_F(BasicPageTest, BoxesShowTheLabelsAndHoverDrawsTheOverImage) {
    start();
    EXPECT_EQ(seen(inside(buttonBox(6))), kBoxNormalColor);
    EXPECT_EQ(label(1, 5), "DPI +") << "the first run gives the default labels";
    const auto shows = [&](const QColor& color) {
        return QTest::qWaitFor([&] { return seen(inside(buttonBox(6))) == color; }, 2000);
    };
    QTest::mouseMove(m_window.get(), inside(buttonBox(6)) + QPoint(1, 0));
    QTest::mouseMove(m_window.get(), inside(buttonBox(6)));
    EXPECT_TRUE(shows(kBoxOverColor));
    // (600, 90) lies outside every box on the page, so the box returns to its normal image.
    QTest::mouseMove(m_window.get(), {600, 90});
    EXPECT_TRUE(shows(kBoxNormalColor));
}

// The count is taken after the first show; every click below repaints different images, so an
// unchanged count means all images were decoded once and reused.
TEST_F(BasicPageTest, NoImageIsDecodedAfterTheFirstShow) {
    start();
    const int decoded = m_window->style().images.decodeCount();
    QTest::mouseMove(m_window.get(), inside(buttonBox(2)));
    QTest::qWait(30);
    click(inside(dpiTickBox(1)));  // the empty box and dark steps
    click(inside(kRatePositions[0]));
    click(inside(kModeB));
    click(inside(buttonBox(2)));
    choose(page().functionList(), 15);
    EXPECT_EQ(m_window->style().images.decodeCount(), decoded);
}

// Slot 2 is edited in Mode A, the starting mode, so the choice lands in keyConfig1.
TEST_F(BasicPageTest, AFunctionListOpensBelowItsBoxFollowsThePointerAndChooses) {
    start();
    click(inside(buttonBox(2)));
    DropDownList* list = page().functionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->geometry(), functionListRect(2).rect());
    ASSERT_EQ(list->count(), kFunctionKindCount);
    EXPECT_EQ(list->item(15)->text(), "Key Off");
    EXPECT_EQ(list->verticalScrollBar()->isVisible(), false) << "all sixteen entries fit";
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::white));

    // Hovering alone selects row 7 but neither chooses it nor closes the list.
    hover(list, 7);
    EXPECT_EQ(list->currentRow(), 7) << "the entry under the pointer is selected";
    choose(list, 7);
    EXPECT_EQ(page().functionList(), nullptr);
    EXPECT_EQ(record().keyConfig1.functionKind[2], 7);
    EXPECT_EQ(label(1, 2), "RGB On/Off");

    // A click on the open box closes it; another box takes over.
    click(inside(buttonBox(3)));
    click(inside(buttonBox(3)));
    EXPECT_EQ(page().functionList(), nullptr);
    // Box 3 reopens, and a click on box 4 moves the list under box 4.
    click(inside(buttonBox(3)));
    click(inside(buttonBox(4)));
    ASSERT_NE(page().functionList(), nullptr);
    EXPECT_EQ(page().functionList()->geometry(), functionListRect(4).rect());

    // A click elsewhere on the page closes it, and still acts there.
    click(inside(kRatePositions[0]));
    QApplication::processEvents();
    EXPECT_EQ(page().functionList(), nullptr);
    // Rate position 0 stores report-rate code 8.
    EXPECT_EQ(record().reportRateCode, 8);
}

// Mode B is clicked first, so the edit goes to keyConfig2 and Mode A's label stays "Forward".
TEST_F(BasicPageTest, TheDpiSubListOpensBesideDpiSwitchAndChoosesTheAction) {
    start();
    click(inside(kModeB));
    click(inside(buttonBox(3)));
    DropDownList* list = page().functionList();
    ASSERT_NE(list, nullptr);
    // Entry 5 opens no sub-list; only entry 6 does.
    hover(list, 5);
    EXPECT_EQ(page().dpiSubList(), nullptr);
    hover(list, 6);
    DropDownList* sub = page().dpiSubList();
    ASSERT_NE(sub, nullptr);
    const QRect entry = list->visualItemRect(list->item(6));
    const QPoint entryTopRight = list->viewport()->mapTo(m_window.get(), entry.topRight());
    // The sub-list starts one pixel right of the entry's top-right corner, mapped into window
    // coordinates, and is 60 by 80 pixels.
    EXPECT_EQ(sub->geometry(), QRect(entryTopRight.x() + 1, entryTopRight.y(), 60, 80));
    EXPECT_EQ(sub->item(3)->text(), "Shift DPI");
    hover(list, 7);
    EXPECT_EQ(page().dpiSubList(), nullptr) << "another entry closes it";

    hover(list, 6);
    // Sub-list row 2 stores DPI action 3 for slot 3 and closes both lists.
    choose(page().dpiSubList(), 2);
    EXPECT_EQ(page().functionList(), nullptr);
    EXPECT_EQ(page().dpiSubList(), nullptr);
    EXPECT_EQ(record().keyConfig2.functionKind[3], 6);
    EXPECT_EQ(record().dpiAction2[3], 3);
    EXPECT_EQ(label(2, 3), "DPI Loop");
    EXPECT_EQ(label(1, 3), "Forward");
}

// Box 0 is the left button; changing it would leave no left click, so the page warns and opens
// nothing.
TEST_F(BasicPageTest, TheOnlyLeftClickShowsTheWarningAndNoList) {
    start();
    click(inside(buttonBox(0)));
    EXPECT_EQ(page().functionList(), nullptr);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Left key must be selected!");
    EXPECT_EQ(m_messages.messages[0].caption, "Warning");
}

// No answer is scripted for entry 10, so its dialog cancels and the whole record compares equal to
// the copy taken before.
TEST_F(BasicPageTest, ADialogEntryRunsTheDialogAndCancelChangesNothing) {
    start();
    const SettingsRecord before = record();
    chooseFunction(3, 10);
    EXPECT_EQ(m_dialogs.opened, 1);
    EXPECT_EQ(page().functionList(), nullptr);
    EXPECT_EQ(record(), before);
    // With a combo answer scripted, entry 12 stores it and the label joins modifier and keys with
    // "+".
    m_dialogs.comboKey = ComboKeyChoice{"Left Ctrl", "A", "B"};
    chooseFunction(3, 12);
    EXPECT_EQ(label(1, 3), "Combo Key-Left Ctrl+A+B");
}

// Sensor 1 draws twelve steps. The level stored is one less than the step clicked: step 11 gives
// 10, step 4 gives 3.
TEST_F(BasicPageTest, DpiStepsTickBoxesAndSwatches) {
    start(1);
    const auto stepPixel = [&](int stage, int step) { return seen(inside(dpiStep(stage, step))); };
    // Stage 3 off: the column goes dark, a step click keeps the level but not the light.
    click(inside(dpiTickBox(2)));
    EXPECT_EQ(record().dpiStageEnabled[2], 0);
    EXPECT_EQ(seen(inside(dpiTickBox(2))), kTickOffColor);
    EXPECT_EQ(stepPixel(2, 1), kStepDarkColor);
    // A step click on a disabled stage still stores the level, but the column stays dark.
    click(inside(dpiStep(2, 11)));
    EXPECT_EQ(record().dpiLevel[2], 10);
    EXPECT_EQ(stepPixel(2, 1), kStepDarkColor);
    click(inside(dpiTickBox(2)));
    EXPECT_EQ(seen(inside(dpiTickBox(2))), kTickOnColor);
    EXPECT_EQ(stepPixel(2, 11), kStepLightColor);
    EXPECT_EQ(stepPixel(2, 12), kStepDarkColor);

    // A step click on a stage that is on lights up to it.
    click(inside(dpiStep(0, 4)));
    EXPECT_EQ(record().dpiLevel[0], 3);
    EXPECT_EQ(stepPixel(0, 4), kStepLightColor);
    EXPECT_EQ(stepPixel(0, 5), kStepDarkColor);

    // The swatch repaints in the colour the chooser confirmed.
    m_colours.answer = Rgb{12, 34, 56};
    click(inside(dpiSwatch(1)));
    EXPECT_EQ(seen(inside(dpiSwatch(1))), QColor(12, 34, 56));
    EXPECT_EQ(record().dpiStageColor[3], 12);

    // Unticking all but one: the last stays on.
    for (int stage : {0, 1, 2, 3}) click(inside(dpiTickBox(stage)));
    EXPECT_EQ(record().dpiStageEnabled, (std::array<std::uint8_t, 4>{0, 0, 0, 1}));
    EXPECT_EQ(seen(inside(dpiTickBox(3))), kTickOnColor);
}

// dpiLevel[0] is set to 1 before each click, so the level afterwards comes only from the click: 9
// on sensor 1, and 1 on sensors 2 and 5.
TEST_F(BasicPageTest, TheScaleFollowsTheSensor) {
    struct Case {
        int sensorType;
        bool twelveSteps;
        int level;  // after a click on step 10
    };
    for (const Case c : {Case{1, true, 9}, Case{2, false, 1}, Case{5, true, 1}}) {
        start(c.sensorType);
        record().dpiLevel[0] = 1;
        EXPECT_EQ(seen(inside(dpiStep(0, 12))) == kStepDarkColor, c.twelveSteps) << c.sensorType;
        click(inside(dpiStep(0, 10)));
        EXPECT_EQ(record().dpiLevel[0], c.level) << c.sensorType;
        // Each case needs its own window built for its sensor, so the window is torn down before
        // the next start().
        stop();
    }
}

// The factory settings light position 3; position 1 stores code 4 and moves the light there.
TEST_F(BasicPageTest, ReportRateLightsTheChosenPosition) {
    start();
    EXPECT_EQ(seen(inside(kRatePositions[3])), kRateLightColor);
    click(inside(kRatePositions[1]));
    EXPECT_EQ(record().reportRateCode, 4);
    EXPECT_EQ(seen(inside(kRatePositions[1])), kRateLightColor);
    EXPECT_EQ(seen(inside(kRatePositions[3])), kRateDarkColor);
}

// Mode row 2 stores ledMode 3, and the parameter list's rect is taken with that same 3.
TEST_F(BasicPageTest, LightingListsWriteTheirBytesAndClose) {
    start();
    chooseLighting(LightingList::Mode, 2);
    EXPECT_EQ(record().ledMode, 3);
    click(inside(kLightingHeaders[1]));
    DropDownList* periods = page().lightingList(LightingList::Parameter);
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->geometry(), lightingListRect(LightingList::Parameter, 3).rect());
    EXPECT_EQ(periods->count(), 30);
    choose(periods, 3);
    EXPECT_EQ(record().ledParam[2], 3);
    chooseLighting(LightingList::Effect, 1);
    EXPECT_EQ(record().ledEffect[2], 3);

    // A header toggles; a click elsewhere closes.
    click(inside(kLightingHeaders[0]));
    click(inside(kLightingHeaders[0]));
    EXPECT_EQ(page().lightingList(LightingList::Mode), nullptr);
    // Opens the mode list again, and a click off the page's regions must close it.
    click(inside(kLightingHeaders[0]));
    click({600, 90});
    QApplication::processEvents();
    EXPECT_EQ(page().lightingList(LightingList::Mode), nullptr);
}

TEST_F(BasicPageTest, LeavingThePageClosesItsLists) {
    start();
    // The function list is open when the header is clicked; the header closes it and opens the
    // mode list.
    click(inside(buttonBox(3)));
    click(inside(kLightingHeaders[0]));
    EXPECT_NE(page().lightingList(LightingList::Mode), nullptr);
    click(inside(mainwindow::kNextPage));
    // Runs deferred deletions, so widgets scheduled for deletion are gone before the children are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_window->findChildren<DropDownList*>().isEmpty());
}

TEST_F(BasicPageTest, ClickedEditsReachTheMouseAndTheFilesAndSurviveARestart) {
    start(1);
    m_colours.answer = Rgb{1, 2, 3};
    m_dialogs.singleKey = SingleKeyChoice{"F5"};

    // Mode A is current until kModeB is clicked, so the first two edits go to keyConfig1 only.
    chooseFunction(2, 7);   // Mode A, button 3: RGB On/Off
    chooseFunction(3, 11);  // Mode A, button 4: single key F5
    click(inside(kModeB));
    // Per the test, a Shift choice in Mode B writes slot 4 of both key sets, and shownKeyConfig
    // becomes 1.
    chooseFunction(4, 14);        // button 5: Shift in both modes
    click(inside(buttonBox(5)));  // Mode B, button 6: DPI Loop
    hover(page().functionList(), 6);
    choose(page().dpiSubList(), 2);
    click(inside(kRatePositions[1]));       // 250 Hz
    click(inside(dpiStep(1, 7)));           // stage 2 at step 7
    click(inside(dpiTickBox(3)));           // stage 4 off
    click(inside(dpiSwatch(0)));            // stage 1 colour
    chooseLighting(LightingList::Mode, 2);  // Neon
    chooseLighting(LightingList::Parameter, 5);
    chooseLighting(LightingList::Effect, 0);

    // The same edits made directly on the record.
    SettingsRecord expected = factoryRecord();
    expected.keyConfig1.functionKind[2] = 7;
    expected.keyConfig1.functionKind[3] = 11;
    expected.keyConfig1.singleKeyCode[3] = keyUsageOfName("F5");
    expected.shownKeyConfig = 1;
    expected.keyConfig1.functionKind[4] = 14;
    expected.keyConfig2.functionKind[4] = 14;
    expected.keyConfig2.functionKind[5] = 6;
    expected.dpiAction2[5] = 3;
    expected.reportRateCode = 4;
    expected.dpiLevel[1] = 6;
    expected.dpiStageEnabled[3] = 0;
    expected.dpiStageColor[0] = 1;
    expected.dpiStageColor[1] = 2;
    expected.dpiStageColor[2] = 3;
    expected.ledMode = 3;
    expected.ledParam[2] = 5;
    expected.ledEffect[2] = 2;
    ASSERT_EQ(record(), expected);

    const MouseMemory before = m_backends.simulated->mouse().memory();
    // Apply sends the record to the simulated mouse and saves config.bin.
    click(inside(mainwindow::kApply));
    const MouseMemory& memory = m_backends.simulated->mouse().memory();

    // The expected device image is built with the same helpers from the expected record. Its
    // lighting fields start from the mouse's memory before Apply, and the record's lighting is
    // then mapped onto them.
    DeviceImage image;
    image.lightEffect = before.lightEffect;
    image.lightParams = before.lightParams;
    applyLightingMapping(expected, image);
    fillDpiColourBlock(expected, image);
    fillDpiStages(expected, 1, image);
    EXPECT_EQ(memory.keyMatrices, buildKeyMatrices(expected));
    EXPECT_EQ(memory.reportRateCode, 4);
    EXPECT_EQ(memory.dpiStages, image.dpiStages);
    EXPECT_EQ(memory.dpiStageCount, image.dpiStageCount);
    EXPECT_TRUE(std::equal(memory.dpiBlocks[1].begin(), memory.dpiBlocks[1].end(), image.dpiBlock(1).begin()))
        << "the stage colours";
    EXPECT_EQ(memory.lightEffect, image.lightEffect);
    EXPECT_EQ(memory.lightParams, image.lightParams);
    auto saved = readWholeFile(m_dir / "config" / "config.bin");
    ASSERT_TRUE(saved);
    // The saved file must match the bytes built from the expected record with key set 1 shown.
    EXPECT_EQ(*saved, configFileBytes(expected, 1));

    // A new start of the program shows the same.
    stop();
    // false keeps the folder, so the new window reads the saved config.bin and labels.
    start(1, false);
    EXPECT_EQ(record(), expected);
    EXPECT_EQ(label(1, 2), "RGB On/Off");
    EXPECT_EQ(label(1, 3), "Single Key-F5");
    EXPECT_EQ(label(2, 4), "Shift");
    EXPECT_EQ(label(2, 5), "DPI Loop");
    // Mode B, the shown key set, is drawn with its over image after the restart.
    EXPECT_EQ(seen(inside(kModeB)), kButtonOverColor);
    EXPECT_EQ(seen(inside(kRatePositions[1])), kRateLightColor);
}

// Cancel restores the record at once, but the label table is only reloaded on the next show from
// the tray.
TEST_F(BasicPageTest, CancelUndoesLabelEditsAtTheNextShow) {
    start();
    chooseFunction(2, 7);
    click(inside(mainwindow::kCancel));
    EXPECT_EQ(record().keyConfig1.functionKind[2], 2);
    emit m_tray->activated();
    EXPECT_EQ(label(1, 2), "Mid Click");
}

}  // namespace
}  // namespace qx17
