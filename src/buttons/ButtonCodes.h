#pragma once
// Button function codes: the 4-byte code that tells the mouse what one button
// does, built from a button slot of the settings record, and the four 64-byte
// key matrices that the settings download sends.

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/SettingsRecord.h"

namespace qx17 {

struct UiTexts;

// The function kinds; the value is the entry's position in the button page's
// function list and is what `KeyConfig::functionKind` stores.
enum class FunctionKind : std::uint8_t {
    LeftClick = 0,
    RightClick = 1,
    MidClick = 2,
    Forward = 3,
    Backward = 4,
    TripleClick = 5,
    DpiSwitch = 6,
    RgbOnOff = 7,
    Windows = 8,
    Multimedia = 9,
    FireKey = 10,
    SingleKey = 11,
    ComboKey = 12,
    MacroKey = 13,
    Shift = 14,
    KeyOff = 15,
};
constexpr int kFunctionKindCount = 16;

// b0 of a button function code.
namespace CodeType {
constexpr std::uint8_t Keyboard = 0x00;
constexpr std::uint8_t MouseButton = 0x01;
constexpr std::uint8_t Consumer = 0x03;
constexpr std::uint8_t Dpi = 0x07;
constexpr std::uint8_t DeviceFunction = 0x08;
constexpr std::uint8_t Macro = 0x09;
constexpr std::uint8_t Fire = 0x0A;
}  // namespace CodeType

// The mouse's own action codes (b2 of a mouse-button code, b1 of a fire code).
namespace MouseAction {
constexpr std::uint8_t Left = 0xF0;
constexpr std::uint8_t Right = 0xF1;
constexpr std::uint8_t Middle = 0xF2;
constexpr std::uint8_t Back = 0xF3;     // "B4-Button"
constexpr std::uint8_t Forward = 0xF4;  // "B5-Button"
constexpr std::uint8_t TiltLeft = 0xF5;
constexpr std::uint8_t TiltRight = 0xF6;
constexpr std::uint8_t FixedEntry14 = 0xF7;  // only in matrix entry 14
constexpr std::uint8_t FixedEntry15 = 0xF8;  // only in matrix entry 15
}  // namespace MouseAction

// The DPI actions of the "DPI Switch" sub-list; the value is stored in
// `dpiAction` and sent as b2 of a DPI code.
enum class DpiAction : std::uint8_t { Up = 1, Down = 2, Loop = 3, ShiftDpi = 4 };

// Sub-list texts in sub-list order (position q is action q + 1); the same in
// every interface language.
constexpr std::array<std::string_view, 4> kDpiActionTexts{"DPI +", "DPI -", "DPI Loop", "Shift DPI"};

// Macro repeat modes as stored in `macroRepeatMode` and sent as b1 of a macro code.
enum class MacroRepeatMode : std::uint8_t {
    CountOrAnyKey = 0,  // repeat a given number of times, or until any key is pressed
    UntilAnyKey = 1,    // repeat until any key is pressed
    UntilReleased = 2,  // repeat while the button is held
};
constexpr int kMacroRepeatModeCount = 3;

using ButtonCode = std::array<std::uint8_t, 4>;  // b0 first, as sent
using KeyMatrix = std::array<std::uint8_t, 64>;  // 16 codes, entry 0 first

constexpr int kKeyMatrixCount = 4;
constexpr int kKeyMatrixEntries = 16;

// The code of one button slot: keyConfig is 1 or 2 (any other value reads
// keyConfig1, as the record's accessors do), slot 0..11. A kind outside 0..15
// or a slot outside 0..11 gives the all-zero code.
ButtonCode encodeSlot(const SettingsRecord& record, int keyConfig, int slot);

// The four key matrices, index 0 = matrix 1. Matrix 1 carries slots 0..7 of
// keyConfig1, matrix 3 those of keyConfig2, both with the fixed entries 14 and
// 15; matrices 2 and 4 are all zero.
std::array<KeyMatrix, kKeyMatrixCount> buildKeyMatrices(const SettingsRecord& record);

// Function list texts in the interface language, by kind.
std::array<std::string_view, kFunctionKindCount> functionListTexts(const UiTexts& texts);
std::string_view functionListText(const UiTexts& texts, FunctionKind kind);

// Consumer-page usages of the multimedia and Windows-function dialogs' list
// positions. Positions outside a list give 0.
constexpr int kMultimediaEntries = 7;
constexpr int kWindowsFunctionEntries = 11;
std::uint16_t multimediaUsageAt(int position);
std::uint16_t windowsFunctionUsageAt(int position);
// The bytes the record stores for a Windows function: the usage's low byte,
// and the high byte, which follows from the position alone (1 for the
// application launches 0..3, 2 for the browser controls 4..10, 0 otherwise).
std::uint8_t windowsFunctionCodeAt(int position);
std::uint8_t windowsFunctionClassAt(int position);

}  // namespace qx17
