#include "buttons/KeyTables.h"

#include <algorithm>
#include <array>

namespace qx17 {
namespace {

using namespace std::string_view_literals;

// Key names as the US-English layout's key-name function writes them, in HID
// keyboard/keypad usage order. The Windows keys' and the keypad's texts are
// the system's own; "Eurpo(Note 2)" stands for the non-US hash key that no
// layout names this way and is kept so its usage stays reachable by name.
// clang-format off
constexpr std::array<KeyNameEntry, 107> kKeyNames{{
    // letters, 0x04..0x1D
    {"A"sv, 0x04}, {"B"sv, 0x05}, {"C"sv, 0x06}, {"D"sv, 0x07}, {"E"sv, 0x08}, {"F"sv, 0x09},
    {"G"sv, 0x0A}, {"H"sv, 0x0B}, {"I"sv, 0x0C}, {"J"sv, 0x0D}, {"K"sv, 0x0E}, {"L"sv, 0x0F},
    {"M"sv, 0x10}, {"N"sv, 0x11}, {"O"sv, 0x12}, {"P"sv, 0x13}, {"Q"sv, 0x14}, {"R"sv, 0x15},
    {"S"sv, 0x16}, {"T"sv, 0x17}, {"U"sv, 0x18}, {"V"sv, 0x19}, {"W"sv, 0x1A}, {"X"sv, 0x1B},
    {"Y"sv, 0x1C}, {"Z"sv, 0x1D},
    // digits, 0x1E..0x27
    {"1"sv, 0x1E}, {"2"sv, 0x1F}, {"3"sv, 0x20}, {"4"sv, 0x21}, {"5"sv, 0x22},
    {"6"sv, 0x23}, {"7"sv, 0x24}, {"8"sv, 0x25}, {"9"sv, 0x26}, {"0"sv, 0x27},
    // main block, 0x28..0x39
    {"Enter"sv, 0x28}, {"Esc"sv, 0x29}, {"Backspace"sv, 0x2A}, {"Tab"sv, 0x2B},
    {"Space"sv, 0x2C}, {"-"sv, 0x2D}, {"="sv, 0x2E}, {"["sv, 0x2F}, {"]"sv, 0x30},
    {"\\"sv, 0x31}, {"Eurpo(Note 2)"sv, 0x32}, {";"sv, 0x33}, {"'"sv, 0x34}, {"`"sv, 0x35},
    {","sv, 0x36}, {"."sv, 0x37}, {"/"sv, 0x38}, {"Caps Lock"sv, 0x39},
    // function keys, 0x3A..0x45
    {"F1"sv, 0x3A}, {"F2"sv, 0x3B}, {"F3"sv, 0x3C}, {"F4"sv, 0x3D}, {"F5"sv, 0x3E},
    {"F6"sv, 0x3F}, {"F7"sv, 0x40}, {"F8"sv, 0x41}, {"F9"sv, 0x42}, {"F10"sv, 0x43},
    {"F11"sv, 0x44}, {"F12"sv, 0x45},
    // navigation, 0x46..0x52
    {"Prnt Scrn"sv, 0x46}, {"Scroll Lock"sv, 0x47}, {"Pause"sv, 0x48}, {"Insert"sv, 0x49},
    {"Home"sv, 0x4A}, {"Page Up"sv, 0x4B}, {"Delete"sv, 0x4C}, {"End"sv, 0x4D},
    {"Page Down"sv, 0x4E}, {"Right"sv, 0x4F}, {"Left"sv, 0x50}, {"Down"sv, 0x51}, {"Up"sv, 0x52},
    // keypad, 0x53..0x63
    {"Num Lock"sv, 0x53}, {"Num /"sv, 0x54}, {"Num *"sv, 0x55}, {"Num -"sv, 0x56},
    {"Num +"sv, 0x57}, {"Num Enter"sv, 0x58}, {"Num 1"sv, 0x59}, {"Num 2"sv, 0x5A},
    {"Num 3"sv, 0x5B}, {"Num 4"sv, 0x5C}, {"Num 5"sv, 0x5D}, {"Num 6"sv, 0x5E},
    {"Num 7"sv, 0x5F}, {"Num 8"sv, 0x60}, {"Num 9"sv, 0x61}, {"Num 0"sv, 0x62},
    {"Num Del"sv, 0x63},
    // modifiers, 0xE0..0xE7
    {"Ctrl"sv, 0xE0}, {"Shift"sv, 0xE1}, {"Alt"sv, 0xE2}, {"Left Windows"sv, 0xE3},
    {"Right Ctrl"sv, 0xE4}, {"Right Shift"sv, 0xE5}, {"Right Alt"sv, 0xE6},
    {"Right Windows"sv, 0xE7},
    // mouse buttons (the mouse's own action codes)
    {"L-Button"sv, 0xF0}, {"R-Button"sv, 0xF1}, {"M-Button"sv, 0xF2},
}};
// clang-format on

// Modifier names in the combo-key dialog's order; position n is bit n.
constexpr std::array<std::string_view, 8> kModifierNames{
    "Left Ctrl"sv,  "Left Shift"sv,  "Left Alt"sv,  "Left Win"sv,
    "Right Ctrl"sv, "Right Shift"sv, "Right Alt"sv, "Right Win"sv,
};

// The fire-key dialog's list; the same texts in every interface language.
// There is deliberately no Windows key in it.
// clang-format off
constexpr std::array<KeyNameEntry, 61> kFireKeys{{
    {"A"sv, 0x04}, {"B"sv, 0x05}, {"C"sv, 0x06}, {"D"sv, 0x07}, {"E"sv, 0x08}, {"F"sv, 0x09},
    {"G"sv, 0x0A}, {"H"sv, 0x0B}, {"I"sv, 0x0C}, {"J"sv, 0x0D}, {"K"sv, 0x0E}, {"L"sv, 0x0F},
    {"M"sv, 0x10}, {"N"sv, 0x11}, {"O"sv, 0x12}, {"P"sv, 0x13}, {"Q"sv, 0x14}, {"R"sv, 0x15},
    {"S"sv, 0x16}, {"T"sv, 0x17}, {"U"sv, 0x18}, {"V"sv, 0x19}, {"W"sv, 0x1A}, {"X"sv, 0x1B},
    {"Y"sv, 0x1C}, {"Z"sv, 0x1D},
    {"1"sv, 0x1E}, {"2"sv, 0x1F}, {"3"sv, 0x20}, {"4"sv, 0x21}, {"5"sv, 0x22},
    {"6"sv, 0x23}, {"7"sv, 0x24}, {"8"sv, 0x25}, {"9"sv, 0x26}, {"0"sv, 0x27},
    {"L-CTRL"sv, 0xE0}, {"L-SHIFT"sv, 0xE1}, {"L-ALT"sv, 0xE2},
    {"R-CTRL"sv, 0xE4}, {"R-SHIFT"sv, 0xE5}, {"R-ALT"sv, 0xE6},
    {"F1"sv, 0x3A}, {"F2"sv, 0x3B}, {"F3"sv, 0x3C}, {"F4"sv, 0x3D}, {"F5"sv, 0x3E},
    {"F6"sv, 0x3F}, {"F7"sv, 0x40}, {"F8"sv, 0x41}, {"F9"sv, 0x42}, {"F10"sv, 0x43},
    {"F11"sv, 0x44}, {"F12"sv, 0x45},
    {"L-Button"sv, 0xF0}, {"R-Button"sv, 0xF1}, {"M-Button"sv, 0xF2}, {"B4-Button"sv, 0xF3},
    {"B5-Button"sv, 0xF4}, {"L-Tilt Wheel"sv, 0xF5}, {"R-Tilt Wheel"sv, 0xF6},
}};
// clang-format on

}  // namespace

std::span<const KeyNameEntry> keyNameTable() { return kKeyNames; }
std::span<const std::string_view> modifierNames() { return kModifierNames; }
std::span<const KeyNameEntry> fireKeyList() { return kFireKeys; }

std::uint8_t keyUsageOfName(std::string_view name) {
    // Whole-text, case-sensitive match; the empty text matches nothing.
    const auto it = std::ranges::find(kKeyNames, name, &KeyNameEntry::name);
    return it == kKeyNames.end() ? 0 : it->usage;
}

std::uint8_t modifierBitOfName(std::string_view name) {
    const auto it = std::ranges::find(kModifierNames, name);
    if (it == kModifierNames.end()) {
        return 0;
    }
    return static_cast<std::uint8_t>(1u << (it - kModifierNames.begin()));
}

std::uint8_t fireKeyCodeAt(int position) {
    if (position < 0 || position >= static_cast<int>(kFireKeys.size())) {
        return 0;
    }
    return kFireKeys[static_cast<std::size_t>(position)].usage;
}

std::string_view keyNameOfUsage(std::uint8_t usage) {
    // Usage 0 means "no key": never name it, even though no entry carries 0.
    if (usage == 0) {
        return {};
    }
    const auto it = std::ranges::find(kKeyNames, usage, &KeyNameEntry::usage);
    return it == kKeyNames.end() ? std::string_view{} : it->name;
}

}  // namespace qx17
