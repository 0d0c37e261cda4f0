/*
 * Exercises ButtonPage, which edits the button assignments of a SettingsRecord and their Labels as
 * the user clicks boxes, hovers list entries and answers dialogs. The fixture wires the page to a
 * factory-reset record, English texts, scripted dialogs and a sink that records warnings; the
 * dialogs return whatever a test sets, or cancel. The usual path is clickBox to open a box's list,
 * then hoverFunction to reach the DPI sub-list, then chooseFunction or chooseDpiAction to write
 * the shown configuration. Each of these returns a KeyColumnChange naming what to redraw.
 * shownKeyConfig 0 shows Mode A (configuration 1) and 1 shows Mode B. Shift, and any choice made
 * on a Shift slot, is written to both.
 */
#include "buttons/ButtonPage.h"

#include "buttons/KeyTables.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedAssignmentDialogs.h"
#include "ui/UiTexts.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

// Positions of Shift and DPI Switch in the function list, which follows FunctionKind order.
constexpr int kShiftEntry = 14;
constexpr int kDpiEntry = 6;

const UiTexts& english() { return uiTexts(Language::English); }

// Both configurations at their defaults, "Mode A" shown, no list open.
class ButtonPageTest : public ::testing::Test {
protected:
    // resetButtonAssignments fills both configurations, and restoreDefaults then gives the labels
    // their factory texts.
    ButtonPageTest() {
        resetButtonAssignments(m_record);
        m_page.restoreDefaults();
    }

    // Opens the list of button `button` (1..7) and chooses entry `entry`.
    KeyColumnChange choose(int button, int entry) {
        // The box index is button - 1, so buttons 1 to 7 use boxes 0 to 6.
        m_page.clickBox(button - 1);
        EXPECT_EQ(m_page.openList(), button - 1);
        return m_page.chooseFunction(entry);
    }
    KeyColumnChange chooseDpi(int button, int action) {
        m_page.clickBox(button - 1);
        // Hovering DPI Switch, not choosing it, is what opens the sub-list the action comes from.
        m_page.hoverFunction(kDpiEntry);
        EXPECT_TRUE(m_page.dpiSubListOpen());
        return m_page.chooseDpiAction(action);
    }
    std::uint8_t kind(int config, int button) const {
        // config is 1 or 2, as keyConfig takes it, and button is 1-based.
        return m_record.keyConfig(config).functionKind[static_cast<std::size_t>(button - 1)];
    }
    const std::string& label(int config, int button) const { return m_labels[labelIndex(config, button - 1)]; }
    void show(int which) { m_page.showKeyConfig(which); }

    SettingsRecord m_record = zeroRecord();
    Labels m_labels;
    test::ScriptedAssignmentDialogs m_dialogs;
    test::RecordingMessageSink m_messages;
    // Declared last because members are built in declaration order, and the page is handed the
    // record, labels, dialogs and sink declared above it.
    ButtonPage m_page{m_record, m_labels, english(), m_dialogs, m_messages};
};

TEST_F(ButtonPageTest, TheOnlyLeftClickCannotOpenItsListUntilAnotherButtonHasOne) {
    m_page.clickBox(0);
    // Slot 0 is the only left click, so opening its list is refused with a warning.
    EXPECT_EQ(m_page.openList(), std::nullopt);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Left key must be selected!");
    EXPECT_EQ(m_messages.messages[0].caption, "Warning");

    choose(2, 0);  // button 2 becomes a left click as well
    m_page.clickBox(0);
    // With another left click present, the list opens and no second warning is added.
    EXPECT_EQ(m_page.openList(), 0);
    EXPECT_EQ(m_messages.messages.size(), 1u);

    // A left click on a slot without a box (7..11) counts too; the guard looks at
    // the shown configuration only.
    m_record.keyConfig1.functionKind.fill(15);
    m_record.keyConfig1.functionKind[0] = 0;
    m_record.keyConfig1.functionKind[10] = 0;
    // Closes the list opened above, because another click on the same box would toggle it shut.
    m_page.closeLists();
    m_page.clickBox(0);
    EXPECT_EQ(m_page.openList(), 0);

    // A view value other than 0 or 1 (a damaged file) skips the guard.
    m_record.keyConfig2.functionKind.fill(15);
    m_record.keyConfig2.functionKind[0] = 0;
    m_record.shownKeyConfig = 7;
    m_page.closeLists();
    m_page.clickBox(0);
    EXPECT_EQ(m_page.openList(), 0);
    EXPECT_EQ(m_messages.messages.size(), 1u);
}

TEST_F(ButtonPageTest, ABoxTogglesItsListAndAnotherBoxTakesOver) {
    m_page.clickBox(2);
    EXPECT_EQ(m_page.openList(), 2);
    // A click on the box whose list is open closes that list.
    m_page.clickBox(2);
    EXPECT_EQ(m_page.openList(), std::nullopt);
    m_page.clickBox(2);
    m_page.hoverFunction(kDpiEntry);
    // Clicking another box moves the open list there.
    m_page.clickBox(4);
    EXPECT_EQ(m_page.openList(), 4);
    EXPECT_FALSE(m_page.dpiSubListOpen()) << "the sub-list belongs to the closed list";
    m_page.clickBox(7);  // no such box
    EXPECT_EQ(m_page.openList(), 4);
}

TEST_F(ButtonPageTest, HoverOpensTheDpiSubListOnlyOnDpiSwitch) {
    m_page.clickBox(3);
    m_page.hoverFunction(5);
    EXPECT_FALSE(m_page.dpiSubListOpen());
    m_page.hoverFunction(kDpiEntry);
    EXPECT_TRUE(m_page.dpiSubListOpen());
    m_page.hoverFunction(-1);  // between entries, on the way to the sub-list
    EXPECT_TRUE(m_page.dpiSubListOpen());
    // Hovering any other entry closes the sub-list.
    m_page.hoverFunction(7);
    EXPECT_FALSE(m_page.dpiSubListOpen());
}

TEST_F(ButtonPageTest, PlainEntriesSetKindAndLabelOfTheShownConfiguration) {
    const KeyColumnChange change = choose(3, 7);
    // Only the chosen box, index 2, is reported for redraw.
    EXPECT_TRUE(change.box(2));
    EXPECT_FALSE(change.box(3));
    EXPECT_EQ(m_page.openList(), std::nullopt);
    EXPECT_EQ(kind(1, 3), 7);
    EXPECT_EQ(label(1, 3), "RGB On/Off");
    EXPECT_EQ(kind(2, 3), 2) << "Mode B keeps its function";
    EXPECT_EQ(label(2, 3), "Mid Click");
    // A plain entry such as RGB On/Off opens no dialog.
    EXPECT_EQ(m_dialogs.opened, 0);
}

TEST_F(ButtonPageTest, DpiSwitchItselfChoosesNothingAndKeepsTheListOpen) {
    const SettingsRecord before = m_record;
    // Choosing DPI Switch itself reports no change; only a sub-list action writes.
    EXPECT_FALSE(choose(3, kDpiEntry).any());
    EXPECT_EQ(m_page.openList(), 2);
    EXPECT_EQ(m_record, before);
}

TEST_F(ButtonPageTest, DpiSubListSetsKindSixAndTheActionInTheShownConfigurationOnly) {
    show(1);
    chooseDpi(3, 2);
    EXPECT_EQ(m_page.openList(), std::nullopt);
    EXPECT_FALSE(m_page.dpiSubListOpen());
    EXPECT_EQ(kind(2, 3), 6);
    // Sub-list position 2 stores action 3, labelled DPI Loop, in dpiAction2 because Mode B is
    // shown.
    EXPECT_EQ(m_record.dpiAction2[2], 3);
    EXPECT_EQ(label(2, 3), "DPI Loop");
    EXPECT_EQ(m_record.dpiAction1[2], 0);
    EXPECT_EQ(label(1, 3), "Mid Click");
}

TEST_F(ButtonPageTest, ShiftHoldsTheSlotInBothConfigurationsAndLeavesWithTheNextChoice) {
    // From Mode A, Shift is written to slot 2 of both configurations.
    choose(3, kShiftEntry);
    EXPECT_EQ(kind(1, 3), 14);
    EXPECT_EQ(kind(2, 3), 14);
    EXPECT_EQ(label(2, 3), "Shift");
    show(1);
    EXPECT_EQ(m_page.label(2), "Shift");

    // Mode B: a left click replaces the shift in both.
    choose(3, 0);
    EXPECT_EQ(kind(1, 3), 0);
    EXPECT_EQ(kind(2, 3), 0);
    EXPECT_EQ(label(1, 3), "Left Click");
    EXPECT_EQ(label(2, 3), "Left Click");
}

TEST_F(ButtonPageTest, ASecondShiftChangesNothing) {
    choose(5, kShiftEntry);
    const SettingsRecord before = m_record;
    const Labels labelsBefore = m_labels;
    // Button 5 already holds Shift, so a second Shift is refused. Nothing changes, yet the list
    // still closes.
    EXPECT_FALSE(choose(3, kShiftEntry).any());
    EXPECT_EQ(m_page.openList(), std::nullopt);
    EXPECT_EQ(m_record, before);
    EXPECT_EQ(m_labels, labelsBefore);

    // Slot 7 (no box, but sent) counts as well.
    m_record.keyConfig1.functionKind[4] = 1;
    m_record.keyConfig1.functionKind[7] = 14;
    choose(3, kShiftEntry);
    // Slot 2 of Mode A keeps Mid Click (kind 2).
    EXPECT_EQ(kind(1, 3), 2);
}

TEST_F(ButtonPageTest, ADpiActionOnAShiftSlotChangesOnlyTheShownMode) {
    choose(3, kShiftEntry);
    // Mode A is shown, so only keyConfig1 takes kind 6, and Mode B keeps its Shift kind and label.
    chooseDpi(3, 2);
    EXPECT_EQ(kind(1, 3), 6);
    EXPECT_EQ(kind(2, 3), 14);
    EXPECT_EQ(label(2, 3), "Shift");
}

TEST_F(ButtonPageTest, DialogResultsFillTheirFieldsAndLabels) {
    m_dialogs.windowsFunction = ListChoice{2, "Calculator"};
    m_dialogs.multimediaKey = ListChoice{4, "Mute"};
    m_dialogs.fireKey = FireKeyChoice{0, "A", 40, 3};
    m_dialogs.singleKey = SingleKeyChoice{"F5"};
    m_dialogs.comboKey = ComboKeyChoice{"Left Ctrl", "A", "B"};
    m_dialogs.macroKey = MacroKeyChoice{3, "Greeting", 2};

    // Entries 8 to 13 open, in order, the Windows, multimedia, fire-key, single-key, combo-key and
    // macro dialogs. Buttons 2 to 7 are slots 1 to 6, so each slot's kind ends up as button + 6.
    choose(2, 8);
    choose(3, 9);
    choose(4, 10);
    choose(5, 11);
    choose(6, 12);
    choose(7, 13);
    const KeyConfig& c = m_record.keyConfig1;
    EXPECT_EQ(c.windowsIndex[1], 2);
    EXPECT_EQ(c.windowsCode[1], windowsFunctionCodeAt(2));
    // Calculator's usage, 0x0192, has high byte 1.
    EXPECT_EQ(c.windowsClass[1], 1);
    EXPECT_EQ(c.mediaIndex[2], 4);
    // Multimedia position 4 is usage 0x00E2, of which mediaCode keeps E2.
    EXPECT_EQ(c.mediaCode[2], 0xE2);
    EXPECT_EQ(c.fireKeyIndex[3], 0);
    EXPECT_EQ(c.fireKeyCode[3], fireKeyCodeAt(0));
    EXPECT_EQ(c.fireKeySpeed[3], 40);
    EXPECT_EQ(c.fireKeyTimes[3], 3);
    EXPECT_EQ(c.singleKeyCode[4], keyUsageOfName("F5"));
    EXPECT_EQ(c.comboModifier[5], modifierBitOfName("Left Ctrl"));
    EXPECT_EQ(c.comboKey1[5], keyUsageOfName("A"));
    EXPECT_EQ(c.comboKey2[5], keyUsageOfName("B"));
    EXPECT_EQ(c.macroNumber[6], 3);
    // The dialog's repeat choice 2 is stored as 1.
    EXPECT_EQ(c.macroRepeatMode[6], 1);
    for (int button = 2; button <= 7; ++button) EXPECT_EQ(kind(1, button), button + 6);

    // A Windows choice is labelled by its name alone. The other dialogs prefix the kind's list
    // text and a hyphen.
    const std::array<std::string, 6> labels{"Calculator",    "Multimedia-Mute",         "Fire Key-A",
                                            "Single Key-F5", "Combo Key-Left Ctrl+A+B", "Macro Key-Greeting"};
    for (int button = 2; button <= 7; ++button)
        EXPECT_EQ(label(1, button), labels[static_cast<std::size_t>(button - 2)]);
}

TEST_F(ButtonPageTest, ComboTextLeavesOutTheKeysThatAreNotThere) {
    m_dialogs.comboKey = ComboKeyChoice{"", "A", ""};
    choose(4, 12);
    EXPECT_EQ(label(1, 4), "Combo Key-A");
    // No modifier name means modifier bits 0, and the label leaves out the missing parts.
    EXPECT_EQ(m_record.keyConfig1.comboModifier[3], 0);
}

TEST_F(ButtonPageTest, CancelOrAnAnswerOutsideTheListsChangesNothing) {
    // Cancel of every dialog, then answers no list holds.
    for (int entry = 8; entry <= 13; ++entry) {
        const SettingsRecord before = m_record;
        const Labels labelsBefore = m_labels;
        // No answers are set yet, so each dialog cancels, and a cancel still closes the list.
        EXPECT_FALSE(choose(4, entry).any()) << entry;
        EXPECT_EQ(m_page.openList(), std::nullopt);
        EXPECT_EQ(m_record, before) << entry;
        EXPECT_EQ(m_labels, labelsBefore) << entry;
    }
    // Each of these answers is refused: Windows positions stop at 10, multimedia has no position
    // -1, and macro number 12 and fire position 61 are refused as well.
    m_dialogs.windowsFunction = ListChoice{11, "?"};
    m_dialogs.multimediaKey = ListChoice{-1, "?"};
    m_dialogs.fireKey = FireKeyChoice{61, "?", 40, 1};
    m_dialogs.macroKey = MacroKeyChoice{12, "?", 1};
    const SettingsRecord before = m_record;
    for (int entry : {8, 9, 10, 13}) choose(4, entry);
    // A repeat choice of 4 is refused even with macro number 0.
    m_dialogs.macroKey = MacroKeyChoice{0, "?", 4};
    choose(4, 13);
    EXPECT_EQ(m_record, before);
}

// The dialog's field never gives less than 5; a speed that does arrive is
// refused as `set` and import refuse it, not quietly raised.
TEST_F(ButtonPageTest, AFireSpeedBelowFiveIsRefusedWithTheRulesMessage) {
    const SettingsRecord before = m_record;
    m_dialogs.fireKey = FireKeyChoice{1, "B", 4, 0};
    choose(4, 10);
    EXPECT_EQ(m_record, before);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "the fire speed must be a whole number from 5 to 255");
    // 5 is the lowest accepted speed and is stored unchanged.
    m_dialogs.fireKey = FireKeyChoice{1, "B", 5, 0};
    choose(4, 10);
    EXPECT_EQ(m_record.keyConfig1.fireKeySpeed[3], 5);
}

TEST_F(ButtonPageTest, ADialogChoiceOnAShiftSlotReachesBothConfigurationsWithItsDetails) {
    choose(3, kShiftEntry);
    m_dialogs.singleKey = SingleKeyChoice{"Q"};
    // A single key chosen on the shift slot from Mode A also writes Mode B's kind, label and key
    // code.
    choose(3, 11);
    EXPECT_EQ(kind(2, 3), 11);
    EXPECT_EQ(label(2, 3), "Single Key-Q");
    EXPECT_EQ(m_record.keyConfig2.singleKeyCode[2], keyUsageOfName("Q"))
        << "the other mode's label names Q, so its key code must be Q as well";
}

TEST_F(ButtonPageTest, UnknownKeyNamesStoreCodeZeroButKeepTheName) {
    m_dialogs.singleKey = SingleKeyChoice{"NoSuchKey"};
    choose(4, 11);
    // keyUsageOfName gives 0 for an unknown name, while the label still shows the name as chosen.
    EXPECT_EQ(m_record.keyConfig1.singleKeyCode[3], 0);
    EXPECT_EQ(label(1, 4), "Single Key-NoSuchKey");
}

TEST_F(ButtonPageTest, DefaultResetsBothModesAndKeepsTheShownOne) {
    show(1);
    choose(3, 7);
    m_record.keyConfig1.functionKind[0] = 9;
    m_labels[labelIndex(1, 0)] = "Something";
    m_record.keyConfig1.singleKeyCode[4] = 33;
    // restoreDefaults reports every box as changed.
    const KeyColumnChange change = m_page.restoreDefaults();
    EXPECT_EQ(change.boxes, KeyColumnChange::kAllBoxes);
    // Mode B stays shown after the reset.
    EXPECT_EQ(m_record.shownKeyConfig, 1);
    for (int config : {1, 2}) {
        // Factory kinds: 0 to 4 in slots 0 to 4, DPI Switch (6) in slots 5 and 6, and Key Off (15)
        // in slots 7 to 11.
        EXPECT_EQ(m_record.keyConfig(config).functionKind, (SlotBytes{0, 1, 2, 3, 4, 6, 6, 15, 15, 15, 15, 15}));
        EXPECT_EQ(label(config, 1), "Left Click");
        EXPECT_EQ(label(config, 6), "DPI +");
        EXPECT_EQ(label(config, 7), "DPI -");
        EXPECT_EQ(m_labels[labelIndex(config, 11)], "Key Off");
    }
    EXPECT_EQ(m_record.keyConfig1.singleKeyCode[4], 33) << "other arrays are not touched";
}

TEST_F(ButtonPageTest, ViewButtonsChooseTheConfigurationTheBoxesShow) {
    m_labels[labelIndex(2, 0)] = "B-side";
    // Switching the view reports the view buttons and all boxes, since every box now shows the
    // other configuration's label.
    const KeyColumnChange change = m_page.showKeyConfig(1);
    EXPECT_TRUE(change.viewButtons);
    EXPECT_EQ(change.boxes, KeyColumnChange::kAllBoxes);
    EXPECT_EQ(m_page.label(0), "B-side");
    m_page.showKeyConfig(0);
    EXPECT_EQ(m_record.shownKeyConfig, 0);
    EXPECT_EQ(m_page.label(0), "Left Click");
}

TEST_F(ButtonPageTest, AnOddViewValueEditsModeB) {
    // 9 edits Mode B, so Mode A keeps Forward (kind 3) in slot 3.
    m_record.shownKeyConfig = 9;
    choose(4, 15);
    EXPECT_EQ(kind(2, 4), 15);
    EXPECT_EQ(kind(1, 4), 3);
}

TEST_F(ButtonPageTest, RussianLabelsComeFromTheRussianTable) {
    const UiTexts& russian = uiTexts(Language::Russian);
    // A second page over the same record and labels, built with the Russian table, writes its
    // labels from that table.
    ButtonPage page(m_record, m_labels, russian, m_dialogs, m_messages);
    page.restoreDefaults();
    page.clickBox(2);
    // Entry 15 is Key Off, so the label becomes Russian keyOff.
    page.chooseFunction(15);
    EXPECT_EQ(label(1, 3), russian.keyOff);
    m_dialogs.singleKey = SingleKeyChoice{"A"};
    page.clickBox(2);
    page.chooseFunction(11);
    // A detail label joins the Russian singleKey text, a hyphen and the key name.
    EXPECT_EQ(label(1, 3), std::string(russian.singleKey) + "-A");
}

}  // namespace
}  // namespace qx17
