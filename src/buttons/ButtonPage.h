#pragma once
// The key column of the Basic page without its drawing: which function list
// (and DPI sub-list) is open, what a click on a box, an entry of a list, a view
// button or "Default" does to the settings record and the button labels, and
// which boxes must be redrawn afterwards. The window only draws and forwards.

#include "buttons/AssignmentDialogs.h"
#include "buttons/ButtonCodes.h"
#include "edit/EditRules.h"
#include "settings/LabelStore.h"
#include "settings/SettingsRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx17 {

class MessageSink;
struct UiTexts;

constexpr int kButtonBoxes = 7;  // buttons 1..7 edit slots 0..6

// What must be drawn again after a step. Bit s of `boxes` is the box of slot s.
struct KeyColumnChange {
    std::uint32_t boxes = 0;
    bool viewButtons = false;

    static constexpr std::uint32_t kAllBoxes = (1u << kButtonBoxes) - 1;
    bool box(int slot) const { return (boxes >> slot) & 1u; }
    bool any() const { return boxes != 0 || viewButtons; }
};

class ButtonPage {
public:
    ButtonPage(SettingsRecord& record, Labels& labels, const UiTexts& texts, AssignmentDialogs& dialogs,
               MessageSink& messages);

    // The configuration the boxes show and edit: 1 for `shownKeyConfig` 0,
    // 2 for 1 and for any other value.
    int shownConfig() const;
    int otherConfig() const { return shownConfig() == 1 ? 2 : 1; }
    // The label of a slot in the shown configuration.
    const std::string& label(int slot) const;

    // The slot whose function list is open, if any, and whether the DPI
    // sub-list is open beside it.
    std::optional<int> openList() const { return m_openList; }
    bool dpiSubListOpen() const { return m_dpiSubListOpen; }

    // A left click in the box of slot 0..6: closes its open list, or opens it
    // (closing any other) unless the left-click guard refuses.
    KeyColumnChange clickBox(int slot);
    // The pointer rests on an entry of the open function list: entry 6 ("DPI
    // Switch") opens the DPI sub-list, any other entry closes it.
    void hoverFunction(int position);
    // An entry of the open function list chosen (click or double click).
    KeyColumnChange chooseFunction(int position);
    // An entry of the DPI sub-list chosen: position 0..3 = DPI action 1..4.
    KeyColumnChange chooseDpiAction(int position);
    // "Mode A" (0) / "Mode B" (1).
    KeyColumnChange showKeyConfig(int which);
    // "Default": the default functions and labels in both configurations.
    KeyColumnChange restoreDefaults();
    // A click on the page surface that missed the open list and its box, or
    // the page being left: closes the open lists.
    void closeLists();

private:
    std::string& labelOf(int config, int slot) { return m_labels[labelIndex(config, slot)]; }
    bool leftClickGuardRefuses(int slot) const;
    // Runs the dialog of entry 8..13: its choice with the label it gives, or
    // nothing after Cancel.
    std::optional<ButtonChoice> runDialog(int position);
    // Hands the choice to the editing rules for slot `slot` of the shown
    // configuration; a refusal is shown as a warning and changes nothing.
    KeyColumnChange assign(int slot, const ButtonChoice& choice);

    SettingsRecord& m_record;
    Labels& m_labels;
    const UiTexts& m_texts;
    AssignmentDialogs& m_dialogs;
    MessageSink& m_messages;
    std::optional<int> m_openList;
    bool m_dpiSubListOpen = false;
};

}  // namespace qx17
