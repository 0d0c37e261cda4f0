/*
 * Checks the two reset helpers and the snapshot of SettingsState by reading the record's raw bytes
 * at fixed offsets.
 */
#include "settings/SettingsRecord.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

TEST(SettingsRecord, ButtonResetWritesDefaultKindsAndDpiActionsOnly) {
    SettingsRecord record = zeroRecord();
    record.keyConfig1.singleKeyCode[3] = 0x2A;  // another array: must survive
    resetButtonAssignments(record);

    // keyConfig1's kinds start at byte 0 and keyConfig2's at byte 192; both get the same twelve
    // default kinds.
    const std::uint8_t expectedKinds[12] = {0, 1, 2, 3, 4, 6, 6, 15, 15, 15, 15, 15};
    const std::uint8_t* bytes = record.bytes();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(bytes[i], expectedKinds[i]) << "keyConfig1 slot " << i;
        EXPECT_EQ(bytes[192 + i], expectedKinds[i]) << "keyConfig2 slot " << i;
    }
    // The reset also writes 1 and 2 into the byte pairs 1966-1967 and 1978-1979.
    EXPECT_EQ(bytes[1966], 1);
    EXPECT_EQ(bytes[1967], 2);
    EXPECT_EQ(bytes[1978], 1);
    EXPECT_EQ(bytes[1979], 2);
    EXPECT_EQ(record.keyConfig1.singleKeyCode[3], 0x2A);
}

TEST(SettingsRecord, PointerResetAndSnapshotRoundTrip) {
    SettingsState state;
    resetPointerSettings(state.record);
    EXPECT_EQ(state.record.bytes()[1957], 6);
    EXPECT_EQ(state.record.bytes()[1958], 3);
    EXPECT_EQ(state.record.bytes()[1959], 6);

    // The snapshot is taken after the pointer reset. Restoring therefore undoes only the later
    // changes to report rate and macro area, and the report rate goes back to 0.
    state.takeSnapshot();
    state.record.reportRateCode = 8;
    state.record.macroArea[1000] = 0x55;
    state.restoreSnapshot();
    EXPECT_EQ(state.record, state.appliedSnapshot);
    EXPECT_EQ(state.record.reportRateCode, 0);
}

}  // namespace
}  // namespace qx17
