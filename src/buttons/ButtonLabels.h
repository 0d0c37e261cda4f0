#pragma once
// The texts that the button page shows for each slot's assignment: the
// defaults that the "Default" command (and the first run) puts into the
// labels, and how a label is put together after an assignment dialog.

#include <array>
#include <string>
#include <string_view>

#include "buttons/ButtonCodes.h"
#include "settings/SettingsRecord.h"

namespace qx17 {

struct UiTexts;

// The default labels of slots 0..11 in the given language; both key
// configurations receive the same twelve texts.
std::array<std::string_view, kButtonSlots> defaultButtonLabels(const UiTexts& texts);

// "<function list text>-<detail>", the label after the multimedia, fire-key,
// single-key, combo-key and macro-key dialogs. The detail may be empty (a
// single key dialog closed without a key).
std::string labelWithDetail(const UiTexts& texts, FunctionKind kind, std::string_view detail);

// The combination text of the combo-key dialog's choice: the modifier name,
// the first key and the second key joined with "+", leaving out each part
// that the key tables turn into code 0 (a blank or unknown name).
std::string comboKeyText(std::string_view modifierName, std::string_view firstKey, std::string_view secondKey);

}  // namespace qx17
