/*
 * Mends a loaded record through mendRecord and, when anything was changed, shows a single warning
 * that lists each mended field with its rule and its new value.
 */
#include "edit/RecordMending.h"

#include "common/MessageSink.h"
#include "edit/EditRules.h"

namespace qx17 {

std::string mendedRecordText(const std::vector<RuleBreak>& mended) {
    std::string text = "config.bin holds settings the program does not make; they were set right:";
    for (const RuleBreak& broken : mended)
        text += "\n" + broken.field + ": " + broken.message + " (" + broken.mended + ")";
    return text;
}

std::vector<RuleBreak> mendLoadedRecord(SettingsRecord& record, MessageSink& messages, std::optional<int> sensorType) {
    std::vector<RuleBreak> mended = mendRecord(record, sensorType);
    // An empty list shows nothing, so a record that keeps every rule loads without a message.
    if (!mended.empty()) messages.show({mendedRecordText(mended), "Warning", MessageKind::Warning});
    return mended;
}

}  // namespace qx17
