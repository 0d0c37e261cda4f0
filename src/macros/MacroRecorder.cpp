/*
 * Records keystrokes into the macro editor's lines. start() needs at least one macro name; it
 * clears the lines and turns recording on. onKey() skips repeats and counts each keystroke, then
 * handleRecordedKey() appends the lines. stop() and abort() end the recording, but only stop()
 * shows messages.
 */
#include "macros/MacroRecorder.h"

#include <cstdio>

#include "common/MessageSink.h"
#include "macros/MacroEditor.h"
#include "macros/MacroLines.h"
#include "ui/UiTexts.h"

namespace qx17 {

namespace {

constexpr std::string_view kWarningCaption = "Warning";

std::string keyTextOf(const RecordedKey& key) {
    if (!key.name.empty()) return key.name;
    char text[40];
    // A key without a name shows its code in hex: code 0x41 gives "virtual-key code :41".
    std::snprintf(text, sizeof text, "virtual-key code :%x", static_cast<unsigned>(key.keyCode));
    return text;
}

}  // namespace

MacroRecorder::MacroRecorder(MacroEditor& editor, MessageSink& messages, const UiTexts& texts)
    : m_editor(editor), m_messages(messages), m_texts(texts) {}

void MacroRecorder::start() {
    if (m_editor.macroNames().empty()) {
        m_messages.show({std::string{m_texts.macroNameBlank}, std::string{kWarningCaption}, MessageKind::Warning});
        return;
    }
    m_messages.show({std::string{m_texts.startRecording}, "", MessageKind::Info});
    // A start while recording starts over with an empty list.
    m_eventCount = 0;
    m_editor.clearLines();
    m_recording = true;
    m_pressRecorded = false;
    if (m_setTitle) m_setTitle(m_texts.pressCtrlBreakToStop);
}

void MacroRecorder::stop() {
    m_messages.show({std::string{m_texts.stopRecording}, "", MessageKind::Info});
    // The count is reset even when nothing was being recorded.
    m_eventCount = 0;
    if (!m_recording) {
        m_messages.show({std::string{m_texts.notRecordingWarning}, std::string{kWarningCaption}, MessageKind::Warning});
        return;
    }
    m_recording = false;
    if (m_setTitle) m_setTitle({});
}

void MacroRecorder::abort() {
    if (m_recording && m_setTitle) m_setTitle({});
    m_recording = false;
}

bool MacroRecorder::onKey(const RecordedKey& key) {
    if (!m_recording) return false;
    const std::string keyText = keyTextOf(key);
    // The keyboard repeats the key pressed last while it is held: one press line.
    if (!key.release && key.autoRepeat && keyText == m_lastPressName) return false;
    ++m_eventCount;
    handleRecordedKey(keyText, key.release);
    return true;
}

void MacroRecorder::handleRecordedKey(const std::string& keyText, bool release) {
    // onKey has already raised m_eventCount, so the 65th keystroke is the first over the limit and
    // adds no line.
    if (m_eventCount > kMaxKeystrokes) {
        stop();  // the 65th keystroke ends the recording, as "Stop Recording" does
        return;
    }
    if (!m_editor.hasSelectedMacro()) return;  // counted, but there is no list to take it
    if (!release) {
        // A delay line goes before every press but the first and before every release. Press A,
        // release A, press B gives "A   Dn", "50 ms", "A   Up", "50 ms", "B   Dn".
        if (m_pressRecorded) m_editor.appendLine(std::string{kRecordedDelayLine});
        m_editor.appendLine(pressLine(keyText));
        m_pressRecorded = true;
        m_lastPressName = keyText;
    } else {
        m_editor.appendLine(std::string{kRecordedDelayLine});
        m_editor.appendLine(releaseLine(keyText));
    }
    m_editor.selectLastLine();
}

}  // namespace qx17
