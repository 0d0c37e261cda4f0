/*
 * Tests MacroEditor, which edits the macros kept as sections of record.ini through a MacroStore,
 * puts loop counts and built macro images into a SettingsRecord, and reports problems to a message
 * sink. build() comes first: it reads the file, fills the name list and selects the first macro.
 * Selecting a macro reads its lines and loop count. A loop-box change goes to the record slot and
 * the file at once, while line edits reach the file only through confirm(), which saves the macro,
 * moves it to the end and rebuilds every slot. Each test starts from a fresh directory and a
 * zeroed record.
 */
#include <gtest/gtest.h>

#include "macros/MacroEditor.h"
#include "macros/MacroImageBuilder.h"
#include "settings/IniFile.h"
#include "support/RecordIni.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "ui/UiTexts.h"

namespace qx17 {
namespace {

using test::macroSection;
using test::readTextFile;
using test::writeTextFile;
using Lines = std::vector<std::string>;

const Lines kJumpLines{"A   Dn", "50 ms", "A   Up"};

class MacroEditorTest : public ::testing::Test {
protected:
    void writeFile(const std::string& text) { writeTextFile(m_store.path(), text); }
    std::string stored(const std::string& section, const std::string& key) {
        return readProfileString(m_store.path(), section, key);
    }
    // A built page with the given macros selected at `select`.
    void buildWith(const std::vector<std::string>& names, int select = 0) {
        std::string text;
        // Every macro gets the loop text "1" and the same lines.
        for (const std::string& name : names) text += macroSection(name, "1", kJumpLines);
        writeFile(text);
        m_editor.build();
        if (select != 0) m_editor.selectMacro(select);
    }

    test::TempDir m_dir;
    MacroStore m_store{m_dir / "record.ini"};
    SettingsRecord m_record = zeroRecord();
    test::RecordingMessageSink m_messages;
    // Built last, from the store, record and sink declared above it.
    MacroEditor m_editor{m_store, m_record, m_messages, uiTexts(Language::English)};
};

TEST_F(MacroEditorTest, BuildWithoutAFileLeavesEverythingEmpty) {
    m_editor.build();
    EXPECT_TRUE(m_editor.macroNames().empty());
    EXPECT_EQ(m_editor.selectedMacro(), MacroEditor::kNone);
    EXPECT_EQ(m_editor.loopBoxText(), "");
    EXPECT_FALSE(m_store.fileExists());
}

TEST_F(MacroEditorTest, BuildShowsTheFirstMacroWithTheLoopCountOfSlotZero) {
    writeFile(macroSection("Jump", "3", kJumpLines) + macroSection("Walk", "2", {"W   Dn"}));
    // Slot 0 holds 5 and the file holds 3, so the test can tell which one the box takes.
    MacroImageBuilder::setLoopCount(m_record, 0, 5);
    m_editor.build();

    EXPECT_EQ(m_editor.macroNames(), (Lines{"Jump", "Walk"}));
    EXPECT_EQ(m_editor.selectedMacro(), 0);
    EXPECT_EQ(m_editor.nameText(), "Jump");
    EXPECT_EQ(m_editor.lines(), kJumpLines);
    // The box takes the slot's count, and every box change is written at once.
    EXPECT_EQ(m_editor.loopBoxText(), "5");
    EXPECT_EQ(m_editor.loopText(), "5");
    EXPECT_EQ(stored("Jump", "MacroLoopTimes"), "5");
}

TEST_F(MacroEditorTest, LoopCountBoxIsClampedAndWrittenToSlotAndFile) {
    buildWith({"Jump", "Walk"}, 1);
    const struct {
        const char* typed;
        const char* box;
        std::uint16_t value;
    } cases[] = {{"250", "250", 250}, {"99999", "1", 1}, {"0", "1", 1}, {"", "1", 1}, {"65535", "65535", 65535}};
    for (const auto& c : cases) {
        m_editor.setLoopBoxText(c.typed);
        EXPECT_EQ(m_editor.loopBoxText(), c.box) << c.typed;
        EXPECT_EQ(MacroImageBuilder::loopCount(m_record, 1), c.value) << c.typed;
        EXPECT_EQ(stored("Walk", "MacroLoopTimes"), std::to_string(c.value)) << c.typed;
        EXPECT_EQ(m_editor.loopText(), std::to_string(c.value)) << c.typed;
    }
    EXPECT_EQ(MacroImageBuilder::loopCount(m_record, 0), 1);  // the other slot is untouched
}

TEST_F(MacroEditorTest, SelectingAMacroReadsItsLinesAgain) {
    // "abc" and "70000" are both invalid loop texts, and slot 2 holds 9 to set against the file's
    // value.
    writeFile(macroSection("Jump", "1", kJumpLines) + macroSection("Empty", "abc", {}) +
              macroSection("Walk", "70000", {"W   Dn"}));
    MacroImageBuilder::setLoopCount(m_record, 2, 9);
    m_editor.build();

    m_editor.selectMacro(1);  // no lines: the box keeps the file's text, checked
    EXPECT_EQ(m_editor.nameText(), "Empty");
    EXPECT_TRUE(m_editor.lines().empty());
    EXPECT_EQ(m_editor.loopBoxText(), "1");

    // The file's count goes through the box first, so slot and file agree
    // on the checked value before the box shows the slot's count.
    m_editor.selectMacro(2);
    EXPECT_EQ(m_editor.lines(), Lines{"W   Dn"});
    // 70000 is out of range, so box, slot and file all end at 1, replacing the slot's 9.
    EXPECT_EQ(m_editor.loopBoxText(), "1");
    EXPECT_EQ(MacroImageBuilder::loopCount(m_record, 2), 1);
    EXPECT_EQ(stored("Walk", "MacroLoopTimes"), "1");
}

TEST_F(MacroEditorTest, NewRefusesBlankTooManyAndDuplicateNames) {
    const UiTexts& texts = uiTexts(Language::English);
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("Macro" + std::to_string(i));
    buildWith({"Jump"});

    // Refusals come without a caption. Names are trimmed, so spaces alone count as blank, and the
    // duplicate check ignores case.
    const struct {
        const char* name;
        std::string_view message;
        std::string_view caption;
    } refused[] = {
        {"", texts.macroNameBlank, ""},
        {"   ", texts.macroNameBlank, ""},
        {"JUMP", texts.macroNameExists, ""},
        {"jump", texts.macroNameExists, ""},
    };
    for (const auto& c : refused) {
        m_messages.messages.clear();
        m_editor.setNameText(c.name);
        m_editor.newMacro();
        ASSERT_EQ(m_messages.messages.size(), 1u) << c.name;
        EXPECT_EQ(m_messages.messages[0].text, c.message) << c.name;
        EXPECT_EQ(m_messages.messages[0].caption, c.caption) << c.name;
        EXPECT_EQ(m_editor.macroNames(), Lines{"Jump"}) << c.name;
    }

    // At twelve macros a new name gets a captioned warning and the list stays at twelve.
    buildWith(twelve);
    m_messages.messages.clear();
    m_editor.setNameText("Thirteen");
    m_editor.newMacro();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Macro numbers up to 12.");
    EXPECT_EQ(m_messages.messages[0].caption, "Warning");
    EXPECT_EQ(m_editor.macroNames().size(), 12u);
}

TEST_F(MacroEditorTest, NewAddsAndSelectsWithoutWritingTheFile) {
    buildWith({"Jump"});
    // The spaces are trimmed; the name is appended and selected, but the store lists only Jump
    // until a confirm.
    m_editor.setNameText(" Run ");
    m_editor.newMacro();
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(m_editor.macroNames(), (Lines{"Jump", "Run"}));
    EXPECT_EQ(m_editor.selectedMacro(), 1);
    EXPECT_TRUE(m_editor.lines().empty());
    EXPECT_EQ(m_store.listMacros(), Lines{"Jump"});

    // Into an empty list the name goes straight in.
    writeFile("");
    m_editor.build();
    m_editor.setNameText("First");
    m_editor.newMacro();
    EXPECT_EQ(m_editor.macroNames(), Lines{"First"});
    EXPECT_EQ(m_editor.selectedMacro(), 0);
}

TEST_F(MacroEditorTest, DeleteRemovesTheSectionButKeepsTheImages) {
    buildWith({"A", "B"}, 1);
    // The slots are filled first, so "before" holds non-zero images and the check shows that
    // deleting leaves them.
    MacroImageBuilder::rebuildAll(m_store, m_record);
    const SettingsRecord before = m_record;
    m_editor.deleteMacro();
    EXPECT_EQ(m_editor.macroNames(), Lines{"A"});
    EXPECT_EQ(m_editor.selectedMacro(), MacroEditor::kNone);
    EXPECT_TRUE(m_editor.lines().empty());
    EXPECT_EQ(m_editor.nameText(), "");
    EXPECT_EQ(m_store.listMacros(), Lines{"A"});
    EXPECT_EQ(m_record, before);

    m_editor.deleteMacro();  // nothing selected: nothing happens
    EXPECT_EQ(m_store.listMacros(), Lines{"A"});
}

TEST_F(MacroEditorTest, ConfirmSavesMovesToTheEndAndRebuildsAllSlots) {
    writeFile(macroSection("A", "1", {"A   Dn"}) + macroSection("B", "1", {"B   Dn"}) +
              macroSection("C", "1", {"C   Dn"}));
    m_editor.build();
    m_editor.insertMouseEvent("L-Button   Up");  // nothing selected, list not empty: no change
    m_editor.selectLine(0);
    m_editor.insertMouseEvent("L-Button   Up");
    // Confirms A, selected by build(). The event goes after the selected line with a 50 ms delay
    // in between.
    m_editor.confirm();

    // Slots follow file order, so once A moves to the end, B and C take slots 0 and 1 and A takes
    // slot 2.
    EXPECT_EQ(m_store.listMacros(), (Lines{"B", "C", "A"}));
    EXPECT_EQ(m_store.readLines("A"), (Lines{"A   Dn", "50 ms", "L-Button   Up"}));
    EXPECT_EQ(m_record.macroImage(0)[3], 0x05);  // B
    EXPECT_EQ(m_record.macroImage(1)[3], 0x06);  // C
    const std::uint8_t slot2[] = {0x00, 0x01, 0x05, 0x04, 0x80, 0xF0, 0x00};
    EXPECT_TRUE(std::equal(std::begin(slot2), std::end(slot2), m_record.macroImage(2)));
    // The list keeps its order until the page is built again.
    EXPECT_EQ(m_editor.macroNames(), (Lines{"A", "B", "C"}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(MacroEditorTest, ConfirmWithAnEmptyListClearsTheSlotOnly) {
    buildWith({"A", "B"});
    MacroImageBuilder::rebuildAll(m_store, m_record);
    const std::string fileBefore = readTextFile(m_store.path());
    m_editor.selectMacro(1);
    m_editor.clearLines();
    // With no lines, confirm writes nothing to the file and only zeroes the selected macro's slot;
    // slot 0 keeps its image.
    m_editor.confirm();
    EXPECT_EQ(readTextFile(m_store.path()), fileBefore);
    for (std::size_t i = 0; i < kMacroImageSize; ++i) ASSERT_EQ(m_record.macroImage(1)[i], 0) << i;
    EXPECT_NE(m_record.macroImage(0)[2], 0);
}

TEST_F(MacroEditorTest, ConfirmWarnsWhenEventsDoNotFit) {
    buildWith({"Long"});
    m_editor.clearLines();
    // 64 events with 63 delays between them, more than one image holds.
    for (int i = 0; i < 64; ++i) {
        if (i > 0) m_editor.appendLine("50 ms");
        m_editor.appendLine(i % 2 ? "A   Up" : "A   Dn");
    }
    m_editor.confirm();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].caption, "Warning");
    // The warning names the macro in quotes and carries the figure 1 as a separate word.
    EXPECT_NE(m_messages.messages[0].text.find("\"Long\""), std::string::npos);
    EXPECT_NE(m_messages.messages[0].text.find(" 1 "), std::string::npos);
    EXPECT_EQ(m_record.macroImage(0)[126], 0x05);  // 63 entries, the last a press of A
    EXPECT_EQ(m_record.macroImage(0)[127], 0x04);
}

TEST_F(MacroEditorTest, EditDelayKeepsTheTypedTextInRange) {
    buildWith({"Jump"});
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {{"5", "10 ms"},      {"10", "10 ms"}, {"10000", "10000 ms"}, {"10001", "10 ms"},
                 {"0050", "0050 ms"}, {"", "10 ms"},   {"2345", "2345 ms"}};
    for (const auto& c : cases) {
        m_editor.selectLine(1);
        ASSERT_TRUE(m_editor.canEditDelay());
        m_editor.editDelay(c.typed);
        EXPECT_EQ(m_editor.lines()[1], c.line) << c.typed;
        EXPECT_EQ(m_editor.selectedLine(), 1);
    }
    m_editor.selectLine(0);  // an event line is not a delay
    EXPECT_FALSE(m_editor.canEditDelay());
    m_editor.editDelay("500");
    EXPECT_EQ(m_editor.lines()[0], "A   Dn");
}

TEST_F(MacroEditorTest, InsertMouseEventInItsThreeCases) {
    const struct {
        const char* what;
        Lines lines;
        int selected;
        std::string_view entry;
        Lines expected;
        int selectedAfter;
    } cases[] = {
        {"empty list, click",
         {},
         MacroEditor::kNone,
         "L-Button Click",
         {"L-Button   Dn", "50 ms", "L-Button   Up", "50 ms"},
         MacroEditor::kNone},
        {"empty list, press", {}, MacroEditor::kNone, "M-Button   Dn", {"M-Button   Dn", "50 ms"}, MacroEditor::kNone},
        {"no selection, lines", {"A   Dn"}, MacroEditor::kNone, "R-Button Click", {"A   Dn"}, MacroEditor::kNone},
        {"after an event line, click",
         {"A   Dn", "50 ms", "A   Up"},
         0,
         "R-Button Click",
         {"A   Dn", "50 ms", "R-Button   Dn", "50 ms", "R-Button   Up", "50 ms", "A   Up"},
         2},
        {"after an event line, release",
         {"A   Dn", "50 ms", "A   Up"},
         2,
         "L-Button   Up",
         {"A   Dn", "50 ms", "A   Up", "50 ms", "L-Button   Up"},
         4},
        {"after a delay line, press",
         {"A   Dn", "50 ms", "A   Up"},
         1,
         "R-Button   Dn",
         {"A   Dn", "50 ms", "R-Button   Dn", "50 ms", "A   Up"},
         2},
        {"after a delay line, click",
         {"A   Dn", "70 ms"},
         1,
         "M-Button Click",
         {"A   Dn", "70 ms", "M-Button   Dn", "50 ms", "M-Button   Up", "50 ms"},
         2},
    };
    // A click becomes press, 50 ms, release, 50 ms. Where the inserted event does not follow a
    // delay, a 50 ms delay goes before it. The selection moves to the first inserted event, except
    // in an empty list, which takes the entry without a selection. A list with lines but no
    // selection is left alone. Each time the event list closes and its box shows the entry.
    for (const auto& c : cases) {
        buildWith({"Jump"});
        m_editor.clearLines();
        for (const std::string& line : c.lines) m_editor.appendLine(line);
        m_editor.selectLine(c.selected);
        m_editor.toggleMouseEventList();
        m_editor.insertMouseEvent(c.entry);
        EXPECT_EQ(m_editor.lines(), c.expected) << c.what;
        EXPECT_EQ(m_editor.selectedLine(), c.selectedAfter) << c.what;
        EXPECT_EQ(m_editor.mouseEventText(), c.entry) << c.what;
        EXPECT_FALSE(m_editor.mouseEventListOpen()) << c.what;
    }

    // An empty list takes an event only while a macro is selected.
    m_editor.deleteMacro();
    m_editor.insertMouseEvent("L-Button Click");
    EXPECT_TRUE(m_editor.lines().empty());
}

TEST_F(MacroEditorTest, DeleteLineRemovesOnlyTheSelectedLine) {
    buildWith({"Jump"});
    m_editor.selectLine(0);
    m_editor.deleteLine();
    EXPECT_EQ(m_editor.lines(), (Lines{"50 ms", "A   Up"}));
    // The delete also clears the line selection, so the second delete removes nothing.
    EXPECT_EQ(m_editor.selectedLine(), MacroEditor::kNone);
    m_editor.deleteLine();
    EXPECT_EQ(m_editor.lines().size(), 2u);
}

TEST_F(MacroEditorTest, MacrosPastTheTwelfthOfAHandEditedFileHaveNoSlot) {
    std::vector<std::string> names;
    for (int i = 0; i < 14; ++i) names.push_back("M" + std::to_string(i));
    // Selects the fourteenth macro, past the twelve slots. Confirm then leaves the record
    // unchanged, while the loop box still writes to the file.
    buildWith(names, 13);
    const SettingsRecord before = m_record;
    m_editor.setLoopBoxText("77");
    m_editor.clearLines();
    m_editor.confirm();
    EXPECT_EQ(m_record, before);
    EXPECT_EQ(stored("M13", "MacroLoopTimes"), "77");
}

TEST_F(MacroEditorTest, AFailedWriteIsReported) {
    buildWith({"Jump"});
    // A folder where the file should be: neither reading nor writing works.
    std::filesystem::remove(m_store.path());
    std::filesystem::create_directory(m_store.path());
    m_editor.appendLine("50 ms");
    m_editor.confirm();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    // Errors carry the lowercase caption "error" and the Error kind.
    EXPECT_EQ(m_messages.messages[0].caption, "error");
    EXPECT_EQ(m_messages.messages[0].kind, MessageKind::Error);
}

}  // namespace
}  // namespace qx17
