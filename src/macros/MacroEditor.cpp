/*
 * Holds the macro section's state and turns each page action into edits of the event list, the
 * record's macro images and the macro store. build must run first, since every index refers to the
 * name list it reads. Selecting a macro reads its loop text and lines from the store. The
 * loop-count box writes each valid count at once to the image slot and the store, and Confirm
 * saves the selected macro's lines and rebuilds the images. Each action that changes the state
 * ends in notify, which calls the change callback when one is set.
 */
#include "macros/MacroEditor.h"

#include <algorithm>

#include "common/MessageSink.h"
#include "common/NumberConversion.h"
#include "macros/MacroImageBuilder.h"
#include "macros/MacroLines.h"
#include "ui/UiTexts.h"

namespace qx17 {

namespace {

constexpr std::string_view kTooManyMacros = "Macro numbers up to 12.";
constexpr std::string_view kWarningCaption = "Warning";

// Strips only spaces and tabs from both ends; other whitespace stays in the name.
std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string{text};
}

// The text for a rebuild that could not put everything into the images.
std::string incompleteRebuildText(const MacroRebuildReport& report) {
    // One sentence per overflowing macro, one per macro with clamped delays and one for the macros
    // without a slot, each ending in a newline.
    std::string text;
    for (const auto& overflow : report.overflows) {
        text += "The macro \"" + overflow.name + "\" is too long for the mouse: its last " +
                std::to_string(overflow.droppedEntries) + " events were left out.\n";
    }
    for (const auto& clamped : report.clampedDelays) {
        text += "The macro \"" + clamped.name + "\" has " + std::to_string(clamped.count) +
                (clamped.count == 1 ? " delay" : " delays") + " longer than the mouse can hold: stored as " +
                std::to_string(MacroImageBuilder::kLongestDelay) + " ms.\n";
    }
    if (!report.macrosWithoutSlot.empty()) {
        text += "The mouse holds 12 macros; these were left out:";
        for (const std::string& name : report.macrosWithoutSlot) text += " \"" + name + "\"";
        text += "\n";
    }
    // Drops the final newline so the message ends on its last sentence; an empty text stays empty.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace

MacroEditor::MacroEditor(MacroStore& store, SettingsRecord& record, MessageSink& messages, const UiTexts& texts)
    : m_store(store), m_record(record), m_messages(messages), m_texts(texts) {}

void MacroEditor::notify() {
    if (m_changed) m_changed();
}

// A successful write says nothing; a failure shows an error naming the store's path and the
// error's message.
void MacroEditor::report(const Result<void>& written) {
    if (written) return;
    m_messages.show(
        {"Cannot write " + m_store.path().string() + ": " + written.error().message, "error", MessageKind::Error});
}

// Clears every field first, so a missing store file leaves an empty section with nothing selected.
void MacroEditor::build() {
    m_macroNames.clear();
    m_selectedMacro = kNone;
    m_lines.clear();
    m_selectedLine = kNone;
    m_nameText.clear();
    m_loopBoxText.clear();
    m_loopText.clear();
    m_mouseEventText.clear();
    m_mouseEventListOpen = false;

    if (!m_store.fileExists()) {
        notify();
        return;
    }
    m_macroNames = m_store.listMacros();
    if (!m_macroNames.empty()) {
        const std::string& first = m_macroNames.front();
        m_nameText = first;
        m_loopText = m_store.readLoopText(first);
        m_loopBoxText = m_loopText;
        loopCountChanged();  // nothing is selected yet: this only checks the box
        m_lines = m_store.readLines(first);
        m_selectedMacro = 0;
        // The box now takes slot 0's count from the record's macro image, and the call below
        // writes it back to the slot and the store.
        m_loopBoxText = std::to_string(MacroImageBuilder::loopCount(m_record, 0));
    }
    loopCountChanged();
    notify();
}

void MacroEditor::setNameText(std::string text) {
    m_nameText = std::move(text);
    notify();
}

void MacroEditor::setLoopBoxText(std::string text) {
    m_loopBoxText = std::move(text);
    loopCountChanged();
    notify();
}

// Runs on every change of the loop-count box: the value goes at once into
// the selected macro's image slot and into record.ini.
void MacroEditor::loopCountChanged() {
    // Counts outside 1..65535 reset the box to "1"; for example "70000" becomes 1. The check runs
    // even with no macro selected, so the box never keeps an out-of-range count.
    std::int32_t value = leadingNumber(m_loopBoxText);
    if (value < kMinLoopCount || value > kMaxLoopCount) {
        m_loopBoxText = "1";
        value = 1;
    }
    if (!hasSelectedMacro()) return;
    MacroImageBuilder::setLoopCount(m_record, static_cast<std::size_t>(m_selectedMacro),
                                    static_cast<std::uint16_t>(value));
    m_loopText = std::to_string(value);
    report(m_store.writeLoopCount(m_macroNames[static_cast<std::size_t>(m_selectedMacro)], value));
}

void MacroEditor::selectMacro(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_macroNames.size()) return;
    m_selectedMacro = index;
    const std::string name = m_macroNames[static_cast<std::size_t>(index)];
    m_nameText = name;
    m_loopBoxText = m_store.readLoopText(name);
    loopCountChanged();
    m_lines = m_store.readLines(name);
    m_selectedLine = kNone;
    // Only the first twelve macros have an image slot to take the count from.
    if (!m_lines.empty() && static_cast<std::size_t>(index) < kMacroSlots) {
        // The image's count replaces the one read from the store and is written back to the slot
        // and the store.
        m_loopBoxText = std::to_string(MacroImageBuilder::loopCount(m_record, static_cast<std::size_t>(index)));
        loopCountChanged();
    }
    notify();
}

void MacroEditor::selectLine(int index) {
    m_selectedLine = index >= 0 && static_cast<std::size_t>(index) < m_lines.size() ? index : kNone;
    notify();
}

void MacroEditor::newMacro() {
    // A name of blanks alone would become a section without a name, which
    // ends the section list early and hides every macro after it; blanks
    // around a name would not survive the file either.
    const std::string name = trimmed(m_nameText);
    if (name.empty()) {
        m_messages.show({std::string{m_texts.macroNameBlank}, "", MessageKind::Warning});
        return;
    }
    // The first name is added without the limit or duplicate checks and keeps the event list as it
    // stands; later names start with an empty list. Nothing reaches the store until Confirm saves
    // the macro.
    if (m_macroNames.empty()) {
        m_macroNames.push_back(name);
        m_selectedMacro = 0;
        notify();
        return;
    }
    // With twelve names already listed a thirteenth is refused.
    if (m_macroNames.size() >= kMaxMacros) {
        m_messages.show({std::string{kTooManyMacros}, std::string{kWarningCaption}, MessageKind::Warning});
        return;
    }
    const bool exists = std::any_of(m_macroNames.begin(), m_macroNames.end(),
                                    [&](const std::string& other) { return sameMacroName(other, name); });
    if (exists) {
        m_messages.show({std::string{m_texts.macroNameExists}, "", MessageKind::Warning});
        return;
    }
    m_macroNames.push_back(name);
    m_lines.clear();
    m_selectedLine = kNone;
    m_selectedMacro = static_cast<int>(m_macroNames.size()) - 1;
    notify();
}

void MacroEditor::deleteMacro() {
    if (!hasSelectedMacro()) return;
    const std::string name = m_macroNames[static_cast<std::size_t>(m_selectedMacro)];
    m_macroNames.erase(m_macroNames.begin() + m_selectedMacro);
    m_selectedMacro = kNone;
    m_lines.clear();
    m_selectedLine = kNone;
    m_nameText.clear();
    // The images keep the deleted macro until the next "Confirm".
    report(m_store.deleteMacro(name));
    notify();
}

void MacroEditor::confirm() {
    if (!hasSelectedMacro()) return;
    const auto slot = static_cast<std::size_t>(m_selectedMacro);
    // An empty event list only clears the slot's image; nothing is saved and the images are not
    // rebuilt.
    if (m_lines.empty()) {
        MacroImageBuilder::clearSlot(m_record, slot);  // record.ini keeps the old lines
        notify();
        return;
    }
    const Result<void> saved = m_store.saveMacro(m_macroNames[slot], m_loopText, m_lines);
    // A failed save is reported and leaves the images as they were.
    if (!saved) {
        report(saved);
        notify();
        return;
    }
    // Rebuilds the images from the store after the save, then warns with incompleteRebuildText
    // when something did not fit.
    const MacroRebuildReport rebuilt = MacroImageBuilder::rebuildAll(m_store, m_record);
    if (!rebuilt.complete())
        m_messages.show({incompleteRebuildText(rebuilt), std::string{kWarningCaption}, MessageKind::Warning});
    notify();
}

bool MacroEditor::canEditDelay() const {
    return m_selectedLine != kNone && isDelayLine(m_lines[static_cast<std::size_t>(m_selectedLine)]);
}

void MacroEditor::editDelay(std::string_view typedText) {
    if (!canEditDelay()) return;
    // A value of 10..10000 keeps the typed text plus the delay suffix, so "0050" gives "0050"
    // followed by the suffix; "5" or "20000" gives "10 ms".
    const std::int32_t value = leadingNumber(typedText);
    // The line keeps the text as typed ("0050 ms"), not the converted number.
    m_lines[static_cast<std::size_t>(m_selectedLine)] =
        value >= kMinDelay && value <= kMaxDelay ? std::string{typedText} + std::string{kDelaySuffix} : "10 ms";
    notify();
}

void MacroEditor::toggleMouseEventList() {
    m_mouseEventListOpen = !m_mouseEventListOpen;
    notify();
}

void MacroEditor::closeMouseEventList() {
    m_mouseEventListOpen = false;
    notify();
}

void MacroEditor::insertMouseEvent(std::string_view entry) {
    // A click entry such as "L-Button Click" becomes a press line, a delay line and a release line
    // by replacing " Click" with the press and release markers.
    const bool click = entry.find("Click") != std::string_view::npos;
    const std::string event{entry};
    const std::string down = replaceAll(entry, " Click", kPressMarker);
    const std::string up = replaceAll(entry, " Click", kReleaseMarker);
    const std::string delay{kRecordedDelayLine};
    const auto insertAt = [&](std::size_t pos, std::vector<std::string> added) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(pos), added.begin(), added.end());
    };

    // With no line selected, a non-empty list takes nothing, yet the selector still shows the
    // entry and closes.
    if (m_selectedLine == kNone) {
        // Without a selected line only an empty event list takes the event.
        if (m_lines.empty() && hasSelectedMacro())
            insertAt(0, click ? std::vector{down, delay, up, delay} : std::vector{event, delay});
    } else {
        const auto e = static_cast<std::size_t>(m_selectedLine);
        // After an event line the insertion starts with a delay, after a delay line with an event,
        // so events and delays keep alternating; the selection moves two places or one onto the
        // first inserted event line.
        if (!isDelayLine(m_lines[e])) {
            insertAt(e + 1, click ? std::vector{delay, down, delay, up} : std::vector{delay, event});
            m_selectedLine += 2;
        } else {
            insertAt(e + 1, click ? std::vector{down, delay, up, delay} : std::vector{event, delay});
            m_selectedLine += 1;
        }
    }
    m_mouseEventText = event;
    m_mouseEventListOpen = false;
    notify();
}

void MacroEditor::deleteLine() {
    if (m_selectedLine == kNone) return;
    // Removes only the selected line; a neighbouring delay stays.
    m_lines.erase(m_lines.begin() + m_selectedLine);
    m_selectedLine = kNone;
    notify();
}

void MacroEditor::clearLines() {
    m_lines.clear();
    m_selectedLine = kNone;
    notify();
}

void MacroEditor::appendLine(std::string line) {
    m_lines.push_back(std::move(line));
    notify();
}

void MacroEditor::selectLastLine() {
    m_selectedLine = m_lines.empty() ? kNone : static_cast<int>(m_lines.size()) - 1;
    notify();
}

}  // namespace qx17
