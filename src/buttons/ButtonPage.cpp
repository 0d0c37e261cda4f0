/*
 * Turns clicks and list choices in the key column into edits of the shared settings record and
 * label store, and reports which boxes must be redrawn. clickBox opens a slot's function list, and
 * hoverFunction, chooseFunction or chooseDpiAction pick from it. Every choice passes through
 * assign to the editing rules' assignButton, which may refuse it with a message. The open list and
 * the DPI sub-list flag are the only state kept here, and each choice closes both, so a further
 * choice needs a fresh clickBox. The record's shownKeyConfig decides which configuration the boxes
 * read and edit.
 */
#include "buttons/ButtonPage.h"

#include "buttons/ButtonLabels.h"
#include "buttons/KeyTables.h"
#include "common/MessageSink.h"
#include "ui/UiTexts.h"

#include <algorithm>

namespace qx17 {
namespace {

std::size_t at(int slot) { return static_cast<std::size_t>(slot); }

// Only the slot's own bit, with no view-button redraw; for example, slot 3 gives boxes 0x08.
KeyColumnChange boxChanged(int slot) { return {1u << slot, false}; }

}  // namespace

ButtonPage::ButtonPage(SettingsRecord& record, Labels& labels, const UiTexts& texts, AssignmentDialogs& dialogs,
                       MessageSink& messages)
    : m_record(record), m_labels(labels), m_texts(texts), m_dialogs(dialogs), m_messages(messages) {}

int ButtonPage::shownConfig() const { return m_record.shownKeyConfig == 0 ? 1 : 2; }

const std::string& ButtonPage::label(int slot) const {
    // Slots outside the range are clamped rather than refused: -1 reads slot 0's label and 20
    // reads slot 11's.
    return m_labels[labelIndex(shownConfig(), std::clamp(slot, 0, static_cast<int>(kButtonSlots) - 1))];
}

void ButtonPage::closeLists() {
    m_openList.reset();
    m_dpiSubListOpen = false;
}

bool ButtonPage::leftClickGuardRefuses(int slot) const {
    // With a view value other than 0 or 1 (a damaged file) the guard stays out of the way.
    if (m_record.shownKeyConfig > 1) return false;
    return holdsOnlyLeftClick(m_record.keyConfig(shownConfig()), slot);
}

// Every path returns an empty change, because the open list is state read through openList() and
// needs no box redraw.
KeyColumnChange ButtonPage::clickBox(int slot) {
    if (slot < 0 || slot >= kButtonBoxes) return {};
    // A second click on the box whose list is open closes that list again.
    if (m_openList == slot) {
        closeLists();
        return {};
    }
    // Closing first means that a refused click also leaves no other list open.
    closeLists();
    // The only left click may not be given away: its list does not open.
    if (leftClickGuardRefuses(slot)) {
        m_messages.show({std::string(m_texts.leftKeyMustBeSelected), "Warning", MessageKind::Warning});
        return {};
    }
    m_openList = slot;
    return {};
}

void ButtonPage::hoverFunction(int position) {
    if (!m_openList || position < 0) return;
    // Any other position, including one past the end of the list, closes the sub-list.
    m_dpiSubListOpen = position == static_cast<int>(FunctionKind::DpiSwitch);
}

KeyColumnChange ButtonPage::chooseFunction(int position) {
    if (!m_openList || position < 0 || position >= kFunctionKindCount) return {};
    const int slot = *m_openList;
    const auto kind = static_cast<FunctionKind>(position);
    // "DPI Switch" itself chooses nothing: the action comes from the sub-list.
    if (kind == FunctionKind::DpiSwitch) return {};

    std::optional<ButtonChoice> choice;
    // Entries 8..13 (Windows through Macro Key) need a dialog. The list stays open while the
    // dialog runs and is closed only after it returns, whether it was confirmed or cancelled.
    if (position >= static_cast<int>(FunctionKind::Windows) && position <= static_cast<int>(FunctionKind::MacroKey)) {
        choice = runDialog(position);
    } else {
        choice = ButtonChoice{};
        choice->kind = kind;
        // Shift takes its label from its own text rather than from the list entry.
        choice->label = std::string(kind == FunctionKind::Shift ? m_texts.shift : functionListText(m_texts, kind));
    }
    closeLists();
    if (!choice) return {};  // the dialog was cancelled
    return assign(slot, *choice);
}

KeyColumnChange ButtonPage::chooseDpiAction(int position) {
    if (!m_openList || !m_dpiSubListOpen || position < 0 || position >= static_cast<int>(kDpiActionTexts.size()))
        return {};
    // The slot is read before closeLists, which clears m_openList.
    const int slot = *m_openList;
    closeLists();
    ButtonChoice choice;
    choice.kind = FunctionKind::DpiSwitch;
    // For example, position 2 stores action 3 with the label "DPI Loop".
    choice.dpiAction = position + 1;
    choice.label = std::string(kDpiActionTexts[at(position)]);
    return assign(slot, choice);
}

KeyColumnChange ButtonPage::assign(int slot, const ButtonChoice& choice) {
    // A copy taken before the edit, so that afterwards it can tell whether the record changed.
    const SettingsRecord before = m_record;
    const std::string refusal = assignButton(m_record, m_labels, shownConfig(), slot, choice, m_texts);
    if (!refusal.empty()) {
        m_messages.show({refusal, "Warning", MessageKind::Warning});
        return {};
    }
    // Only a Shift choice that left the record as it was asks for no redraw. Any other accepted
    // choice, changed or not, redraws the slot's box.
    return m_record == before && choice.kind == FunctionKind::Shift ? KeyColumnChange{} : boxChanged(slot);
}

KeyColumnChange ButtonPage::showKeyConfig(int which) {
    // Any value other than 0 selects the second view. All seven boxes (kAllBoxes = 0x7F) and the
    // view buttons then show the other configuration.
    m_record.shownKeyConfig = which == 0 ? 0 : 1;
    return {KeyColumnChange::kAllBoxes, true};
}

KeyColumnChange ButtonPage::restoreDefaults() {
    resetButtonAssignments(m_record);
    const auto defaults = defaultButtonLabels(m_texts);
    // All twelve slots are reset in both configurations, although only slots 0..6 have boxes, so
    // kAllBoxes covers everything that is drawn.
    for (int slot = 0; slot < static_cast<int>(kButtonSlots); ++slot) {
        labelOf(1, slot) = std::string(defaults[at(slot)]);
        labelOf(2, slot) = std::string(defaults[at(slot)]);
    }
    return {KeyColumnChange::kAllBoxes, false};
}

std::optional<ButtonChoice> ButtonPage::runDialog(int position) {
    ButtonChoice result;
    result.kind = static_cast<FunctionKind>(position);
    // What the dialogs return goes to the editing rules as it is: a position
    // outside a list or a fire speed below 5 is refused there, with its message.
    switch (result.kind) {
        case FunctionKind::Windows: {
            auto choice = m_dialogs.chooseWindowsFunction();
            if (!choice) return std::nullopt;
            result.position = choice->position;
            result.label = choice->text;  // the chosen text alone
            return result;
        }
        case FunctionKind::Multimedia: {
            auto choice = m_dialogs.chooseMultimediaKey();
            if (!choice) return std::nullopt;
            result.position = choice->position;
            result.label = labelWithDetail(m_texts, result.kind, choice->text);
            return result;
        }
        case FunctionKind::FireKey: {
            auto choice = m_dialogs.chooseFireKey();
            if (!choice) return std::nullopt;
            result.position = choice->position;
            result.fireSpeed = choice->speed;
            result.fireTimes = choice->count;
            result.label = labelWithDetail(m_texts, result.kind, choice->keyText);
            return result;
        }
        case FunctionKind::SingleKey: {
            auto choice = m_dialogs.chooseSingleKey();
            if (!choice) return std::nullopt;
            // An unknown or empty key name gives usage 0, while the label still shows the name the
            // dialog returned.
            result.singleKey = keyUsageOfName(choice->keyName);
            result.label = labelWithDetail(m_texts, result.kind, choice->keyName);
            return result;
        }
        case FunctionKind::ComboKey: {
            auto choice = m_dialogs.chooseComboKey();
            if (!choice) return std::nullopt;
            // Each part goes through the key tables separately. A blank modifier gives bit 0, and
            // comboKeyText leaves that same part out of the label.
            result.comboModifier = modifierBitOfName(choice->modifierName);
            result.comboKey1 = keyUsageOfName(choice->key1Name);
            result.comboKey2 = keyUsageOfName(choice->key2Name);
            result.label = labelWithDetail(m_texts, result.kind,
                                           comboKeyText(choice->modifierName, choice->key1Name, choice->key2Name));
            return result;
        }
        case FunctionKind::MacroKey: {
            auto choice = m_dialogs.chooseMacroKey();
            if (!choice) return std::nullopt;
            result.macroNumber = choice->macroIndex;
            // For example, dialog modes 1..3 are stored as 0..2, so mode 3 becomes 2
            // (UntilReleased).
            result.macroRepeatMode = choice->repeatMode - 1;  // the dialog counts from 1
            result.label = labelWithDetail(m_texts, result.kind, choice->macroName);
            return result;
        }
        // Never reached from chooseFunction, which calls here only for entries 8..13.
        default: return std::nullopt;
    }
}

}  // namespace qx17
