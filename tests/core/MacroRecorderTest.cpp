/*
 * Checks MacroRecorder, which turns key events into lines of the macro selected in a MacroEditor
 * and reports start, stop and warnings through a message sink. Each test starts from a record.ini
 * holding one macro with one line, builds the editor from it, and captures the window title that
 * the recorder sets. Events are fed in through onKey. The tests then check the editor's lines and
 * selection, eventCount, whether recording continues, and the English message texts and captions.
 */
#include <gtest/gtest.h>

#include "macros/MacroEditor.h"
#include "macros/MacroRecorder.h"
#include "support/RecordIni.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "ui/UiTexts.h"

namespace qx17 {
namespace {

using Lines = std::vector<std::string>;

// Named keys in these tests pass code 0; the code appears in a line when the name is empty, as the
// last test shows.
RecordedKey press(const std::string& name, bool autoRepeat = false) { return {name, false, autoRepeat, 0}; }
RecordedKey release(const std::string& name) { return {name, true, false, 0}; }

// Members are built in declaration order, so the texts, directory, store, record and sink exist
// before the editor that receives them, and the editor exists before the recorder.
class MacroRecorderTest : public ::testing::Test {
protected:
    // The editor is built from a file holding Jump, so a recording has a macro to write into.
    void SetUp() override {
        test::writeTextFile(m_store.path(), test::macroSection("Jump", "1", {"Old   Dn"}));
        m_editor.build();
        m_recorder.setTitleCallback([this](std::string_view title) { m_title = title; });
    }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const Message& m : m_messages.messages) texts.push_back(m.text);
        return texts;
    }
    // Drops the Start Recording message so that later checks see only what the keys produce.
    void startClean() {
        m_recorder.start();
        m_messages.messages.clear();
    }

    const UiTexts& m_texts = uiTexts(Language::English);
    test::TempDir m_dir;
    MacroStore m_store{m_dir / "record.ini"};
    SettingsRecord m_record = zeroRecord();
    test::RecordingMessageSink m_messages;
    MacroEditor m_editor{m_store, m_record, m_messages, m_texts};
    MacroRecorder m_recorder{m_editor, m_messages, m_texts};
    std::string m_title;
};

// A 50 ms line separates the events here, and the selection follows the last line written: index 6
// of seven lines.
TEST_F(MacroRecorderTest, PressesAndReleasesBecomeLinesWithFiftyMsBetween) {
    m_recorder.start();
    ASSERT_TRUE(m_recorder.recording());
    EXPECT_EQ(messageTexts(), Lines{"Start Recording"});
    EXPECT_EQ(m_messages.messages[0].caption, "");
    EXPECT_EQ(m_title, "Press Ctrl+Break key to stop recording");
    EXPECT_TRUE(m_editor.lines().empty());  // the old lines are gone

    for (const RecordedKey& key : {press("A"), release("A"), press("B"), release("B")}) m_recorder.onKey(key);
    EXPECT_EQ(m_editor.lines(), (Lines{"A   Dn", "50 ms", "A   Up", "50 ms", "B   Dn", "50 ms", "B   Up"}));
    EXPECT_EQ(m_editor.selectedLine(), 6);
    EXPECT_EQ(m_recorder.eventCount(), 4u);
}

// The repeats of A add no lines and are not counted: two events give three lines.
TEST_F(MacroRecorderTest, AutoRepeatOfTheLastPressedKeyGivesOnePressLine) {
    startClean();
    for (const RecordedKey& key : {press("A"), press("A", true), press("A", true), release("A")}) m_recorder.onKey(key);
    EXPECT_EQ(m_editor.lines(), (Lines{"A   Dn", "50 ms", "A   Up"}));
    EXPECT_EQ(m_recorder.eventCount(), 2u);

    // The last press name outlives the recording: a key still repeating when
    // the next one starts is not recorded again.
    startClean();
    m_recorder.onKey(press("A", true));
    m_recorder.onKey(press("Shift", true));  // another key's repeat counts
    EXPECT_EQ(m_editor.lines(), Lines{"Shift   Dn"});
}

// A release that comes first gets a leading 50 ms line; the press that follows it comes without
// one.
TEST_F(MacroRecorderTest, ARecordingThatStartsWithAReleaseBeginsWithADelay) {
    startClean();
    m_recorder.onKey(release("Enter"));
    m_recorder.onKey(press("A"));
    EXPECT_EQ(m_editor.lines(), (Lines{"50 ms", "Enter   Up", "A   Dn"}));
}

// 32 press-release pairs make 64 keystrokes: 64 event lines and 63 delay lines, 127 in all. The
// recording is still running and no message has appeared.
TEST_F(MacroRecorderTest, TheSixtyFifthKeystrokeStopsTheRecording) {
    startClean();
    for (int i = 0; i < 32; ++i) {
        m_recorder.onKey(press("A"));
        m_recorder.onKey(release("A"));
    }
    EXPECT_TRUE(m_recorder.recording());
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(m_editor.lines().size(), 64u + 63u);

    // The 65th keystroke adds no line; it stops the recording and shows the stop message, so the
    // last line stays A Up.
    m_recorder.onKey(press("B"));
    EXPECT_FALSE(m_recorder.recording());
    EXPECT_EQ(messageTexts(), Lines{"Stop Recording"});
    EXPECT_EQ(m_editor.lines().size(), 64u + 63u);
    EXPECT_EQ(m_editor.lines().back(), "A   Up");
    // onKey returns false once recording has stopped.
    EXPECT_FALSE(m_recorder.onKey(press("C")));  // not recording any more
}

TEST_F(MacroRecorderTest, StartAndStopMessages) {
    // Stop while idle: the stop text, then the warning with its typographic apostrophe.
    m_recorder.stop();
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(m_messages.messages[0].text, "Stop Recording");
    EXPECT_EQ(m_messages.messages[1].text, "It doesn\u2019t start recording, unnecessary to press Stop key!");
    EXPECT_EQ(m_messages.messages[1].caption, "Warning");

    m_messages.messages.clear();
    startClean();
    EXPECT_EQ(m_title, "Press Ctrl+Break key to stop recording");
    m_recorder.stop();
    EXPECT_EQ(messageTexts(), Lines{"Stop Recording"});
    EXPECT_FALSE(m_recorder.recording());
    EXPECT_EQ(m_title, "") << "the window gets its own name back";

    // Without any macro nothing starts.
    m_editor.deleteMacro();
    m_messages.messages.clear();
    // Start shows only the blank-name warning here; no Start Recording message comes before it.
    m_recorder.start();
    EXPECT_FALSE(m_recorder.recording());
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "Macro name is blank");
    EXPECT_EQ(m_messages.messages[0].caption, "Warning");
}

// Creating Second and deleting it leaves Jump but no selection; keystrokes are still counted.
TEST_F(MacroRecorderTest, WithoutASelectedMacroKeystrokesAreCountedButNotListed) {
    m_editor.setNameText("Second");
    m_editor.newMacro();
    m_editor.deleteMacro();  // a macro remains, none is selected
    startClean();
    m_recorder.onKey(press("A"));
    EXPECT_EQ(m_recorder.eventCount(), 1u);
    EXPECT_TRUE(m_editor.lines().empty());
}

// swallowsKeyPress is true only while recording and only when its argument is true. Unlike stop,
// abort ends the recording without any message.
TEST_F(MacroRecorderTest, KeyPressesAreSwallowedOnlyWhileRecordingOnThePage) {
    EXPECT_FALSE(m_recorder.swallowsKeyPress(true));
    startClean();
    EXPECT_TRUE(m_recorder.swallowsKeyPress(true));
    EXPECT_FALSE(m_recorder.swallowsKeyPress(false));
    m_recorder.abort();
    EXPECT_FALSE(m_recorder.recording());
    EXPECT_FALSE(m_recorder.swallowsKeyPress(true));
    EXPECT_TRUE(m_messages.messages.empty());
}

// A key with an empty name is written as its code in lower-case hex, so 0xAD becomes ":ad".
TEST_F(MacroRecorderTest, AKeyWithoutANameIsRecordedByItsCode) {
    startClean();
    m_recorder.onKey({"", false, false, 0xAD});
    EXPECT_EQ(m_editor.lines(), Lines{"virtual-key code :ad   Dn"});
}

}  // namespace
}  // namespace qx17
