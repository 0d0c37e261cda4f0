#pragma once
// Records key presses and releases into the event list of the selected
// macro: a line per keystroke with a "50 ms" delay line between them, at most
// 64 keystrokes per recording. The window feeds every key event it receives
// while recording into onKey() and, on its page, swallows key presses (see
// swallowsKeyPress) so typing reaches no control. Toolkit-free: the window
// turns its key events into names with the key naming service.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qx17 {

class MacroEditor;
class MessageSink;
struct UiTexts;

struct RecordedKey {
    std::string name;         // the key's name; empty when the key has none
    bool release = false;     // false: pressed, true: released
    bool autoRepeat = false;  // a press the keyboard repeats while the key is held
    int keyCode = 0;          // shown as "virtual-key code :<hex>" when the key has no name
};

class MacroRecorder {
public:
    static constexpr std::uint32_t kMaxKeystrokes = 64;

    MacroRecorder(MacroEditor& editor, MessageSink& messages, const UiTexts& texts);

    // The window's title while recording ("Press Ctrl+Break key to stop
    // recording"); the empty text when the recording ends, so the window can
    // show its own name again (a task bar shows the title on this platform).
    void setTitleCallback(std::function<void(std::string_view)> callback) { m_setTitle = std::move(callback); }

    void start();  // "Start Recording"
    void stop();   // "Stop Recording"
    void abort();  // leaving the page: ends a recording without a message

    // One keystroke that reached the window. Returns whether it was counted
    // (an auto-repeated press of the last pressed key is not).
    bool onKey(const RecordedKey& key);

    bool recording() const { return m_recording; }
    std::uint32_t eventCount() const { return m_eventCount; }
    const std::string& lastPressName() const { return m_lastPressName; }

    // While recording on the page, every key press is swallowed before any
    // other key handling (Enter and Escape too); releases pass.
    bool swallowsKeyPress(bool macroPageShown) const { return m_recording && macroPageShown; }

private:
    void handleRecordedKey(const std::string& keyText, bool release);

    MacroEditor& m_editor;
    MessageSink& m_messages;
    const UiTexts& m_texts;
    std::function<void(std::string_view)> m_setTitle;

    bool m_recording = false;
    std::uint32_t m_eventCount = 0;
    bool m_pressRecorded = false;
    std::string m_lastPressName;  // survives from one recording to the next
};

}  // namespace qx17
