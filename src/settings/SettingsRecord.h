#pragma once
// The one record of every setting the user edits. Its byte layout is the
// body of config.bin, so every field sits at a fixed offset, all fields are
// single bytes and there is no padding: 1,985 bytes in all.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qx17 {

constexpr std::size_t kButtonSlots = 12;     // slots per key configuration
constexpr std::size_t kSentButtonSlots = 8;  // slots 0..7 reach the mouse
constexpr std::size_t kMacroSlots = 12;
constexpr std::size_t kMacroImageSize = 128;
constexpr std::size_t kDpiStages = 4;

using SlotBytes = std::array<std::uint8_t, kButtonSlots>;

// One key configuration: sixteen arrays, one byte per button slot.
struct KeyConfig {
    SlotBytes functionKind;     // 0..15, position in the button page's function list
    SlotBytes mediaIndex;       // multimedia dialog: list position
    SlotBytes mediaCode;        // multimedia dialog: consumer usage low byte
    SlotBytes windowsIndex;     // application-key dialog: list position
    SlotBytes windowsCode;      // application-key dialog: consumer usage low byte
    SlotBytes windowsClass;     // application-key dialog: consumer usage high byte
    SlotBytes fireKeyIndex;     // fire-key dialog: list position
    SlotBytes fireKeyCode;      // fire-key dialog: key or mouse action code
    SlotBytes fireKeySpeed;     // 5..255, smaller is faster
    SlotBytes fireKeyTimes;     // 0..255, 0 = until the button is released
    SlotBytes singleKeyCode;    // HID keyboard usage
    SlotBytes comboModifier;    // modifier bits
    SlotBytes comboKey1;        // HID keyboard usage
    SlotBytes comboKey2;        // HID keyboard usage
    SlotBytes macroNumber;      // zero-based macro number 0..11
    SlotBytes macroRepeatMode;  // zero-based repeat mode 0..2

    bool operator==(const KeyConfig&) const = default;
};

struct SettingsRecord {
    KeyConfig keyConfig1;                                               // 0: "Mode A", key matrix 1
    KeyConfig keyConfig2;                                               // 192: "Mode B", key matrix 3
    std::array<std::uint8_t, kMacroSlots * kMacroImageSize> macroArea;  // 384
    std::array<std::uint8_t, 5> reserved1920;                           // 1920: kept as loaded
    std::uint8_t reportRateCode;                                        // 1925: 1/2/4/8 ms interval
    std::uint8_t reserved1926;                                          // 1926: kept as loaded
    std::array<std::uint8_t, kDpiStages> dpiLevel;                      // 1927: index into the sensor's DPI table
    std::array<std::uint8_t, kDpiStages> dpiStageEnabled;               // 1931: 1 = in use
    std::array<std::uint8_t, kDpiStages * 3> dpiStageColor;             // 1935: r, g, b per stage
    std::uint8_t ledMode;                                               // 1947: 1..3, else unchanged on the mouse
    std::array<std::uint8_t, 3> ledParam;                               // 1948: per mode 1..3 (index mode-1)
    std::array<std::uint8_t, 3> ledEffect;                              // 1951: per mode 1..3 (index mode-1)
    std::uint8_t reserved1954;                                          // 1954: kept as loaded
    std::uint8_t pointerPrecision;                                      // 1955
    std::uint8_t wheelPageScroll;                                       // 1956
    std::uint8_t pointerSpeed;                                          // 1957
    std::uint8_t wheelScrollLines;                                      // 1958
    std::uint8_t doubleClickSpeed;                                      // 1959
    std::uint8_t shownKeyConfig;                                        // 1960: 0 = keyConfig1, 1 = keyConfig2
    SlotBytes dpiAction1;                                               // 1961: kind-6 parameter of keyConfig1
    SlotBytes dpiAction2;                                               // 1973: kind-6 parameter of keyConfig2

    KeyConfig& keyConfig(int which) { return which == 2 ? keyConfig2 : keyConfig1; }
    const KeyConfig& keyConfig(int which) const { return which == 2 ? keyConfig2 : keyConfig1; }
    SlotBytes& dpiAction(int which) { return which == 2 ? dpiAction2 : dpiAction1; }
    const SlotBytes& dpiAction(int which) const { return which == 2 ? dpiAction2 : dpiAction1; }

    // Raw view of the 1,985 bytes, in file order.
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(this); }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }

    std::uint8_t* macroImage(std::size_t slot) { return macroArea.data() + slot * kMacroImageSize; }
    const std::uint8_t* macroImage(std::size_t slot) const { return macroArea.data() + slot * kMacroImageSize; }

    bool operator==(const SettingsRecord&) const = default;
};

constexpr std::size_t kSettingsRecordSize = 1985;
constexpr std::size_t kConfigFileSize = kSettingsRecordSize + 1;  // firstRunFlag + record

static_assert(sizeof(KeyConfig) == 192);
static_assert(sizeof(SettingsRecord) == kSettingsRecordSize);
static_assert(alignof(SettingsRecord) == 1);
static_assert(offsetof(KeyConfig, mediaIndex) == 12);
static_assert(offsetof(KeyConfig, windowsClass) == 60);
static_assert(offsetof(KeyConfig, singleKeyCode) == 120);
static_assert(offsetof(KeyConfig, macroRepeatMode) == 180);
static_assert(offsetof(SettingsRecord, keyConfig2) == 192);
static_assert(offsetof(SettingsRecord, macroArea) == 384);
static_assert(offsetof(SettingsRecord, reserved1920) == 1920);
static_assert(offsetof(SettingsRecord, reportRateCode) == 1925);
static_assert(offsetof(SettingsRecord, reserved1926) == 1926);
static_assert(offsetof(SettingsRecord, dpiLevel) == 1927);
static_assert(offsetof(SettingsRecord, dpiStageEnabled) == 1931);
static_assert(offsetof(SettingsRecord, dpiStageColor) == 1935);
static_assert(offsetof(SettingsRecord, ledMode) == 1947);
static_assert(offsetof(SettingsRecord, ledParam) == 1948);
static_assert(offsetof(SettingsRecord, ledEffect) == 1951);
static_assert(offsetof(SettingsRecord, reserved1954) == 1954);
static_assert(offsetof(SettingsRecord, pointerPrecision) == 1955);
static_assert(offsetof(SettingsRecord, wheelPageScroll) == 1956);
static_assert(offsetof(SettingsRecord, pointerSpeed) == 1957);
static_assert(offsetof(SettingsRecord, wheelScrollLines) == 1958);
static_assert(offsetof(SettingsRecord, doubleClickSpeed) == 1959);
static_assert(offsetof(SettingsRecord, shownKeyConfig) == 1960);
static_assert(offsetof(SettingsRecord, dpiAction1) == 1961);
static_assert(offsetof(SettingsRecord, dpiAction2) == 1973);

// A record with every byte zero: the state before config.bin is loaded.
SettingsRecord zeroRecord();

// The button page's default command: default kinds in both key configurations
// (and DPI + / DPI - on slots 5 and 6). No other array is touched.
void resetButtonAssignments(SettingsRecord& record);

// The pointer page's default command.
void resetPointerSettings(SettingsRecord& record);

// The live record, the copy that Cancel returns to, and the first-run flag
// that lives beside the record in config.bin.
struct SettingsState {
    SettingsRecord record = zeroRecord();
    SettingsRecord appliedSnapshot = zeroRecord();
    std::uint8_t firstRunFlag = 0;

    void takeSnapshot() { appliedSnapshot = record; }
    void restoreSnapshot() { record = appliedSnapshot; }
};

}  // namespace qx17
