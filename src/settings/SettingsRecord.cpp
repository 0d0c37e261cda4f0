/*
 * Builds the all-zero starting record and applies the defaults of the button and pointer pages in
 * place.
 */
#include "settings/SettingsRecord.h"

#include <cstring>

namespace qx17 {

SettingsRecord zeroRecord() {
    SettingsRecord record;
    // One memset covers every field, since the record is 1-byte aligned with no padding.
    std::memset(&record, 0, sizeof record);
    return record;
}

void resetButtonAssignments(SettingsRecord& record) {
    // Slot 0 gets kind 0, slot 5 and slot 6 kind 6, slots 7..11 kind 15.
    static constexpr SlotBytes kDefaultKinds{0, 1, 2, 3, 4, 6, 6, 15, 15, 15, 15, 15};
    for (int which : {1, 2}) {
        record.keyConfig(which).functionKind = kDefaultKinds;
        record.dpiAction(which)[5] = 1;  // DPI +
        record.dpiAction(which)[6] = 2;  // DPI -
    }
}

void resetPointerSettings(SettingsRecord& record) {
    record.pointerPrecision = 0;
    record.wheelPageScroll = 0;
    record.pointerSpeed = 6;
    record.wheelScrollLines = 3;
    record.doubleClickSpeed = 6;
}

}  // namespace qx17
