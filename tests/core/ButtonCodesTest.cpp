/*
 * Checks how a SettingsRecord becomes the key matrices sent for its two button configurations, and
 * how list positions map to consumer usages. encodeSlot encodes one slot and buildKeyMatrices
 * builds all four matrices. Configuration 1 fills matrix index 0 and configuration 2 fills index
 * 2, while indices 1 and 3 stay all zero. Slot s of a configuration occupies bytes 4s to 4s+3 of
 * its matrix, so slot 7 ends at byte 31, and bytes 32 to 55 stay zero in the records shown. Codes
 * are compared as hex strings so that a mismatch prints the bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "buttons/ButtonCodes.h"
#include "buttons/KeyTables.h"

namespace qx17 {
namespace {

// Turns a FunctionKind into the byte stored in the functionKind arrays, so cases can be written
// with enum names.
constexpr std::uint8_t kind(FunctionKind k) { return static_cast<std::uint8_t>(k); }

// Formats each byte as two upper-case hex digits and a space, then drops the final space; an empty
// span gives an empty string. The 4-byte buffer holds the two digits, the space and the
// terminator.
std::string hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    char buffer[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        out += buffer;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(ButtonCodes, DefaultResetGivesTheFactoryMatrices) {
    SettingsRecord record = zeroRecord();
    resetButtonAssignments(record);
    // Slots 8..11 are never sent, whatever they hold.
    record.keyConfig1.functionKind[8] = kind(FunctionKind::LeftClick);
    record.keyConfig2.functionKind[11] = kind(FunctionKind::RgbOnOff);

    // Both configurations get the same factory reset, so matrices 0 and 2 must carry identical
    // bytes.
    const auto matrices = buildKeyMatrices(record);
    const std::string expected =
        "01 00 F0 00 01 00 F1 00 01 00 F2 00 01 00 F4 00 01 00 F3 00 07 00 01 00 07 00 02 00 00 00 00 00 "
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 F7 00 01 00 F8 00";
    EXPECT_EQ(hex(matrices[0]), expected);
    EXPECT_EQ(hex(matrices[2]), expected);
    EXPECT_EQ(matrices[1], KeyMatrix{});
    EXPECT_EQ(matrices[3], KeyMatrix{});
}

TEST(ButtonCodes, AllZeroRecordIsLeftClickEverywhere) {
    const auto matrices = buildKeyMatrices(zeroRecord());
    // Only matrices 0 and 2 carry slots. Each of their eight sent slots must hold the same four
    // bytes, and the 24 bytes after them must be zero.
    for (const std::size_t m : {0u, 2u}) {
        for (std::size_t entry = 0; entry < 8; ++entry) {
            EXPECT_EQ(hex(std::span(matrices[m]).subspan(entry * 4, 4)), "01 00 F0 00")
                << "matrix " << m + 1 << " entry " << entry;
        }
        EXPECT_EQ(hex(std::span(matrices[m]).subspan(32, 24)), hex(std::array<std::uint8_t, 24>{}));
    }
}

// Each case fills one slot of keyConfig2 (matrix 3) the way the button page
// and its dialogs do, and checks the code that slot sends.
TEST(ButtonCodes, SlotEncodings) {
    struct Case {
        const char* what;
        std::function<void(KeyConfig&, SlotBytes& dpiAction, std::size_t s)> fill;
        const char* code;
    };
    const Case cases[] = {
        {"Shift DPI",
         [](KeyConfig& c, SlotBytes& d, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::DpiSwitch);
             d[s] = static_cast<std::uint8_t>(DpiAction::ShiftDpi);
         },
         "07 00 04 01"},
        {"DPI Loop",
         [](KeyConfig& c, SlotBytes& d, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::DpiSwitch);
             d[s] = static_cast<std::uint8_t>(DpiAction::Loop);
         },
         "07 00 03 00"},
        {"unknown DPI action passed through",
         [](KeyConfig& c, SlotBytes& d, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::DpiSwitch);
             // A DPI action outside the enum still reaches the third byte unchanged: 9 gives 09.
             d[s] = 9;
         },
         "07 00 09 00"},
        {"macro 1, third repeat mode",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::MacroKey);
             c.macroNumber[s] = 0;
             c.macroRepeatMode[s] = static_cast<std::uint8_t>(MacroRepeatMode::UntilReleased);
         },
         "09 02 01 00"},
        {"macro number wraps",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::MacroKey);
             // The expected codes show the macro number sent one higher in a single byte. Number 0
             // gives 01 here and in the keyConfig1 check below, while 255 wraps to 00.
             c.macroNumber[s] = 255;
         },
         "09 00 00 00"},
        {"combo Left Ctrl + C",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::ComboKey);
             c.comboModifier[s] = modifierBitOfName("Left Ctrl");
             c.comboKey1[s] = keyUsageOfName("C");
             // With an empty name for the second key, the last expected byte stays 00.
             c.comboKey2[s] = keyUsageOfName("");
         },
         "00 01 06 00"},
        {"single key Num 0",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::SingleKey);
             c.singleKeyCode[s] = keyUsageOfName("Num 0");
         },
         "00 00 62 00"},
        {"Calculator",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::Windows);
             // Position 2 holds usage 0x0192, split into code 0x92 (low byte) and class 0x01 (high
             // byte), which appear in that order as 92 01.
             c.windowsCode[s] = windowsFunctionCodeAt(2);
             c.windowsClass[s] = windowsFunctionClassAt(2);
         },
         "03 00 92 01"},
        {"Browser-My Favorites",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::Windows);
             // Position 10 holds usage 0x022A, which gives 2A 02 the same way.
             c.windowsCode[s] = windowsFunctionCodeAt(10);
             c.windowsClass[s] = windowsFunctionClassAt(10);
         },
         "03 00 2A 02"},
        {"Vol+",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::Multimedia);
             // Position 5 holds usage 0x00E9, and the one-byte mediaCode keeps E9.
             c.mediaCode[s] = static_cast<std::uint8_t>(multimediaUsageAt(5));
         },
         "03 00 E9 00"},
        {"fire L-Button speed 5 count 0",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             c.functionKind[s] = kind(FunctionKind::FireKey);
             c.fireKeyCode[s] = fireKeyCodeAt(54);
             c.fireKeySpeed[s] = 5;
             c.fireKeyTimes[s] = 0;
         },
         "0A F0 05 00"},
        {"Triple-click",
         [](KeyConfig& c, SlotBytes&, std::size_t s) { c.functionKind[s] = kind(FunctionKind::TripleClick); },
         "0A F0 22 03"},
        {"RGB On/Off",
         [](KeyConfig& c, SlotBytes&, std::size_t s) { c.functionKind[s] = kind(FunctionKind::RgbOnOff); },
         "08 00 03 00"},
        {"Shift", [](KeyConfig& c, SlotBytes&, std::size_t s) { c.functionKind[s] = kind(FunctionKind::Shift); },
         "08 00 02 00"},
        {"kind 16 from a damaged file",
         [](KeyConfig& c, SlotBytes&, std::size_t s) {
             // Kinds beyond the sixteen named ones send four zero bytes, even when a kind-specific
             // field such as singleKeyCode is set.
             c.functionKind[s] = 16;
             c.singleKeyCode[s] = 0x04;
         },
         "00 00 00 00"},
        {"kind 255 from a damaged file", [](KeyConfig& c, SlotBytes&, std::size_t s) { c.functionKind[s] = 255; },
         "00 00 00 00"},
    };
    for (const Case& c : cases) {
        // Slots 0, 4 and 7 are the first, a middle and the last of the sent slots.
        for (const std::size_t slot : {0u, 4u, 7u}) {
            SettingsRecord record = zeroRecord();
            // keyConfig1 holds different values so that reading the wrong configuration shows.
            record.keyConfig1.functionKind.fill(kind(FunctionKind::MacroKey));
            // A DPI action read from dpiAction1 instead of dpiAction2 would show up as a 1.
            record.dpiAction1.fill(1);
            c.fill(record.keyConfig2, record.dpiAction2, slot);

            // encodeSlot takes 1-based configuration numbers. Configuration 2's slot must give the
            // same bytes whether it is encoded alone or inside matrix index 2.
            EXPECT_EQ(hex(encodeSlot(record, 2, static_cast<int>(slot))), c.code) << c.what << ", slot " << slot;
            const auto matrices = buildKeyMatrices(record);
            EXPECT_EQ(hex(std::span(matrices[2]).subspan(slot * 4, 4)), c.code) << c.what << ", slot " << slot;
            // keyConfig1 holds the macro kind with macro number 0 and repeat mode 0 in every slot,
            // so matrix 0 shows the same bytes throughout, and a write into the wrong matrix would
            // change them.
            EXPECT_EQ(hex(std::span(matrices[0]).subspan(slot * 4, 4)), "09 00 01 00") << c.what;
            EXPECT_EQ(matrices[1], KeyMatrix{});
            EXPECT_EQ(matrices[3], KeyMatrix{});
        }
    }
}

TEST(ButtonCodes, SlotOutsideTheRecordGivesNoFunction) {
    const SettingsRecord record = zeroRecord();  // every slot "Left Click"
    // Slot 11 lies inside the record's twelve slots, so encodeSlot encodes it even though
    // buildKeyMatrices never sends it.
    EXPECT_EQ(hex(encodeSlot(record, 1, 11)), "01 00 F0 00");
    // A negative slot, or one at 12 or beyond, gives four zero bytes.
    for (const int slot : {-1, 12, 1000}) {
        EXPECT_EQ(hex(encodeSlot(record, 1, slot)), "00 00 00 00") << slot;
    }
}

TEST(ButtonCodes, ConsumerUsagesOfListPositions) {
    const std::uint16_t media[] = {0x00B5, 0x00B6, 0x00B7, 0x00CD, 0x00E2, 0x00E9, 0x00EA};
    // Each list position maps to the usage at the same index of the array above, for positions 0
    // to kMultimediaEntries - 1.
    for (int p = 0; p < kMultimediaEntries; ++p) {
        EXPECT_EQ(multimediaUsageAt(p), media[p]) << p;
    }
    const std::uint16_t windows[] = {0x0183, 0x018A, 0x0192, 0x0194, 0x0221, 0x0223,
                                     0x0224, 0x0225, 0x0226, 0x0227, 0x022A};
    for (int p = 0; p < kWindowsFunctionEntries; ++p) {
        EXPECT_EQ(windowsFunctionUsageAt(p), windows[p]) << p;
        // Code and class are the low and high bytes of the usage; for example, 0x0221 gives 0x21
        // and 0x02.
        EXPECT_EQ(windowsFunctionCodeAt(p), windows[p] & 0xFF) << p;
        EXPECT_EQ(windowsFunctionClassAt(p), windows[p] >> 8) << p;
    }
    // For both lists, -1, the first position past the end (11 for Windows, 7 for multimedia) and
    // 255 give 0 from every accessor.
    for (const int outside : {-1, 11, 255}) {
        EXPECT_EQ(windowsFunctionUsageAt(outside), 0) << outside;
        EXPECT_EQ(windowsFunctionCodeAt(outside), 0) << outside;
        EXPECT_EQ(windowsFunctionClassAt(outside), 0) << outside;
    }
    for (const int outside : {-1, 7, 255}) {
        EXPECT_EQ(multimediaUsageAt(outside), 0) << outside;
    }
}

}  // namespace
}  // namespace qx17
