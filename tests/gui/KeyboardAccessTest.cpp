// The main window and the key dialogs without a mouse: Tab, Shift+Tab,
// Space, Enter, the arrows and Escape alone, and what assistive technology
// reads and does through Qt's accessibility interfaces.

#include "DialogTestSkin.h"
#include "TestSkin.h"
#include "app/CHidMouseDlg.h"
#include "buttons/EvdevKeyNaming.h"
#include "buttons/qt/CComboDialog.h"
#include "buttons/qt/CFireKeyDialog.h"
#include "buttons/qt/CMacroDialog.h"
#include "buttons/qt/CMediaDialog.h"
#include "buttons/qt/CSingleDialog.h"
#include "buttons/qt/CWindowsDialog.h"
#include "desktop/tray/NotificationArea.h"
#include "device/DeviceBackends.h"
#include "device/simulated/SimulatedDevice.h"
#include "macros/qt/CDelayTimeDialog.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "skins/qt/CSkinsDialog.h"
#include "support/RecordingMessageSink.h"
#include "support/RecordingSleeper.h"
#include "support/ScriptedAssignmentDialogs.h"
#include "support/ScriptedColourChooser.h"
#include "support/TempDir.h"
#include "ui/qt/AdvancedPage.h"
#include "ui/qt/BasicPage.h"
#include "ui/qt/DropDownList.h"
#include "ui/qt/KeyboardNavigator.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace qx17 {
namespace {

using namespace test;

// Fixture that builds the real main window over simulated device backends inside a temporary
// folder, then shows and activates it so that key clicks reach real focus. Members are destroyed
// in reverse order, so the window goes before the tray, scripted dialogs and folder it refers to.
class KeyboardAccessTest : public ::testing::Test {
protected:
    // Writes the skin, a factory config.bin and str.ini, then sets the interface language. It
    // builds the backends, a tray that reports itself present, and the window with the scripted
    // dialogs and colour chooser plugged in. The window starts hidden, so it is shown through the
    // tray's activated signal, exactly as a tray click would show it. Every ASSERT here only ends
    // start itself, so a test calling it should not go on when a fatal failure has been recorded.
    void start(const char* language = "EN") {
        writeTestSkin(m_dir / "Skins");
        std::filesystem::create_directories(m_dir / "config");
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "config.bin", factoryConfigFile()).ok());
        ASSERT_TRUE(writeFileAtomically(m_dir / "config" / "str.ini", factoryLabelFile()).ok());
        // Written after the factory label file, so this value replaces whatever Lan the factory
        // file carries in the Skins section.
        ASSERT_TRUE(writeProfileString(m_dir / "config" / "str.ini", "Skins", "Lan", language).ok());
        auto backends = makeDeviceBackends({true, 0});
        // The result is checked before it is dereferenced and moved into the fixture.
        ASSERT_TRUE(backends.ok());
        m_backends = std::move(*backends);
        m_tray = std::make_unique<NotificationArea>(true, false);
        MainWindowContext context{m_dir / "config", m_dir / "Skins", *m_backends.enumerator, m_backends.monitor.get(),
                                  m_sleeper,        m_messages,      nullDebugLog(),         *m_tray};
        // The window uses the fixture's scripted objects for assignment dialogs and colour
        // choices, so these members must outlive m_window, which their declaration order ensures.
        context.assignmentDialogs = &m_dialogs;
        context.colourChooser = &m_colours;
        m_window = std::make_unique<CHidMouseDlg>(std::move(context));
        m_window->initialise();
        emit m_tray->activated();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // Activation puts QApplication::focusWidget inside this window; without it key() would
        // fall back to the window and Tab would not move real focus.
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    KeyboardNavigator& navigator() { return m_window->navigator(); }
    SettingsRecord& record() { return m_window->settings().record; }
    // dynamic_cast to a reference throws std::bad_cast if the shown page is not the basic page,
    // for example after switching to the advanced page.
    BasicPage& basicPage() { return dynamic_cast<BasicPage&>(*m_window->shownPage()); }

    // A key as the keyboard gives it: to the widget that has the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // With nothing focused, the window itself gets the key, so the first Tab still reaches the
        // window's own keyboard handling.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(target, key, modifiers);
        // Lets posted events run, such as a list opening or focus moving, before the caller
        // inspects the outcome.
        QApplication::processEvents();
    }
    QString focusedName() {
        // The navigator's index, not Qt's focus widget, decides the name, because most stops are
        // drawn regions rather than child widgets. A negative index means no stop is focused and
        // gives an empty string.
        const int index = navigator().focusIndex();
        if (index < 0) return {};
        return navigator().controls()[static_cast<std::size_t>(index)].name;
    }
    // Tab until the focused control's name starts with `name`.
    bool tabTo(const QString& name) {
        // At most 80 presses, so a name that never appears fails the assertion instead of looping
        // forever. A prefix match is used because names carry the current value, as in "Mode: "
        // followed by the mode.
        for (int i = 0; i < 80; ++i) {
            key(Qt::Key_Tab);
            if (focusedName().startsWith(name)) return true;
        }
        return false;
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

// One pass over the basic page by keyboard alone: button function, report rate, DPI level and
// stage, lighting mode, then Apply. It checks the settings record and the saved file after each
// step.
TEST_F(KeyboardAccessTest, KeysAloneChangeAButtonTheRateADpiStageAndTheLightingThenApply) {
    start();
    // The focus mark only appears once the keyboard has moved the focus, which the assertion after
    // the Tabs checks.
    EXPECT_FALSE(navigator().markVisible()) << "no mark before the keyboard is used";

    // A button's function: the list opens with the focus in it.
    ASSERT_TRUE(tabTo("Button 3: Mid Click"));
    EXPECT_TRUE(navigator().markVisible());
    // Space on a function box opens its drop-down list and moves real focus into that list.
    key(Qt::Key_Space);
    DropDownList* list = basicPage().functionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list);
    // Home goes to row 0 and three Downs reach row 3. Return chooses that row, so button 3 (index
    // 2 of functionKind) becomes 3, the list closes and the box's name now reads "Forward".
    key(Qt::Key_Home);
    for (int i = 0; i < 3; ++i) key(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 3);
    key(Qt::Key_Return);
    EXPECT_EQ(basicPage().functionList(), nullptr);
    EXPECT_EQ(record().keyConfig1.functionKind[2], 3);
    EXPECT_EQ(focusedName(), "Button 3: Forward");
    EXPECT_TRUE(m_window->isVisible()) << "Enter in the list chose; it did not hide the window";

    // Escape closes an open list and keeps the window.
    key(Qt::Key_Space);
    ASSERT_NE(basicPage().functionList(), nullptr);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(basicPage().functionList(), nullptr);
    EXPECT_TRUE(m_window->isVisible());

    ASSERT_TRUE(tabTo("Report rate: 1000 Hz"));
    // Left steps the rate down one position. From 1000 Hz the stored code becomes 2 and the
    // control's name follows to "500 Hz", showing that names are rebuilt from the record.
    key(Qt::Key_Left);
    EXPECT_EQ(record().reportRateCode, 2);
    EXPECT_EQ(focusedName(), "Report rate: 500 Hz");

    ASSERT_TRUE(tabTo("DPI stage 2: 1000, on"));
    // Up on stage 2 writes dpiLevel[1], because stages are numbered from 1 and the array from 0.
    key(Qt::Key_Up);
    EXPECT_EQ(record().dpiLevel[1], 4);
    ASSERT_TRUE(tabTo("DPI stage 3 on"));
    // Space on a stage tick toggles it; stage 3 starts enabled, so dpiStageEnabled[2] becomes 0.
    key(Qt::Key_Space);
    EXPECT_EQ(record().dpiStageEnabled[2], 0);

    ASSERT_TRUE(tabTo("Mode: "));
    // Down opens a closed list just as Space does.
    key(Qt::Key_Down);  // opens the list
    DropDownList* modes = basicPage().lightingList(LightingList::Mode);
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), modes);
    // End jumps to the last mode; Return stores ledMode 3 and the box name ends in that mode's
    // label.
    key(Qt::Key_End);
    key(Qt::Key_Return);
    EXPECT_EQ(record().ledMode, 3);
    EXPECT_TRUE(focusedName().endsWith("Neon")) << focusedName().toStdString();

    // Shift+Tab goes back; Tab from the last control wraps to the first.
    const QString here = focusedName();
    key(Qt::Key_Backtab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), here);

    // Apply by keyboard writes config.bin to equal configFileBytes of the edited record and sends
    // it to the simulated mouse, whose memory now holds rate code 2. Unlike OK, the window stays
    // shown.
    ASSERT_TRUE(tabTo("Apply"));
    key(Qt::Key_Return);
    auto saved = readWholeFile(m_dir / "config" / "config.bin");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, configFileBytes(record(), 1));
    EXPECT_EQ(m_backends.simulated->mouse().memory().reportRateCode, 2);
    EXPECT_TRUE(m_window->isVisible());
}

// The opened list names itself after its box and starts at the shown value. Selection is left
// empty until the pointer or an arrow moves it.
TEST_F(KeyboardAccessTest, AnOpenedListStartsAtTheShownValueAndIsNamedAfterItsBox) {
    start();
    ASSERT_TRUE(tabTo("Button 3: Mid Click"));
    key(Qt::Key_Space);
    DropDownList* list = basicPage().functionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->accessibleName(), "Button 3: Mid Click");
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), "Mid Click");
    EXPECT_TRUE(list->selectedItems().isEmpty()) << "the highlight waits for the pointer or the arrows";
    // The pointer on that very entry still highlights it.
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->currentItem()).center());
    QApplication::processEvents();
    EXPECT_TRUE(list->currentItem()->isSelected());
    // One Down from the shown function reaches the next one.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(focusedName(), "Button 3: Forward");

    ASSERT_TRUE(tabTo("Mode: "));
    const QString header = focusedName();
    key(Qt::Key_Space);
    DropDownList* modes = basicPage().lightingList(LightingList::Mode);
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->accessibleName(), header);
    ASSERT_NE(modes->currentItem(), nullptr);
    // The mode box's name is its header followed by ": " and the current mode, so the list's
    // current item must be that mode.
    EXPECT_TRUE(header.endsWith(": " + modes->currentItem()->text())) << header.toStdString();
}

// With nothing claiming the key, Return and Escape keep the window's own meaning and hide it.
TEST_F(KeyboardAccessTest, EnterAndEscapeStillHideTheWindowWhenNoControlClaimsThem) {
    start();
    key(Qt::Key_Return);
    EXPECT_FALSE(m_window->isVisible());
    // Hiding loses activation, so the window is shown again and reactivated before any key goes to
    // a focus widget inside it.
    emit m_tray->activated();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    ASSERT_TRUE(tabTo("Button 1"));
    // The focused button box has no open list, so Escape passes on to the window.
    key(Qt::Key_Escape);  // no list open: the window's own meaning
    EXPECT_FALSE(m_window->isVisible());
}

// The advanced page by keyboard: page switch, a slider, a tick, then the macro name field.
TEST_F(KeyboardAccessTest, AdvancedPageReachesFieldsAndSlidersWithAMark) {
    start();
    ASSERT_TRUE(tabTo("Advanced Settings page"));
    // Space on the page stop switches to page 2, the advanced page, so the dynamic_cast below can
    // succeed.
    key(Qt::Key_Space);
    ASSERT_EQ(m_window->currentPage(), 2);
    auto& page = dynamic_cast<AdvancedPage&>(*m_window->shownPage());
    ASSERT_TRUE(tabTo("Mouse Speed"));
    const int speed = record().pointerSpeed;
    // The direction is picked by comparing with 11, so the expected value is always one step from
    // the stored one.
    key(speed < 11 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(record().pointerSpeed, speed < 11 ? speed + 1 : speed - 1);
    ASSERT_TRUE(tabTo("Enhance Pointer Precision"));
    const int precision = record().pointerPrecision;
    key(Qt::Key_Space);
    EXPECT_NE(record().pointerPrecision, precision);
    // Compared by widget pointer, because the name box is a real line edit that takes Qt focus.
    // The 40-press bound stops the loop if it is never reached.
    for (int i = 0; i < 40 && QApplication::focusWidget() != page.macroSection().nameBox(); ++i) key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page.macroSection().nameBox());
    EXPECT_TRUE(navigator().markVisible()) << "the field shows the mark as well";
    EXPECT_EQ(page.macroSection().nameBox()->accessibleName(), "Macro Name");
}

// ---------------------------------------------------------------------------
// Screen readers

QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child && child->text(QAccessible::Name) == name) return child;
    }
    return nullptr;
}

// Each language gets a fresh window and checks the accessible roles, names, states and geometry of
// the basic page's controls.
TEST_F(KeyboardAccessTest, BasicPageIsATreeOfNamedControlsInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        QString button3, rate, stage2, modeA, tick1;
    };
    const Case cases[] = {
        {"EN", "Button 3: Mid Click", "Report rate: 1000 Hz", "DPI stage 2: 1000, on", "Mode A", "DPI stage 1 on"},
        {"RUS", "Кнопка 3: Средняя кнопка", "Частота опроса: 1000 Гц", "Уровень DPI 2: 1000, включён", "Режим 1",
         "Уровень DPI 1 включён"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The previous window is destroyed before start builds a new one over rewritten files in
        // the same folder.
        m_window.reset();
        start(c.language);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
        ASSERT_NE(window, nullptr);
        // The window title is the same in every language.
        EXPECT_EQ(window->text(QAccessible::Name), "VORTANE QX17");

        QAccessibleInterface* box = childNamed(window, c.button3);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->role(), QAccessible::ComboBox);
        EXPECT_EQ(box->parent(), window);
        // child and indexOfChild must agree for a reader to walk the tree in both directions.
        EXPECT_EQ(window->child(window->indexOfChild(box)), box);
        // buttonBox(2) is the region of button 3. The reported rect is in global coordinates, so
        // the region is mapped through the window to compare centres.
        EXPECT_EQ(box->rect().center(), m_window->mapToGlobal(basicpage::buttonBox(2).rect().center()));

        QAccessibleInterface* rate = childNamed(window, c.rate);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->role(), QAccessible::Slider);
        ASSERT_NE(rate->valueInterface(), nullptr);
        // At 1000 Hz the slider's current value is 3, a position in the list and not the stored
        // rate code.
        EXPECT_EQ(rate->valueInterface()->currentValue().toInt(), 3);

        QAccessibleInterface* stage = childNamed(window, c.stage2);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->role(), QAccessible::Slider);

        QAccessibleInterface* modeA = childNamed(window, c.modeA);
        ASSERT_NE(modeA, nullptr);
        EXPECT_EQ(modeA->role(), QAccessible::RadioButton);
        // Factory settings select mode A and enable DPI stage 1, so both controls report checked.
        EXPECT_TRUE(modeA->state().checked);

        QAccessibleInterface* tick = childNamed(window, c.tick1);
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(tick->role(), QAccessible::CheckBox);
        EXPECT_TRUE(tick->state().checked);

        // Every child has a name: nothing unnamed for a reader to stumble over.
        for (int i = 0; i < window->childCount(); ++i)
            EXPECT_FALSE(window->child(i)->text(QAccessible::Name).isEmpty()) << "child " << i;
    }
}

// Drives controls through reader actions and checks that each change is announced for the right
// child.
TEST_F(KeyboardAccessTest, ReaderActionsOperateTheControlsAndChangesAreAnnounced) {
    start();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
    // What goes out to a screen reader, by the window's child.
    std::vector<std::pair<QAccessibleInterface*, QAccessible::Event>> events;
    // Announcements carry a navigator control index. This maps it back to the accessible child so
    // that entries compare by the same interface pointers childNamed returned.
    QObject::connect(&navigator(), &KeyboardNavigator::announced, [&](int index, QAccessible::Event type) {
        for (int i = 0; i < navigator().accessibleCount(); ++i)
            if (navigator().controlIndexOf(i) == index) events.emplace_back(navigator().accessibleChild(i), type);
    });

    QAccessibleInterface* rate = childNamed(window, "Report rate: 1000 Hz");
    ASSERT_NE(rate, nullptr);
    // Position 0, the lowest, stores code 8 and renames the slider to 125 Hz; both the name and
    // the value change must be announced.
    rate->valueInterface()->setCurrentValue(0);
    EXPECT_EQ(record().reportRateCode, 8);
    EXPECT_EQ(rate->text(QAccessible::Name), "Report rate: 125 Hz");
    const auto announced = [&](QAccessibleInterface* iface, QAccessible::Event type) {
        return std::find(events.begin(), events.end(), std::pair{iface, type}) != events.end();
    };
    EXPECT_TRUE(announced(rate, QAccessible::NameChanged));
    EXPECT_TRUE(announced(rate, QAccessible::ValueChanged));

    QAccessibleInterface* tick = childNamed(window, "DPI stage 4 on");
    ASSERT_NE(tick, nullptr);
    ASSERT_TRUE(tick->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Stage 4 is dpiStageEnabled[3]. Toggling clears it, and the checked state and announcement
    // follow.
    tick->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(record().dpiStageEnabled[3], 0);
    EXPECT_FALSE(tick->state().checked);
    EXPECT_TRUE(announced(tick, QAccessible::StateChanged));

    QAccessibleInterface* box = childNamed(window, "Button 2: Right Click");
    ASSERT_NE(box, nullptr);
    // The focus action moves the navigator's focus, so the window's focusChild reports this box.
    box->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(box->state().focused);
    EXPECT_TRUE(announced(box, QAccessible::Focus));
    EXPECT_EQ(window->focusChild(), box);
}

// ---------------------------------------------------------------------------
// The key dialogs

class KeyDialogKeyboardTest : public ::testing::Test {
protected:
    // Each dialog test gets a dialog skin in English in its own temporary folder.
    void SetUp() override {
        writeDialogSkin(m_dir / "Skins");
        setDialogStyle(m_style, m_dir / "Skins" / "Default", Language::English);
    }
    DialogSkin skin() { return {m_style, m_messages, nullptr}; }
    // Unlike the main fixture's key(), this does not process events afterwards; the fallback
    // widget takes the key when nothing has focus.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, QWidget* fallback = nullptr) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
        QTest::keyClick(target, key, modifiers);
    }
    // Empty when the dialog has no navigator or no stop is focused.
    static QString focused(AssignmentDialogFrame& dialog) {
        KeyboardNavigator* nav = dialog.navigator();
        if (!nav || nav->focusIndex() < 0) return {};
        return nav->controls()[static_cast<std::size_t>(nav->focusIndex())].name;
    }

    TempDir m_dir;
    SkinStyle m_style;
    RecordingMessageSink m_messages;
    EvdevKeyNaming m_naming;
};

// The key field captures whatever comes first, even Return or Escape, as the key's name without
// confirming or cancelling. Focus then moves to OK, so the next Return accepts.
TEST_F(KeyDialogKeyboardTest, SingleKeyCapturesAnyKeyThenASecondEnterConfirms) {
    struct Case {
        Qt::Key first;
        const char* name;
    };
    for (const Case& c : {Case{Qt::Key_B, "B"}, Case{Qt::Key_Return, "Enter"}, Case{Qt::Key_Escape, "Esc"}}) {
        SCOPED_TRACE(c.name);
        CSingleDialog dialog(skin(), m_naming);
        ASSERT_TRUE(showAndActivate(dialog));
        key(c.first, {}, &dialog);
        EXPECT_EQ(dialog.keyName(), c.name);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(focused(dialog), "OK");
        key(Qt::Key_Return, {}, &dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.keyName(), c.name);
    }
}

// The reader sees the key, OK and Cancel first. Tab is captured only when the key field has focus;
// elsewhere it moves focus.
TEST_F(KeyDialogKeyboardTest, ShiftTabReturnsToTheKeySoTabItselfCanBeAssigned) {
    CSingleDialog dialog(skin(), m_naming);
    ASSERT_TRUE(showAndActivate(dialog));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&dialog);
    EXPECT_EQ(reader->role(), QAccessible::Dialog);
    EXPECT_EQ(reader->text(QAccessible::Name), "Single Key");
    ASSERT_GE(reader->childCount(), 3);  // the key, OK, Cancel, then the real child controls
    EXPECT_EQ(reader->child(0)->text(QAccessible::Name), "Key");
    EXPECT_TRUE(reader->child(0)->state().focused);
    key(Qt::Key_A, {}, &dialog);
    QApplication::processEvents();  // as a reader asks: after the key is handled
    // After A is captured, the key's Value reads "A" and focus has moved on to OK.
    EXPECT_EQ(reader->child(0)->text(QAccessible::Value), "A");
    EXPECT_TRUE(reader->child(1)->state().focused) << "OK";
    ASSERT_EQ(focused(dialog), "OK");
    key(Qt::Key_Tab, {}, &dialog);
    EXPECT_EQ(focused(dialog), "Cancel");
    EXPECT_EQ(dialog.keyName(), "A") << "Tab worked the dialog, it named nothing";
    // Two presses go from Cancel to OK, then to Key, without touching the captured name.
    key(Qt::Key_Backtab, Qt::ShiftModifier, &dialog);
    key(Qt::Key_Backtab, Qt::ShiftModifier, &dialog);
    EXPECT_EQ(focused(dialog), "Key");
    EXPECT_EQ(dialog.keyName(), "A");
    // Now on the key field, Tab is captured as the key and focus moves to OK as after any capture.
    key(Qt::Key_Tab, {}, &dialog);
    EXPECT_EQ(dialog.keyName(), "Tab");
    EXPECT_EQ(focused(dialog), "OK");
    // Space on Cancel cancels.
    key(Qt::Key_Tab, {}, &dialog);
    key(Qt::Key_Space, {}, &dialog);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Return in a combo key field names the key "Enter" and moves to OK; the modifier list is then
// worked by keys.
TEST_F(KeyDialogKeyboardTest, ComboKeyFieldTakesEnterThenEnterConfirms) {
    CComboDialog dialog(skin(), m_naming);
    ASSERT_TRUE(showAndActivate(dialog));
    // Focus is set directly on the first key field, so Return goes to it.
    dialog.key1Field()->setFocus();
    key(Qt::Key_Return, {}, &dialog);
    EXPECT_EQ(dialog.key1Name(), "Enter");
    EXPECT_EQ(focused(dialog), "OK");
    // The modifier list by keys: Tab to it, open, choose.
    key(Qt::Key_Tab, {}, &dialog);  // Cancel
    key(Qt::Key_Tab, {}, &dialog);  // the modifier list
    EXPECT_EQ(focused(dialog), "Modifier");
    key(Qt::Key_Space, {}, &dialog);
    ASSERT_TRUE(dialog.modifiers()->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), dialog.modifiers()->list());
    // Home goes to row 0 and Down to row 1, so the chosen modifier position is 1.
    key(Qt::Key_Home, {}, &dialog);
    key(Qt::Key_Down, {}, &dialog);
    key(Qt::Key_Return, {}, &dialog);
    EXPECT_FALSE(dialog.modifiers()->isOpen());
    EXPECT_EQ(dialog.modifierPosition(), 1);
    EXPECT_TRUE(dialog.isVisible());
    // Focus returns to the modifier box after the list closes; the wait allows up to a second for
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused(dialog) == "Modifier"; }, 1000));
    key(Qt::Key_Backtab, Qt::ShiftModifier, &dialog);  // Cancel
    key(Qt::Key_Backtab, Qt::ShiftModifier, &dialog);  // OK
    key(Qt::Key_Return, {}, &dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Choosing a modifier left the captured key name unchanged.
    EXPECT_EQ(dialog.key1Name(), "Enter");
}

// ---------------------------------------------------------------------------
// The other dialogs

class DialogKeyboardTest : public KeyDialogKeyboardTest {
protected:
    // The names Tab reaches from the first control on, once round.
    static QStringList tabRound(AssignmentDialogFrame& dialog) {
        QStringList names;
        KeyboardNavigator* nav = dialog.navigator();
        if (!nav) return names;
        nav->focusControl(0);
        for (std::size_t i = 0; i < nav->controls().size(); ++i) {
            names << (QApplication::focusWidget() && QApplication::focusWidget() != &dialog
                          ? QApplication::focusWidget()->accessibleName()
                          : focused(dialog));
            key(Qt::Key_Tab, {}, &dialog);
        }
        return names;
    }
    test::ScriptedColourChooser m_colours;
};

TEST_F(DialogKeyboardTest, EveryDialogIsNamedAndTabReachesEachControlInReadingOrder) {
    // The macro dialog reads this file; ItemCount=0 gives it an empty macro list.
    const auto record = m_dir / "record.ini";
    std::ofstream(record) << "[Jump]\nItemCount=0\n";
    struct Case {
        const char* name;
        std::function<std::unique_ptr<AssignmentDialogFrame>()> make;
        const char* title;
        QStringList stops;
    };
    const std::vector<std::filesystem::path> skins{m_dir / "Skins"};
    const Case cases[] = {
        {"media",
         [&] { return std::make_unique<CMediaDialog>(skin()); },
         "Multimedia",
         {"Multimedia: Next", "OK", "Cancel"}},
        {"windows",
         [&] { return std::make_unique<CWindowsDialog>(skin()); },
         "Windows",
         {"Windows: Multimedia Player", "OK", "Cancel"}},
        {"fire",
         [&] { return std::make_unique<CFireKeyDialog>(skin()); },
         "Fire Key",
         {"Key: A", "Speed", "Times", "OK", "Cancel"}},
        {"macro",
         [&] { return std::make_unique<CMacroDialog>(skin(), record); },
         "Macro Key",
         {"Please select a macro", "Repeat a specified number of times or press any key to end",
          "Repeat until press any key to end", "Repeat until the key is released", "OK", "Cancel"}},
        {"delay", [&] { return std::make_unique<CDelayTimeDialog>(skin()); }, "", {"", "OK", "Cancel"}},
        {"skins",
         [&] { return std::make_unique<CSkinsDialog>(skin(), m_colours, skins, QStringLiteral("Default")); },
         "Skins",
         {"", "Skins: Default", "OK", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = c.make();
        ASSERT_TRUE(showAndActivate(*dialog));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(dialog.get());
        EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty());
        // An empty expected title skips the exact check; only a non-empty name is required.
        if (*c.title) {
            EXPECT_EQ(reader->text(QAccessible::Name), c.title);
        }
        const QStringList names = tabRound(*dialog);
        ASSERT_EQ(names.size(), c.stops.size()) << names.join(" | ").toStdString();
        for (qsizetype i = 0; i < names.size(); ++i) {
            EXPECT_FALSE(names[i].isEmpty()) << i;
            // An empty expected stop only requires that the control has some name.
            if (!c.stops[i].isEmpty()) {
                EXPECT_EQ(names[i], c.stops[i]);
            }
        }
        // Tab from the last control wraps to the first.
        EXPECT_EQ(dialog->navigator()->focusIndex(), 0);
    }
}

// The choice list in a dialog is opened and chosen by keys. Enter inside the list chooses without
// confirming the dialog.
TEST_F(DialogKeyboardTest, ChoiceListByKeysAloneThenEnterConfirms) {
    CWindowsDialog dialog(skin());
    ASSERT_TRUE(showAndActivate(dialog));
    key(Qt::Key_Tab, {}, &dialog);
    ASSERT_EQ(focused(dialog), "Windows: Multimedia Player");
    key(Qt::Key_Space, {}, &dialog);
    DropDownList* list = dialog.choice()->list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->accessibleName(), "Windows: Multimedia Player");
    // Two Downs from the shown entry give position 2.
    key(Qt::Key_Down, {}, &dialog);
    key(Qt::Key_Down, {}, &dialog);
    key(Qt::Key_Return, {}, &dialog);
    EXPECT_FALSE(dialog.choice()->isOpen());
    EXPECT_EQ(dialog.position(), 2);
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the list chose; it did not confirm";
    // Opened again, the list starts at the choice; Escape closes it and keeps the dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused(dialog).startsWith("Windows: "); }, 1000));
    key(Qt::Key_Space, {}, &dialog);
    ASSERT_NE(dialog.choice()->list(), nullptr);
    // Reopened, the list starts at the stored choice rather than the top.
    EXPECT_EQ(dialog.choice()->list()->currentRow(), 2);
    key(Qt::Key_Escape, {}, &dialog);
    QApplication::processEvents();
    EXPECT_FALSE(dialog.choice()->isOpen());
    EXPECT_TRUE(dialog.isVisible());
    // One Tab goes from the choice box to OK; Return there accepts with the chosen position kept.
    key(Qt::Key_Tab, {}, &dialog);
    EXPECT_EQ(focused(dialog), "OK");
    key(Qt::Key_Return, {}, &dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.position(), 2);
}

TEST_F(DialogKeyboardTest, FireKeyListFieldsAndMacroModesWorkFromTheKeyboard) {
    {
        CFireKeyDialog dialog(skin());
        ASSERT_TRUE(showAndActivate(dialog));
        // Control 0 of the fire key dialog is its key list, shown as "Key: A".
        dialog.navigator()->focusControl(0);
        key(Qt::Key_Space, {}, &dialog);
        ASSERT_TRUE(dialog.keys()->isOpen());
        EXPECT_EQ(QApplication::focusWidget(), dialog.keys()->list());
        key(Qt::Key_Down, {}, &dialog);
        // Down then Return picks the entry after A, and the box name follows to "Key: B".
        key(Qt::Key_Return, {}, &dialog);
        EXPECT_EQ(dialog.keyText(), "B");
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused(dialog) == "Key: B"; }, 1000));
        key(Qt::Key_Tab, {}, &dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog.speedField());
        key(Qt::Key_Backspace, {}, &dialog);
        key(Qt::Key_Backspace, {}, &dialog);
        // keyClicks types into the speed field directly; speed() reads 40 once the dialog is
        // accepted.
        QTest::keyClicks(dialog.speedField(), "40");
        key(Qt::Key_Tab, {}, &dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog.countField());
        // Return in the count field accepts the whole dialog, unlike the capturing key fields.
        key(Qt::Key_Return, {}, &dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.speed(), 40);
    }
    {
        CMacroDialog dialog(skin(), m_dir / "record.ini");
        ASSERT_TRUE(showAndActivate(dialog));
        // Control 3 is the "Repeat until the key is released" option; Space sets repeat mode 3.
        dialog.navigator()->focusControl(3);
        key(Qt::Key_Space, {}, &dialog);
        EXPECT_EQ(dialog.repeatMode(), 3);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&dialog);
        EXPECT_EQ(reader->child(3)->role(), QAccessible::RadioButton);
        EXPECT_TRUE(reader->child(3)->state().checked);
        // The reader sees the options as radio buttons, so choosing one unchecks another.
        EXPECT_FALSE(reader->child(1)->state().checked);
    }
    {
        // The scripted chooser is told which colour to answer before the dialog asks for one.
        m_colours.answer = Rgb{1, 2, 3};
        CSkinsDialog dialog(skin(), m_colours, {m_dir / "Skins"}, QStringLiteral("Default"));
        ASSERT_TRUE(showAndActivate(dialog));
        dialog.navigator()->focusControl(0);
        key(Qt::Key_Space, {}, &dialog);
        // Space on control 0 opens the colour chooser exactly once, and the dialog keeps the
        // colour it answered.
        ASSERT_EQ(m_colours.openedWith.size(), 1U);
        EXPECT_EQ(dialog.choice().color, QColor(1, 2, 3));
    }
}

}  // namespace
}  // namespace qx17
