/*
 * Tests the byte layout of the settings record and the rules that check and mend it. The layout
 * test writes a marker through each SettingsRecord member and looks for it at the offset the field
 * table gives, walking from the end of the macro area to the end of the record. It then checks the
 * per-slot key configuration arrays in both blocks. The rule tests break one byte of the factory
 * record, expect checkRecord to name exactly that field and message, and expect mendRecord to
 * repair it in place so that the record passes again. The last test covers mendLoadedRecord, which
 * mends a loaded record and reports everything it changed in one warning.
 */
#include "edit/EditRules.h"
#include "edit/RecordMending.h"
#include "settings/FactorySettings.h"
#include "settings/RecordLayout.h"
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qx17 {
namespace {

// Each field of the table must address exactly the bytes of the record
// member of that name: a mark written through the member is read back at the
// table's offset, and the fields cover the record without gaps or overlaps.
TEST(RecordLayout, EveryFieldSitsOnTheBytesOfItsRecordMember) {
    struct Member {
        std::string_view name;
        // Returns the member's first byte through the record itself, so the test does not take
        // offsets from the table it is checking.
        std::uint8_t* (*first)(SettingsRecord&);
    };
    const Member members[] = {
        {"reserved1920", [](SettingsRecord& r) { return r.reserved1920.data(); }},
        {"reportRateCode", [](SettingsRecord& r) { return &r.reportRateCode; }},
        {"reserved1926", [](SettingsRecord& r) { return &r.reserved1926; }},
        {"dpiLevel", [](SettingsRecord& r) { return r.dpiLevel.data(); }},
        {"dpiStageEnabled", [](SettingsRecord& r) { return r.dpiStageEnabled.data(); }},
        {"dpiStageColor", [](SettingsRecord& r) { return r.dpiStageColor.data(); }},
        {"ledMode", [](SettingsRecord& r) { return &r.ledMode; }},
        {"ledParam", [](SettingsRecord& r) { return r.ledParam.data(); }},
        {"ledEffect", [](SettingsRecord& r) { return r.ledEffect.data(); }},
        {"reserved1954", [](SettingsRecord& r) { return &r.reserved1954; }},
        {"pointerPrecision", [](SettingsRecord& r) { return &r.pointerPrecision; }},
        {"wheelPageScroll", [](SettingsRecord& r) { return &r.wheelPageScroll; }},
        {"pointerSpeed", [](SettingsRecord& r) { return &r.pointerSpeed; }},
        {"wheelScrollLines", [](SettingsRecord& r) { return &r.wheelScrollLines; }},
        {"doubleClickSpeed", [](SettingsRecord& r) { return &r.doubleClickSpeed; }},
        {"shownKeyConfig", [](SettingsRecord& r) { return &r.shownKeyConfig; }},
        {"dpiAction1", [](SettingsRecord& r) { return r.dpiAction1.data(); }},
        {"dpiAction2", [](SettingsRecord& r) { return r.dpiAction2.data(); }},
    };
    // The list and the table must have the same count, so a field added to only one of them fails
    // here.
    ASSERT_EQ(std::size(members), kRecordFields.size());
    // The table's fields begin right after the macro slots, at kMacroAreaOffset plus kMacroSlots
    // images of kMacroImageSize bytes.
    std::size_t next = kMacroAreaOffset + kMacroSlots * kMacroImageSize;
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        const RecordField* field = recordField(member.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->offset, next) << "a gap or an overlap before the field";
        next = field->offset + field->count;
        SettingsRecord record = zeroRecord();
        // The test writes the field's last byte through the member and reads it back at the table
        // offset, which catches both a wrong offset and a wrong count. The zero record makes this
        // marker the only 0xA5, and the count check proves that exactly one byte changed.
        member.first(record)[field->count - 1] = 0xA5;  // the field's last byte
        EXPECT_EQ(record.bytes()[field->offset + field->count - 1], 0xA5);
        EXPECT_EQ(std::count(record.bytes(), record.bytes() + kSettingsRecordSize, 0xA5), 1);
    }
    // The walk must end exactly at the record size, so no bytes at the end are left unaccounted
    // for.
    EXPECT_EQ(next, kSettingsRecordSize);

    // The key configuration arrays, in both blocks.
    const std::pair<std::string_view, SlotBytes KeyConfig::*> arrays[] = {
        {"functionKind", &KeyConfig::functionKind},   {"mediaIndex", &KeyConfig::mediaIndex},
        {"mediaCode", &KeyConfig::mediaCode},         {"windowsIndex", &KeyConfig::windowsIndex},
        {"windowsCode", &KeyConfig::windowsCode},     {"windowsClass", &KeyConfig::windowsClass},
        {"fireKeyIndex", &KeyConfig::fireKeyIndex},   {"fireKeyCode", &KeyConfig::fireKeyCode},
        {"fireKeySpeed", &KeyConfig::fireKeySpeed},   {"fireKeyTimes", &KeyConfig::fireKeyTimes},
        {"singleKeyCode", &KeyConfig::singleKeyCode}, {"comboModifier", &KeyConfig::comboModifier},
        {"comboKey1", &KeyConfig::comboKey1},         {"comboKey2", &KeyConfig::comboKey2},
        {"macroNumber", &KeyConfig::macroNumber},     {"macroRepeatMode", &KeyConfig::macroRepeatMode},
    };
    // The array list must match the table's count, as with the record fields above.
    ASSERT_EQ(std::size(arrays), kKeyConfigFields.size());
    for (const auto& [name, array] : arrays) {
        SCOPED_TRACE(name);
        const RecordField* field = keyConfigField(name);
        ASSERT_NE(field, nullptr);
        // Index 11 in the second block and index 0 in the first test both ends of each array. The
        // table's offsets are relative to a block, so each block's own offset is added.
        SettingsRecord record = zeroRecord();
        (record.keyConfig2.*array)[11] = 0x5A;
        (record.keyConfig1.*array)[0] = 0xA5;
        EXPECT_EQ(record.bytes()[kKeyConfig2Offset + field->offset + 11], 0x5A);
        EXPECT_EQ(record.bytes()[kKeyConfig1Offset + field->offset], 0xA5);
    }
}

// One broken byte per row: the field the check names, and what mending makes of it.
struct Broken {
    const char* what;
    // Changes one byte, or a pair of bytes that conflict, in a record that otherwise passes.
    void (*breakIt)(SettingsRecord&);
    // The path checkRecord reports: the member, then the block array and a slot index where there
    // is one, joined by slashes.
    std::string field;
    std::string message;
    // Judges the record after mendRecord has changed it in place.
    bool (*mended)(const SettingsRecord&);
};

TEST(RecordRules, EachBreakIsNamedAndMendedToWhatThePageShows) {
    // Traced mends: function kind 99 becomes 15, a keyConfig2 slot 0 set to 1 returns to 0, report
    // rate 3 becomes 1, DPI action 9 becomes 1, and level 12 becomes 11.
    const Broken cases[] = {
        {"unknown function", [](SettingsRecord& r) { r.keyConfig1.functionKind[3] = 99; }, "keyConfig1/functionKind/3",
         kFunctionKindMessage, [](const SettingsRecord& r) { return r.keyConfig1.functionKind[3] == 15; }},
        {"no left click", [](SettingsRecord& r) { r.keyConfig2.functionKind[0] = 1; }, "keyConfig2/functionKind",
         "Left key must be selected!", [](const SettingsRecord& r) { return r.keyConfig2.functionKind[0] == 0; }},
        {"second shift",
         [](SettingsRecord& r) {
             // Slot 2 holds the first 14, so the check names slot 7 and mending turns slot 7 to 15
             // while slot 2 keeps 14.
             r.keyConfig1.functionKind[2] = 14;
             r.keyConfig1.functionKind[7] = 14;
         },
         "keyConfig1/functionKind/7", shiftTakenMessage(1, 2),
         [](const SettingsRecord& r) {
             return r.keyConfig1.functionKind[2] == 14 && r.keyConfig1.functionKind[7] == 15;
         }},
        {"fire speed 0",
         [](SettingsRecord& r) {
             r.keyConfig2.functionKind[4] = 10;
             // Fire speed 0 counts only while the slot's function is 10, and mending sets it to 5.
             r.keyConfig2.fireKeySpeed[4] = 0;
         },
         "keyConfig2/fireKeySpeed/4", kFireSpeedMessage,
         [](const SettingsRecord& r) { return r.keyConfig2.fireKeySpeed[4] == 5; }},
        {"macro 200",
         [](SettingsRecord& r) {
             r.keyConfig1.functionKind[1] = 13;
             // An out-of-range macro number is mended by changing the slot's function kind to 15,
             // not the number itself.
             r.keyConfig1.macroNumber[1] = 200;
         },
         "keyConfig1/macroNumber/1", kMacroNumberMessage,
         [](const SettingsRecord& r) { return r.keyConfig1.functionKind[1] == 15; }},
        {"DPI action 9", [](SettingsRecord& r) { r.dpiAction2[5] = 9; }, "dpiAction2/5", kDpiActionMessage,
         [](const SettingsRecord& r) { return r.dpiAction2[5] == 1; }},
        {"report rate 3", [](SettingsRecord& r) { r.reportRateCode = 3; }, "reportRateCode", kReportRateMessage,
         [](const SettingsRecord& r) { return r.reportRateCode == 1; }},
        {"all stages off",
         [](SettingsRecord& r) {
             // When every stage is off, mending turns only stage 0 back on.
             r.dpiStageEnabled = {0, 0, 0, 0};
         },
         "dpiStageEnabled", kOneStageOnMessage,
         [](const SettingsRecord& r) {
             return r.dpiStageEnabled == std::array<std::uint8_t, 4>{1, 0, 0, 0};
         }},
        {"level beyond the scale", [](SettingsRecord& r) { r.dpiLevel[2] = 12; }, "dpiLevel/2", dpiLevelMessage(12),
         [](const SettingsRecord& r) { return r.dpiLevel[2] == 11; }},
        {"neon period 30", [](SettingsRecord& r) { r.ledParam[2] = 30; }, "ledParam/2", ledParamMessage(3),
         [](const SettingsRecord& r) { return r.ledParam[2] == 0; }},
        {"respiration effect 3", [](SettingsRecord& r) { r.ledEffect[1] = 3; }, "ledEffect/1", ledEffectMessage(2),
         [](const SettingsRecord& r) { return r.ledEffect[1] == 1; }},
        {"lighting mode 4", [](SettingsRecord& r) { r.ledMode = 4; }, "ledMode", kLedModeMessage,
         [](const SettingsRecord& r) { return r.ledMode == 0; }},
    };
    // The factory record must pass by itself, or every row would find extra breaks.
    ASSERT_TRUE(checkRecord(factoryRecord(), std::nullopt).empty());
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRecord record = factoryRecord();
        c.breakIt(record);
        const std::vector<RuleBreak> found = checkRecord(record, std::nullopt);
        // Exactly one break, so each row proves that its change trips a single rule.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].field, c.field);
        EXPECT_EQ(found[0].message, c.message);

        const std::vector<RuleBreak> mended = mendRecord(record, std::nullopt);
        ASSERT_EQ(mended.size(), 1u);
        // Each returned break describes what the field became.
        EXPECT_FALSE(mended[0].mended.empty());
        EXPECT_TRUE(c.mended(record));
        EXPECT_TRUE(checkRecord(record, std::nullopt).empty()) << "mending leaves nothing broken";
    }
}

TEST(RecordRules, DpiLevelsAreJudgedAgainstTheSensorsScaleWhenItIsKnown) {
    SettingsRecord record = factoryRecord();
    // Without a known scale (nullopt), and with scale 1, level 11 passes.
    record.dpiLevel[0] = 11;  // step 12
    EXPECT_TRUE(checkRecord(record, std::nullopt).empty());
    EXPECT_TRUE(checkRecord(record, 1).empty());
    // Scales 2, 3 and 5 each reject level 11 with the same message, and mending under scale 2
    // lowers the level to 7.
    for (int eightSteps : {2, 3, 5}) {
        const auto found = checkRecord(record, eightSteps);
        ASSERT_EQ(found.size(), 1u) << eightSteps;
        EXPECT_EQ(found[0].message, dpiLevelMessage(8));
    }
    mendRecord(record, 2);
    EXPECT_EQ(record.dpiLevel[0], 7) << "the top step of the sensor's column";

    // setDpiLevel returns the rule message when the level breaks the scale and an empty string
    // when it is stored. Its value is stored one lower, so 9 becomes 8.
    EXPECT_EQ(setDpiLevel(record, 1, 9, 2), dpiLevelMessage(8));
    EXPECT_EQ(setDpiLevel(record, 1, 9, std::nullopt), "");
    EXPECT_EQ(record.dpiLevel[1], 8);
}

// What the window does when config.bin breaks a rule: one warning that names
// each field, its rule and what it became; nothing for a sound record.
TEST(RecordRules, TheWindowSaysOnceWhatItMendedInALoadedRecord) {
    test::RecordingMessageSink messages;
    SettingsRecord record = factoryRecord();
    // A record that passes gives no mends and shows no message.
    EXPECT_TRUE(mendLoadedRecord(record, messages).empty());
    EXPECT_TRUE(messages.messages.empty());

    record.keyConfig1.functionKind[3] = 99;
    record.reportRateCode = 3;
    // Two breaks return two entries but raise a single message.
    EXPECT_EQ(mendLoadedRecord(record, messages).size(), 2u);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Warning");
    const std::string& text = messages.messages[0].text;
    // Each entry begins on a new line with the field path, then the rule text, and ends with the
    // new value in parentheses.
    EXPECT_NE(text.find("\nkeyConfig1/functionKind/3: must be a function kind from 0 to 15 (set to 15)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nreportRateCode: " + std::string(kReportRateMessage) + " (set to 1)"), std::string::npos)
        << text;
    EXPECT_EQ(record.keyConfig1.functionKind[3], 15);
    EXPECT_EQ(record.reportRateCode, 1);
}

}  // namespace
}  // namespace qx17
