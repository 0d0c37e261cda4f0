#pragma once
// The settings record's layout written down once: every named run of bytes
// with its offset, its length and what its bytes may hold. The export
// document, `qx17ctl show --json` and the checks of `import` and `set` are
// built from these tables, so a field is named and placed in one spot only.

#include "settings/SettingsRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qx17 {

struct RecordField {
    std::string_view name;
    std::size_t offset;  // in the record; in the key configuration block for kKeyConfigFields
    std::size_t count;
    std::size_t group = 1;   // > 1: read as rows of that many bytes (the r, g, b of a DPI stage)
    bool scalar = false;     // one byte, read as a number rather than a list
    std::string_view range;  // what the bytes may hold, as the rules check it
};

// The sixteen arrays of a key configuration, at their offsets in the block.
inline constexpr std::array<RecordField, 16> kKeyConfigFields{{
    {"functionKind", 0, 12, 1, false, "function kind 0..15"},
    {"mediaIndex", 12, 12, 1, false, "multimedia list position"},
    {"mediaCode", 24, 12, 1, false, "consumer usage, low byte"},
    {"windowsIndex", 36, 12, 1, false, "application-key list position"},
    {"windowsCode", 48, 12, 1, false, "consumer usage, low byte"},
    {"windowsClass", 60, 12, 1, false, "consumer usage, high byte"},
    {"fireKeyIndex", 72, 12, 1, false, "fire-key list position"},
    {"fireKeyCode", 84, 12, 1, false, "key usage or mouse action code"},
    {"fireKeySpeed", 96, 12, 1, false, "5..255 for a fire key, smaller is faster"},
    {"fireKeyTimes", 108, 12, 1, false, "0..255, 0 = until released"},
    {"singleKeyCode", 120, 12, 1, false, "key usage"},
    {"comboModifier", 132, 12, 1, false, "modifier bits"},
    {"comboKey1", 144, 12, 1, false, "key usage"},
    {"comboKey2", 156, 12, 1, false, "key usage"},
    {"macroNumber", 168, 12, 1, false, "0..11 for a macro key"},
    {"macroRepeatMode", 180, 12, 1, false, "0..2 for a macro key"},
}};

inline constexpr std::size_t kKeyConfig1Offset = 0;
inline constexpr std::size_t kKeyConfig2Offset = 192;
inline constexpr std::size_t kMacroAreaOffset = 384;

// Every byte of the record after the macro area, in record order.
inline constexpr std::array<RecordField, 18> kRecordFields{{
    {"reserved1920", 1920, 5, 1, false, "kept as loaded"},
    {"reportRateCode", 1925, 1, 1, true, "1 = 1000 Hz, 2 = 500 Hz, 4 = 250 Hz, 8 = 125 Hz"},
    {"reserved1926", 1926, 1, 1, true, "kept as loaded"},
    {"dpiLevel", 1927, 4, 1, false, "step index into the sensor's DPI table"},
    {"dpiStageEnabled", 1931, 4, 1, false, "0 or 1, at least one stage 1"},
    {"dpiStageColor", 1935, 12, 3, false, "red, green, blue per stage"},
    {"ledMode", 1947, 1, 1, true, "0 = off, 1 = Standard, 2 = Respiration, 3 = Neon"},
    {"ledParam", 1948, 3, 1, false, "Standard 0..9, Respiration 0..4, Neon 0..29"},
    {"ledEffect", 1951, 3, 1, false, "Standard 1 (not sent), Respiration 1..2, Neon 2..3"},
    {"reserved1954", 1954, 1, 1, true, "kept as loaded"},
    {"pointerPrecision", 1955, 1, 1, true, "0 or 1"},
    {"wheelPageScroll", 1956, 1, 1, true, "0 or 1"},
    {"pointerSpeed", 1957, 1, 1, true, "pointer speed step"},
    {"wheelScrollLines", 1958, 1, 1, true, "lines per wheel notch"},
    {"doubleClickSpeed", 1959, 1, 1, true, "double-click speed step"},
    {"shownKeyConfig", 1960, 1, 1, true, "0 = Mode A, 1 = Mode B"},
    {"dpiAction1", 1961, 12, 1, false, "1..4 where keyConfig1 has DPI Switch"},
    {"dpiAction2", 1973, 12, 1, false, "1..4 where keyConfig2 has DPI Switch"},
}};

static_assert(kRecordFields.back().offset + kRecordFields.back().count == kSettingsRecordSize);
static_assert(kKeyConfigFields.back().offset + kKeyConfigFields.back().count == sizeof(KeyConfig));

// The field of kRecordFields with this name.
const RecordField* recordField(std::string_view name);
// The field of kKeyConfigFields with this name.
const RecordField* keyConfigField(std::string_view name);

// The name of a key configuration in the record ("keyConfig1", "keyConfig2").
constexpr std::string_view keyConfigName(int which) { return which == 2 ? "keyConfig2" : "keyConfig1"; }

}  // namespace qx17
