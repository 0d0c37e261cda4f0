// The "Advanced Settings" page as a user drives it: the macro section with
// real clicks and synthetic key events, the pointer settings, and the way of
// a recorded macro to the simulated mouse.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <deque>
#include <sstream>

#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "buttons/ButtonCodes.h"
#include "cli/Cli.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/simulated/SimulatedDevice.h"
#include "macros/MacroImageBuilder.h"
#include "macros/qt/MacroSection.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordIni.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/TempDir.h"
#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/PointerSection.h"

namespace qx17 {
namespace {

using namespace macrosection;
using Lines = std::vector<std::string>;

// Solid colours for the slider, pane and tick images that start() writes over the test skin. Each
// must differ from the others so that one grabbed pixel tells which image was painted there.
const QColor kLightSegment{250, 250, 250};
const QColor kDarkSegment{10, 10, 120};
const QColor kEmptyBox{120, 120, 120};
const QColor kTickedBox{0, 220, 0};

// Two pixels in from the region's top-left corner, so clicks and pixel reads land inside the
// region and not on its border.
QPoint inside(const Region& region) { return {region.left + 2, region.top + 2}; }

// A delay dialog that answers from a script and counts its showings.
class ScriptedDelayDialog final : public DelayDialog {
public:
    // Handed out front to back, one answer per showing. Once the queue is empty, every later
    // showing returns nullopt, the same as a cancelled dialog.
    std::deque<std::optional<DelayEntry>> answers;
    int asked = 0;
    // asked counts every showing, including those that found no scripted answer, so tests can
    // check how often the page asked.
    std::optional<DelayEntry> askDelay() override {
        ++asked;
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Each test calls start() itself, because the record.ini text and the language differ from test to
// test. m_window is declared last, so it is destroyed before the tray, backends and fakes that
// start() hands to it.
class AdvancedPageTest : public ::testing::Test {
protected:
    // Builds a config directory and skin, shows the window through the tray, and clicks once to
    // the Advanced page. An empty recordIni writes no record.ini at all, so the page starts with
    // no macros.
    void start(const std::string& recordIni = {}, const char* language = "EN") {
        // The four writeSolidPng calls replace images of the test skin. This is what lets seen()
        // compare pixels with the k*Segment and k*Box colours.
        test::writeTestSkin(m_dir / "Skins");
        const auto skin = m_dir / "Skins" / "Default";
        test::writeSolidPng(skin / "slider-light.png", 24, 11, kLightSegment);
        test::writeSolidPng(skin / "slider-dark.png", 24, 11, kDarkSegment);
        test::writeSolidPng(skin / "Pane.png", 16, 16, kEmptyBox);
        test::writeSolidPng(skin / "PaneMakingTick.png", 16, 16, kTickedBox);
        // The config directory must exist before the atomic writes below can create files in it.
        std::filesystem::create_directories(config());
        ASSERT_TRUE(writeFileAtomically(config() / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(config() / "str.ini", factoryLabelFile()).ok());
        // This runs after the factory label file is written, so the language entry is added to
        // that file instead of being overwritten by it.
        ASSERT_TRUE(writeProfileString(config() / "str.ini", "Skins", "Lan", language).ok());
        if (!recordIni.empty()) test::writeTextFile(recordIniPath(), recordIni);
        auto backends = makeDeviceBackends({true, 0});
        ASSERT_TRUE(backends.ok());
        // The backends are moved into the fixture because the context below keeps references to
        // their enumerator and monitor. Tests also reach the simulated mouse through
        // m_backends.simulated.
        m_backends = std::move(*backends);
        m_tray = std::make_unique<NotificationArea>(true, false);
        MainWindowContext context{config(),  m_dir / "Skins", *m_backends.enumerator, m_backends.monitor.get(),
                                  m_sleeper, m_messages,      nullDebugLog(),         *m_tray};
        // These two are set after the context is built. Double clicks on delay lines then ask
        // m_delays, and pointer settings are read from and written to m_desktop, not the real
        // desktop.
        context.delayDialog = &m_delays;
        context.pointerSettings = &m_desktop;
        m_window = std::make_unique<CHidMouseDlg>(std::move(context));
        m_window->initialise();
        // Emitting the tray's activated signal shows the window. qWaitForWindowExposed waits for
        // that showing before any click is sent.
        emit m_tray->activated();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // One click on Next must land on page 2, the page every test here drives. A failure stops
        // start() at this assertion.
        click(inside(mainwindow::kNextPage));
        ASSERT_EQ(m_window->currentPage(), 2);
    }

    std::filesystem::path config() const { return m_dir / "config"; }
    std::filesystem::path recordIniPath() const { return config() / "record.ini"; }
    // The window's live settings record. Tests read it and sometimes write it directly, as another
    // page would.
    SettingsRecord& record() { return m_window->settings().record; }

    template <typename T>
    T* control(const char* name) {
        // Looks the control up by object name on every call. The result is nullptr once the page
        // has removed its controls, and tests use that to see that leaving the page destroyed
        // them.
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }
    QListWidget* macroList() { return control<QListWidget>("macroList"); }
    QListWidget* eventList() { return control<QListWidget>("eventList"); }
    QLineEdit* nameBox() { return control<QLineEdit>("nameBox"); }
    QLineEdit* loopBox() { return control<QLineEdit>("loopBox"); }
    QWidget* mouseEventList() {
        // Posted deferred deletes are flushed first. Without this, a list that was just closed
        // would still be found until the event loop next ran.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a closed list is gone
        return m_window->findChild<QWidget*>(QStringLiteral("mouseEventList"));
    }

    static Lines entries(QListWidget* list) {
        Lines out;
        // Row texts from top to bottom, so whole lists can be compared line by line.
        for (int row = 0; row < list->count(); ++row) out.push_back(list->item(row)->text().toStdString());
        return out;
    }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const Message& m : m_messages.messages) texts.push_back(m.text);
        return texts;
    }

    void click(QPoint point) { QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point); }
    // Grabs the whole window and reads one pixel, so it shows what the window paints at this
    // moment.
    QColor seen(QPoint point) { return m_window->grab().toImage().pixelColor(point); }

    // The pointer rests on an entry of the event list.
    void hoverLine(int row) {
        // A bare move with no button, sent straight to the viewport at the row's centre. The page
        // treats the hovered row as the current row (as the test at 322 shows), and tests use this
        // to choose where inserts and menus act.
        QWidget* viewport = eventList()->viewport();
        QMouseEvent move(QEvent::MouseMove, eventList()->visualItemRect(eventList()->item(row)).center(),
                         viewport->mapToGlobal(QPoint(0, 0)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    // Creates a macro through the name box and "New".
    void newMacro(const QString& name) {
        // selectAll first, so the typed name replaces the name of the current macro instead of
        // being added to it.
        nameBox()->setFocus();
        nameBox()->selectAll();
        QTest::keyClicks(nameBox(), name);
        click(inside(kNewMacro));
    }

    // A key as the platform reports it: the XKB keycode (evdev + 8) as the native scan code.
    void sendKey(QEvent::Type type, int evdevCode, bool autoRepeat = false, QWidget* to = nullptr,
                 Qt::Key qtKey = Qt::Key_A, const QString& text = QStringLiteral("a"), quint64 timestamp = 0) {
        // The event goes to the given widget, else to the focused widget, else to the window. This
        // lets recording tests send keys to whatever has the focus.
        QWidget* target = to ? to : (QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get());
        // Native virtual key and native modifiers stay 0; only the scan code carries the physical
        // key. The Qt key and text default to A, whatever evdev code is passed.
        QKeyEvent event(type, qtKey, Qt::NoModifier, static_cast<quint32>(evdevCode + 8), 0, 0, text, autoRepeat);
        // The timestamp stays 0 unless given. Only x11Key sets it, so that releases and presses of
        // equal time can be paired.
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
    }
    // A key event as an X server sends it, with its time and no repeat mark.
    void x11Key(QEvent::Type type, int evdevCode, quint64 time) {
        // Always sent to the window with Qt key C and text "c", whatever the evdev code. Only the
        // scan code and the time vary.
        sendKey(type, evdevCode, false, m_window.get(), Qt::Key_C, QStringLiteral("c"), time);
    }
    // press and release keep the default Qt key A. The test that sends KEY_B and gets "B   Dn"
    // shows that recorded lines are named from the scan code, not from the Qt key.
    void press(int code, bool autoRepeat = false) { sendKey(QEvent::KeyPress, code, autoRepeat); }
    void release(int code, bool autoRepeat = false) { sendKey(QEvent::KeyRelease, code, autoRepeat); }

    void startRecording() {
        // Messages are cleared after the click, so later checks see only what follows Start, such
        // as "Stop Recording".
        click(inside(kStartRecording));
        m_messages.messages.clear();
    }

    test::TempDir m_dir;
    test::RecordingSleeper m_sleeper;
    test::RecordingMessageSink m_messages;
    ScriptedDelayDialog m_delays;
    InMemoryPointerSettings m_desktop;
    DeviceBackends m_backends;
    std::unique_ptr<NotificationArea> m_tray;
    std::unique_ptr<CHidMouseDlg> m_window;
};

// "Jump" comes first, so it is row 0 and slot 0, which the loop-box test reads with
// loopCount(record(), 0). "Fire" is slot 1.
const std::string kTwoMacros = test::macroSection("Jump", "3", {"A   Dn", "50 ms", "A   Up"}) +
                               test::macroSection("Fire", "2", {"L-Button   Dn", "20 ms", "L-Button   Up"});

TEST_F(AdvancedPageTest, ShowingThePageBuildsTheSectionFromTheFile) {
    start(kTwoMacros);
    EXPECT_EQ(entries(macroList()), (Lines{"Jump", "Fire"}));
    EXPECT_EQ(macroList()->currentRow(), 0);
    EXPECT_EQ(entries(eventList()), (Lines{"A   Dn", "50 ms", "A   Up"}));
    EXPECT_EQ(nameBox()->text(), "Jump");
    EXPECT_EQ(macroList()->geometry(), kMacroList.rect());
    EXPECT_EQ(eventList()->geometry(), kEventList.rect());
    // The macro list must paint its base in this near-black colour, not in the platform's default.
    EXPECT_EQ(macroList()->palette().color(QPalette::Base), QColor(6, 6, 6));
    for (const Region& button : {kNewMacro, kDeleteMacro, kConfirmMacro, pointersection::kPointerDefault}) {
        // The short wait gives the button time to switch to its hover image before the pixel is
        // read. The region's left edge in the failure message tells which button failed.
        QTest::mouseMove(m_window.get(), inside(button));
        QTest::qWait(30);
        EXPECT_EQ(seen(inside(button)), test::kButtonOverColor) << button.left;
    }

    // A real click on row 1 of the list's viewport must switch the name box and the event list to
    // "Fire".
    QTest::mouseClick(macroList()->viewport(), Qt::LeftButton, {},
                      macroList()->visualItemRect(macroList()->item(1)).center());
    EXPECT_EQ(nameBox()->text(), "Fire");
    EXPECT_EQ(entries(eventList()), (Lines{"L-Button   Dn", "20 ms", "L-Button   Up"}));

    // Leaving the page removes the controls; coming back reads the file again.
    click(inside(mainwindow::kPreviousPage));
    EXPECT_EQ(macroList(), nullptr);
    EXPECT_EQ(eventList(), nullptr);
    click(inside(mainwindow::kNextPage));
    // The reread shows "Jump" first again, not the "Fire" chosen before leaving, since the section
    // is rebuilt from the file.
    EXPECT_EQ(entries(macroList()), (Lines{"Jump", "Fire"}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AdvancedPageTest, RecordingTurnsKeysIntoLinesAndTypingReachesNoControl) {
    start();
    newMacro(QStringLiteral("Jump"));
    ASSERT_EQ(entries(macroList()), Lines{"Jump"});
    // The name box has the focus when Start is clicked, so the check at the end can show that
    // recorded typing never reached it.
    nameBox()->setFocus();
    startRecording();
    EXPECT_EQ(m_window->windowTitle(), "Press Ctrl+Break key to stop recording");

    // Presses marked as repeats are dropped, and so is the release marked as a repeat. Only the
    // first A press and the final A release are recorded. A "50 ms" line goes between every two
    // recorded events, which gives seven lines for two taps.
    press(KEY_A);
    press(KEY_A, true);  // the keyboard repeats the held key
    release(KEY_A, true);
    press(KEY_A, true);
    release(KEY_A);
    press(KEY_B);
    release(KEY_B);
    EXPECT_EQ(entries(eventList()), (Lines{"A   Dn", "50 ms", "A   Up", "50 ms", "B   Dn", "50 ms", "B   Up"}));
    EXPECT_EQ(eventList()->currentRow(), 6) << "the last line is selected";
    EXPECT_EQ(nameBox()->text(), "Jump") << "typing did not reach the name box";

    loopBox()->setFocus();
    const QString loop = loopBox()->text();
    // During recording the digit is recorded and the loop box text stays as it was.
    sendKey(QEvent::KeyPress, KEY_5, false, loopBox(), Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(loopBox()->text(), loop);
    // Enter is recorded as a key line; it neither accepts nor hides anything.
    sendKey(QEvent::KeyPress, KEY_ENTER, false, loopBox(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(m_window->isVisible()) << "Enter is recorded, it does not hide the window";
    EXPECT_EQ(entries(eventList()).back(), "Enter   Dn");

    click(inside(kStopRecording));
    EXPECT_EQ(messageTexts(), Lines{"Stop Recording"});
    // After Stop, the same digit goes into the loop box, so the recording no longer takes the
    // keyboard.
    sendKey(QEvent::KeyPress, KEY_5, false, loopBox(), Qt::Key_5, QStringLiteral("5"));
    EXPECT_NE(loopBox()->text(), loop) << "after Stop typing reaches the boxes again";
}

TEST_F(AdvancedPageTest, ARecordingThatBeginsWithAReleaseOrAHeldKey) {
    start(kTwoMacros);
    startRecording();
    // A release with no recorded press still becomes a line. The list then starts with a delay
    // line before "C   Up".
    release(KEY_C);  // held down before Start
    press(KEY_D);
    // The two repeat presses of D add nothing after "D   Dn".
    press(KEY_D, true);
    press(KEY_D, true);
    EXPECT_EQ(entries(eventList()), (Lines{"50 ms", "C   Up", "D   Dn"}));

    startRecording();    // a second Start starts over
    press(KEY_D, true);  // still held from before: an auto-repeat of the last pressed key
    EXPECT_TRUE(entries(eventList()).empty());

    // An X server repeating a held key sends release and press pairs of the
    // same time, not always marked as repeats: one press, one release.
    x11Key(QEvent::KeyPress, KEY_C, 1000);
    // Each release here is followed by a press of the same time, and these pairs are taken as
    // repeats. Only the press at 1000 stays recorded.
    for (quint64 time : {1500, 1533, 1566}) {
        x11Key(QEvent::KeyRelease, KEY_C, time);
        x11Key(QEvent::KeyPress, KEY_C, time);
    }
    x11Key(QEvent::KeyRelease, KEY_C, 1600);
    EXPECT_EQ(entries(eventList()), Lines{"C   Dn"}) << "the last release waits a moment for a paired press";
    // The 60 ms wait is longer than the page's hold-off for a paired press. After it, the lone
    // release at 1600 is recorded with its delay line.
    QTest::qWait(60);
    EXPECT_EQ(entries(eventList()), (Lines{"C   Dn", "50 ms", "C   Up"}));
}

TEST_F(AdvancedPageTest, TheSixtyFifthKeystrokeStopsTheRecording) {
    start(kTwoMacros);
    startRecording();
    // 32 taps cycling through A, B and C give 64 keystrokes. With a "50 ms" line between each pair
    // of events that makes 127 lines, the 64 * 2 - 1 checked below.
    for (int i = 0; i < 32; ++i) {
        press(KEY_A + (i % 3));
        release(KEY_A + (i % 3));
    }
    EXPECT_EQ(eventList()->count(), 64 * 2 - 1);
    EXPECT_TRUE(m_messages.messages.empty());
    // The 65th keystroke ends the recording with the stop message instead of adding lines.
    press(KEY_Z);
    EXPECT_EQ(messageTexts(), Lines{"Stop Recording"});
    EXPECT_EQ(eventList()->count(), 64 * 2 - 1) << "the 65th keystroke adds nothing";
    const QString loop = loopBox()->text();
    loopBox()->setFocus();
    sendKey(QEvent::KeyPress, KEY_7, false, loopBox(), Qt::Key_7, QStringLiteral("7"));
    EXPECT_NE(loopBox()->text(), loop) << "the recording has ended";

    // 64 keystrokes need two bytes more than the mouse's slot holds.
    m_messages.messages.clear();
    // Confirm writes every line to record.ini, but only what fits into the mouse's slot goes into
    // the image. The message gives the number of events left out.
    click(inside(kConfirmMacro));
    EXPECT_EQ(messageTexts(), Lines{"The macro \"Jump\" is too long for the mouse: its last 1 events were left out."});
    EXPECT_EQ(MacroStore(recordIniPath()).readLines("Jump").size(), 127u) << "the file keeps every line";
}

TEST_F(AdvancedPageTest, LeavingThePageEndsARecordingSilently) {
    start(kTwoMacros);
    startRecording();
    // Q is recorded but never confirmed. The file therefore still holds the original "Jump" lines
    // when the page comes back.
    press(KEY_Q);
    click(inside(mainwindow::kPreviousPage));
    // This key comes while another page is shown. It is not recorded, and it posts no message.
    press(KEY_W);
    click(inside(mainwindow::kNextPage));
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(entries(eventList()), (Lines{"A   Dn", "50 ms", "A   Up"})) << "unsaved lines are gone";
    nameBox()->setFocus();
    sendKey(QEvent::KeyPress, KEY_X, false, nameBox(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(nameBox()->text(), "Jumpx") << "typing reaches the boxes again";
    // The title set by Start ("Press Ctrl+Break key to stop recording") is replaced by the
    // window's own name once the recording ends this way.
    EXPECT_EQ(m_window->windowTitle(), "VORTANE QX17") << "the window has its own name back";
}

TEST_F(AdvancedPageTest, MouseEventsGoAfterTheLineUnderThePointer) {
    start(kTwoMacros);
    ASSERT_EQ(mouseEventList(), nullptr);

    // No line selected in a list that has lines: only the selector changes.
    click(inside(kSelectorHeader));
    // Clicking the header creates the list as a child at kMouseEventList's rectangle, holding nine
    // mouse events.
    ASSERT_NE(mouseEventList(), nullptr);
    EXPECT_EQ(mouseEventList()->geometry(), kMouseEventList.rect());
    auto* list = qobject_cast<QListWidget*>(mouseEventList());
    ASSERT_EQ(list->count(), 9);
    auto choose = [&](int row) {
        // The list is looked up again on every call, because choosing or closing deletes it and a
        // pointer kept from before would dangle.
        auto* events = qobject_cast<QListWidget*>(mouseEventList());
        ASSERT_NE(events, nullptr);
        QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, events->visualItemRect(events->item(row)).center());
        // processEvents lets the close that the click started take effect before the test looks
        // for the list.
        QApplication::processEvents();
    };
    choose(0);
    EXPECT_EQ(entries(eventList()).size(), 3u);
    EXPECT_EQ(control<QLabel>("mouseEventSelector")->text(), "L-Button Click");
    EXPECT_EQ(mouseEventList(), nullptr) << "choosing closes the list";

    // After a delay line: the event right after it, then "50 ms"; the event is selected.
    hoverLine(1);
    EXPECT_EQ(eventList()->currentRow(), 1);
    click(inside(kSelectorHeader));
    // Row 1 is the hovered "50 ms" line. "R-Button   Dn" goes in at row 2, a new "50 ms" at row 3,
    // and "A   Up" moves from row 2 to row 4.
    choose(5);  // "R-Button   Dn"
    EXPECT_EQ(entries(eventList()), (Lines{"A   Dn", "50 ms", "R-Button   Dn", "50 ms", "A   Up"}));
    EXPECT_EQ(eventList()->currentRow(), 2);

    // After an event line: "50 ms" first; a click entry gives press and release.
    click(inside(kSelectorHeader));
    // "M-Button Click" is entry 2 and stands for a press and a release. After the selected event
    // at row 2 come "50 ms", "M-Button   Dn", "50 ms" and "M-Button   Up" at rows 3 to 6. The
    // press at row 4 is then selected.
    choose(2);  // "M-Button Click" after the selected "R-Button   Dn"
    EXPECT_EQ(entries(eventList()), (Lines{"A   Dn", "50 ms", "R-Button   Dn", "50 ms", "M-Button   Dn", "50 ms",
                                           "M-Button   Up", "50 ms", "A   Up"}));
    EXPECT_EQ(eventList()->currentRow(), 4);

    // A click elsewhere on the page closes the list; the header toggles it.
    click(inside(kSelectorHeader));
    // A point on the page away from the header and the list, so the click counts as elsewhere.
    click(QPoint(600, 90));
    EXPECT_EQ(mouseEventList(), nullptr);
    click(inside(kSelectorHeader));
    // The second click on the header closes the list that the first click opened.
    click(inside(kSelectorHeader));
    QApplication::processEvents();
    EXPECT_EQ(mouseEventList(), nullptr);

    // An empty list of a selected macro takes the event at the top.
    newMacro(QStringLiteral("Empty"));
    click(inside(kSelectorHeader));
    choose(0);
    // In an empty list the click entry gives its press and release, each followed by a "50 ms"
    // line, and no row ends up selected.
    EXPECT_EQ(entries(eventList()), (Lines{"L-Button   Dn", "50 ms", "L-Button   Up", "50 ms"}));
    EXPECT_EQ(eventList()->currentRow(), -1);
}

TEST_F(AdvancedPageTest, LineMenuDeletesTheLineUnderThePointerAndDoubleClickEditsADelay) {
    start(kTwoMacros);
    // Right click on "50 ms": the menu offers "Delete"; only that line goes.
    hoverLine(1);
    QString offered;
    // The test expects offered to be set once mousePress returns. The menu therefore runs inside
    // the right press, and the timer that clicks its first entry is started before the press.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        offered = menu->actions().value(0)->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().value(0)).center());
    });
    QTest::mousePress(eventList()->viewport(), Qt::RightButton, {},
                      eventList()->visualItemRect(eventList()->item(1)).center());
    EXPECT_EQ(offered, "Delete");
    // Only the delay line goes; the two events around it are left next to each other.
    EXPECT_EQ(entries(eventList()), (Lines{"A   Dn", "A   Up"}));

    // Double clicks: an event line asks nothing; a delay line takes the
    // typed value, "10 ms" outside 10..10000, and nothing after Cancel.
    click(inside(kSelectorHeader));
    hoverLine(0);
    auto* events = qobject_cast<QListWidget*>(mouseEventList());
    // Row 0 ("A   Dn") is hovered, so entry 4 of the list goes after that event line: first "50
    // ms", then the event.
    QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, events->visualItemRect(events->item(4)).center());
    ASSERT_EQ(entries(eventList()), (Lines{"A   Dn", "50 ms", "L-Button   Up", "A   Up"}));
    auto doubleClick = [&](int row) {
        hoverLine(row);
        QTest::mouseDClick(eventList()->viewport(), Qt::LeftButton, {},
                           eventList()->visualItemRect(eventList()->item(row)).center());
    };
    doubleClick(0);
    EXPECT_EQ(m_delays.asked, 0);
    // One answer for each of the next three showings: a value in range, a value below 10, and a
    // cancel.
    m_delays.answers = {DelayEntry{2345, "2345"}, DelayEntry{5, "5"}, std::nullopt};
    doubleClick(1);
    EXPECT_EQ(entries(eventList())[1], "2345 ms");
    doubleClick(1);
    // The typed 5 is below 10, so the line shows "10 ms" rather than the typed value.
    EXPECT_EQ(entries(eventList())[1], "10 ms");
    doubleClick(1);
    // A cancel leaves the line as it was, but it still counts as a showing.
    EXPECT_EQ(entries(eventList())[1], "10 ms");
    EXPECT_EQ(m_delays.asked, 3);
}

TEST_F(AdvancedPageTest, TheLoopBoxTakesDigitsOnlyAndWritesAtOnce) {
    start(kTwoMacros);
    loopBox()->setFocus();
    loopBox()->selectAll();
    // The letter is refused and the digit is kept. The value goes at once into slot 0's loop count
    // and into record.ini, with no Confirm.
    QTest::keyClicks(loopBox(), QStringLiteral("7x"));
    EXPECT_EQ(loopBox()->text(), "7");
    EXPECT_EQ(MacroImageBuilder::loopCount(record(), 0), 7);
    EXPECT_EQ(MacroStore(recordIniPath()).readLoopText("Jump"), "7");
    loopBox()->selectAll();
    // After the select-all, the typed 99999 ends as "1" in the box, in slot 0's loop count and in
    // the file alike.
    QTest::keyClicks(loopBox(), QStringLiteral("99999"));
    EXPECT_EQ(loopBox()->text(), "1");
    EXPECT_EQ(MacroImageBuilder::loopCount(record(), 0), 1);
    EXPECT_EQ(MacroStore(recordIniPath()).readLoopText("Jump"), "1");
}

TEST_F(AdvancedPageTest, NameBoxKeepsANameThatFitsAndNewRefusesBadNames) {
    start(kTwoMacros);
    nameBox()->setFocus();
    nameBox()->selectAll();
    // Forty W's are wider than the box. The box keeps a prefix that fits its width and refuses the
    // rest, instead of scrolling.
    QTest::keyClicks(nameBox(), QString(40, QLatin1Char('W')));
    const QString kept = nameBox()->text();
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.size(), 40);
    EXPECT_LE(nameBox()->fontMetrics().horizontalAdvance(kept), nameBox()->width()) << "no horizontal scrolling";

    // "JUMP" is refused as an existing name although "Jump" differs in case. The box is then
    // emptied for the blank-name case.
    newMacro(QStringLiteral("JUMP"));
    nameBox()->selectAll();
    QTest::keyClick(nameBox(), Qt::Key_Delete);
    click(inside(kNewMacro));
    EXPECT_EQ(messageTexts(), (Lines{"Macro name already exists", "Macro name is blank"}));
    // Neither refused name reaches the macro list.
    EXPECT_EQ(entries(macroList()), (Lines{"Jump", "Fire"}));
}

TEST_F(AdvancedPageTest, ConfirmWithAnEmptyListClearsTheSlotAndKeepsTheFile) {
    start(kTwoMacros);
    // The images are built from the file into the record first, so slot 1 holds a real image to
    // compare against after Confirm.
    MacroImageBuilder::rebuildAll(MacroStore(recordIniPath()), record());
    const std::string file = test::readTextFile(recordIniPath());
    hoverLine(0);
    for (int i = 0; i < 3; ++i) {
        // A new timer goes before each right press. The null check lets a timer that finds no menu
        // do nothing.
        QTimer::singleShot(50, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().value(0)).center());
        });
        hoverLine(0);
        QTest::mousePress(eventList()->viewport(), Qt::RightButton, {},
                          eventList()->visualItemRect(eventList()->item(0)).center());
    }
    ASSERT_EQ(eventList()->count(), 0);
    // Confirming an empty list zeroes every byte of slot 0's image. The file snapshot taken above
    // shows that nothing is written to record.ini.
    click(inside(kConfirmMacro));
    const std::uint8_t* slot = record().macroImage(0);
    EXPECT_TRUE(std::all_of(slot, slot + kMacroImageSize, [](std::uint8_t b) { return b == 0; }));
    // Byte 2 of slot 1 stays non-zero, so the other macro's image is left alone.
    EXPECT_NE(record().macroImage(1)[2], 0) << "the other slot is kept";
    EXPECT_EQ(test::readTextFile(recordIniPath()), file);
}

TEST_F(AdvancedPageTest, DeletingAMacroThenOkSendsTheOldImages) {
    start(kTwoMacros);
    MacroImageBuilder::rebuildAll(MacroStore(recordIniPath()), record());
    const SettingsRecord before = record();
    // Delete removes "Jump" from the list and from record.ini at once, and empties the name box.
    click(inside(kDeleteMacro));
    EXPECT_EQ(entries(macroList()), Lines{"Fire"});
    EXPECT_TRUE(nameBox()->text().isEmpty());
    EXPECT_EQ(MacroStore(recordIniPath()).listMacros(), Lines{"Fire"});
    // OK sends the images as they were before Delete: the record's macro images do not change on
    // Delete.
    click(inside(mainwindow::kOk));
    const MouseMemory& memory = m_backends.simulated->mouse().memory();
    for (std::size_t slot = 0; slot < 2; ++slot)
        EXPECT_TRUE(std::equal(memory.macros[slot].begin(), memory.macros[slot].end(), before.macroImage(slot)))
            << slot;
}

TEST_F(AdvancedPageTest, AMacroRecordedConfirmedAndAssignedReachesTheMouse) {
    // One macro already in the file makes the new "Jump" the second macro, index 1, which the
    // button assignment below refers to.
    start(test::macroSection("Old", "1", {"B   Dn"}));
    newMacro(QStringLiteral("Jump"));
    startRecording();
    press(KEY_A);
    release(KEY_A);
    click(inside(kStopRecording));
    m_messages.messages.clear();
    click(inside(kConfirmMacro));
    // Confirm posts no message, so the one-tap macro fits into its slot.
    EXPECT_TRUE(m_messages.messages.empty());

    // Assigned to button 1 of "Mode A" the way the button page stores a macro key.
    KeyConfig& keys = record().keyConfig1;
    keys.functionKind[0] = static_cast<std::uint8_t>(FunctionKind::MacroKey);
    keys.macroNumber[0] = 1;  // "Jump" is the second macro of the file
    keys.macroRepeatMode[0] = static_cast<std::uint8_t>(MacroRepeatMode::UntilReleased);
    // Apply sends both the macro images and the key matrices to the simulated mouse.
    click(inside(mainwindow::kApply));

    const MouseMemory& memory = m_backends.simulated->mouse().memory();
    // The expected image of slot 1: these six bytes, with the rest of the array zero-filled by
    // aggregate initialisation.
    std::array<std::uint8_t, kMacroImageSize> jump{0x00, 0x01, 0x05, 0x04, 0x80, 0x04};
    EXPECT_EQ(memory.macros[1], jump);
    // The code encodeSlot makes for this slot from the record must match these four bytes and lead
    // key matrix 0 as the mouse holds it.
    const ButtonCode code = encodeSlot(record(), 1, 0);
    EXPECT_EQ(code, (ButtonCode{0x09, 2, 2, 0}));
    EXPECT_TRUE(std::equal(code.begin(), code.end(), memory.keyMatrices[0].begin()));

    std::ostringstream out, err;
    // The command line reads the same config directory, so it shows the lines that Confirm wrote
    // for "Jump".
    ASSERT_EQ(cli::runCli({"macro", "show", "Jump", "--config-dir", config().string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("A   Dn"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("A   Up"), std::string::npos) << out.str();
}

TEST_F(AdvancedPageTest, PointerControlsReadTheDesktopOnceAndApplyOnApply) {
    using namespace pointersection;
    // The fake desktop is set before start(), because the page reads the desktop only when first
    // shown.
    m_desktop.speed = 10;
    m_desktop.wheelLines = -1;
    m_desktop.doubleClickMs = 500;
    start();
    // A desktop speed of 10 shows as level 6. A wheel setting of -1 shows as page scrolling.
    EXPECT_EQ(record().pointerSpeed, 6);
    EXPECT_EQ(record().wheelPageScroll, 1);
    // Segments up to the level are painted with the light image, and the segments after it with
    // the dark image.
    EXPECT_EQ(seen(inside(segment(kSpeedSliderTop, 6))), kLightSegment);
    EXPECT_EQ(seen(inside(segment(kSpeedSliderTop, 7))), kDarkSegment);
    EXPECT_EQ(seen(inside(segment(kScrollSliderTop, 1))), kDarkSegment) << "page scroll shows the slider empty";
    EXPECT_EQ(seen(inside(kPageScrollBox)), kTickedBox);
    EXPECT_EQ(seen(inside(kPrecisionBox)), kEmptyBox);

    // Each click changes only the record and the painting. Nothing reaches the desktop until
    // Apply.
    click(inside(segment(kSpeedSliderTop, 9)));
    click(inside(segment(kScrollSliderTop, 4)));
    click(inside(kPrecisionBox));
    EXPECT_EQ(seen(inside(segment(kSpeedSliderTop, 9))), kLightSegment);
    EXPECT_EQ(seen(inside(kPrecisionBox)), kTickedBox);
    EXPECT_EQ(record().pointerSpeed, 9);
    EXPECT_EQ(record().wheelPageScroll, 1) << "a scroll level leaves the box ticked";

    // A later show keeps the record's levels.
    m_desktop.speed = 2;
    click(inside(mainwindow::kPreviousPage));
    click(inside(mainwindow::kNextPage));
    EXPECT_EQ(record().pointerSpeed, 9);

    // Apply writes the record to the desktop: level 9 as speed 16, page scrolling kept as -1,
    // precision on, and a double-click time of 550.
    click(inside(mainwindow::kApply));
    EXPECT_TRUE(m_desktop.precision);
    EXPECT_EQ(m_desktop.speed, 16);
    EXPECT_EQ(m_desktop.wheelLines, -1);
    EXPECT_EQ(m_desktop.doubleClickMs, 550u);

    // Default puts the desktop back to the values read at the start, turns precision and page
    // scrolling off, and sets the record's levels to match.
    click(inside(kPointerDefault));
    EXPECT_FALSE(m_desktop.precision);
    EXPECT_EQ(m_desktop.speed, 10);
    EXPECT_EQ(m_desktop.wheelLines, 3);
    EXPECT_EQ(m_desktop.doubleClickMs, 500u);
    EXPECT_EQ(record().pointerSpeed, 6);
    EXPECT_EQ(record().wheelPageScroll, 0);
    EXPECT_EQ(seen(inside(kPageScrollBox)), kEmptyBox);
    // With page scrolling off, the scroll slider shows three lit segments, matching the desktop's
    // three wheel lines.
    EXPECT_EQ(seen(inside(segment(kScrollSliderTop, 3))), kLightSegment);
    EXPECT_EQ(seen(inside(segment(kScrollSliderTop, 4))), kDarkSegment);
    EXPECT_TRUE(m_messages.messages.empty());
}

}  // namespace
}  // namespace qx17
