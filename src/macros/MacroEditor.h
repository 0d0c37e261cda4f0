#pragma once
// The macro section of the "Advanced Settings" page as plain data: the macro
// list and the event list with their selections, the name and loop-count
// boxes, the mouse-event selector, and what the page's buttons do. The page
// only shows this state and passes the user's actions in; after every action
// it reads the state again (or waits for the change callback).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroStore.h"
#include "settings/SettingsRecord.h"

namespace qx17 {

class MessageSink;
struct UiTexts;

class MacroEditor {
public:
    static constexpr int kNone = -1;
    static constexpr std::size_t kMaxMacros = 12;
    static constexpr std::int32_t kMinLoopCount = 1;
    static constexpr std::int32_t kMaxLoopCount = 65535;
    static constexpr std::int32_t kMinDelay = 10;
    static constexpr std::int32_t kMaxDelay = 10000;
    // The entries of the mouse-event list, in their order.
    static constexpr std::array<std::string_view, 9> kMouseEvents{"L-Button Click", "R-Button Click", "M-Button Click",
                                                                  "L-Button   Dn",  "L-Button   Up",  "R-Button   Dn",
                                                                  "R-Button   Up",  "M-Button   Dn",  "M-Button   Up"};

    MacroEditor(MacroStore& store, SettingsRecord& record, MessageSink& messages, const UiTexts& texts);

    // Called after every change of the state below.
    void setChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

    // Fills the section from record.ini, as when the page is shown.
    void build();

    const std::vector<std::string>& macroNames() const { return m_macroNames; }
    int selectedMacro() const { return m_selectedMacro; }
    bool hasSelectedMacro() const { return m_selectedMacro != kNone; }
    const std::vector<std::string>& lines() const { return m_lines; }
    int selectedLine() const { return m_selectedLine; }
    const std::string& nameText() const { return m_nameText; }
    const std::string& loopBoxText() const { return m_loopBoxText; }
    // What "Confirm" stores as the loop count.
    const std::string& loopText() const { return m_loopText; }
    const std::string& mouseEventText() const { return m_mouseEventText; }
    bool mouseEventListOpen() const { return m_mouseEventListOpen; }

    // The boxes' text changed (typed by the user or set by the page).
    void setNameText(std::string text);
    void setLoopBoxText(std::string text);

    // The user picked an entry of the macro list.
    void selectMacro(int index);
    // The pointer moved over a line of the event list (kNone: no line).
    void selectLine(int index);

    void newMacro();
    void deleteMacro();
    void confirm();

    // A double click edits the selected line only when it is a delay line.
    bool canEditDelay() const;
    // The delay dialog ended with OK and this text in its box.
    void editDelay(std::string_view typedText);

    void toggleMouseEventList();
    void closeMouseEventList();
    void insertMouseEvent(std::string_view entry);
    // The line menu's "Delete".
    void deleteLine();

    // For the recorder.
    void clearLines();
    void appendLine(std::string line);
    void selectLastLine();

private:
    void loopCountChanged();
    void report(const Result<void>& written);
    void notify();

    MacroStore& m_store;
    SettingsRecord& m_record;
    MessageSink& m_messages;
    const UiTexts& m_texts;
    std::function<void()> m_changed;

    std::vector<std::string> m_macroNames;
    int m_selectedMacro = kNone;
    std::vector<std::string> m_lines;
    int m_selectedLine = kNone;
    std::string m_nameText;
    std::string m_loopBoxText;
    std::string m_loopText;
    std::string m_mouseEventText;
    bool m_mouseEventListOpen = false;
};

}  // namespace qx17
