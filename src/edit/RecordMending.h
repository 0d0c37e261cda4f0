#pragma once
// What the window does with a config.bin that breaks an editing rule (a
// hand-edited or foreign file): every break is set right as mendRecord sets
// it, and the user is told once which fields were changed and why, so the
// next OK or Apply sends a record the pages could have made.

#include "edit/EditRules.h"
#include "settings/SettingsRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace qx17 {

class MessageSink;

// The text that names each mended field: "<field>: <rule> (<what it became>)".
std::string mendedRecordText(const std::vector<RuleBreak>& mended);

// Mends the record and shows the text as a warning when anything was mended.
// Returns what was mended.
std::vector<RuleBreak> mendLoadedRecord(SettingsRecord& record, MessageSink& messages,
                                        std::optional<int> sensorType = std::nullopt);

}  // namespace qx17
