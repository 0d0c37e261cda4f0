#pragma once
// The fields `qx17ctl set` edits by name ("report-rate", "dpi.2.level",
// "button.A.4", ...), each turned into the bytes of the settings record that
// the window's control for it writes, and for the buttons into the label the
// button page composes for the same choice (in the interface language). The
// grammar is kSetGrammar, shown by `qx17ctl set --help`.

#include "settings/LabelStore.h"
#include "settings/SettingsRecord.h"
#include "ui/UiTexts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx17::cli {

// What the edits need besides the record: the interface language the labels
// are composed in, and the macro names of record.ini in file order.
struct SetContext {
    Language language = Language::English;
    std::vector<std::string> macroNames;
    // The mouse's sensor type when it is known; DPI levels are held to its
    // scale, else to the widest one.
    std::optional<int> sensorType;
};

// The record and the labels of the interface language, edited together.
struct SetTarget {
    SettingsRecord record;
    Labels labels;
};

// Applies one "field=value" to the target. Returns an empty text on success,
// otherwise the reason it was refused (the target is then unchanged).
std::string applyAssignment(std::string_view assignment, const SetContext& context, SetTarget& target);

// Applies every assignment in order and then checks the result against the
// record rules (at least one DPI stage stays on, ...): a rule the edit broke
// gives "field: reason" with the field as the record names it. Returns one
// line per refusal, "assignment: reason"; empty when all were accepted.
std::vector<std::string> applyAssignments(const std::vector<std::string>& assignments, const SetContext& context,
                                          SetTarget& target);

extern const char* const kSetGrammar;

}  // namespace qx17::cli
