#include "buttons/EvdevKeyNaming.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>

namespace qx17 {
namespace {

struct EvdevName {
    int code;
    std::string_view name;
};

// Every key of a standard 105-key keyboard, named as the US-English layout
// names the key at that position. Left-hand modifiers carry no "Left" except
// the Windows key, and the keypad keys keep their "Num" names whatever the
// Num Lock state, as the key tables expect.
// clang-format off
constexpr std::array kEvdevNames{
    // Letters
    EvdevName{KEY_A, "A"}, EvdevName{KEY_B, "B"}, EvdevName{KEY_C, "C"}, EvdevName{KEY_D, "D"},
    EvdevName{KEY_E, "E"}, EvdevName{KEY_F, "F"}, EvdevName{KEY_G, "G"}, EvdevName{KEY_H, "H"},
    EvdevName{KEY_I, "I"}, EvdevName{KEY_J, "J"}, EvdevName{KEY_K, "K"}, EvdevName{KEY_L, "L"},
    EvdevName{KEY_M, "M"}, EvdevName{KEY_N, "N"}, EvdevName{KEY_O, "O"}, EvdevName{KEY_P, "P"},
    EvdevName{KEY_Q, "Q"}, EvdevName{KEY_R, "R"}, EvdevName{KEY_S, "S"}, EvdevName{KEY_T, "T"},
    EvdevName{KEY_U, "U"}, EvdevName{KEY_V, "V"}, EvdevName{KEY_W, "W"}, EvdevName{KEY_X, "X"},
    EvdevName{KEY_Y, "Y"}, EvdevName{KEY_Z, "Z"},
    // Digit row
    EvdevName{KEY_1, "1"}, EvdevName{KEY_2, "2"}, EvdevName{KEY_3, "3"}, EvdevName{KEY_4, "4"},
    EvdevName{KEY_5, "5"}, EvdevName{KEY_6, "6"}, EvdevName{KEY_7, "7"}, EvdevName{KEY_8, "8"},
    EvdevName{KEY_9, "9"}, EvdevName{KEY_0, "0"},
    // Main block
    EvdevName{KEY_ENTER, "Enter"}, EvdevName{KEY_ESC, "Esc"}, EvdevName{KEY_BACKSPACE, "Backspace"},
    EvdevName{KEY_TAB, "Tab"}, EvdevName{KEY_SPACE, "Space"}, EvdevName{KEY_MINUS, "-"},
    EvdevName{KEY_EQUAL, "="}, EvdevName{KEY_LEFTBRACE, "["}, EvdevName{KEY_RIGHTBRACE, "]"},
    EvdevName{KEY_BACKSLASH, "\\"}, EvdevName{KEY_SEMICOLON, ";"}, EvdevName{KEY_APOSTROPHE, "'"},
    EvdevName{KEY_GRAVE, "`"}, EvdevName{KEY_COMMA, ","}, EvdevName{KEY_DOT, "."},
    EvdevName{KEY_SLASH, "/"}, EvdevName{KEY_CAPSLOCK, "Caps Lock"},
    // The extra key beside left Shift on 105-key boards; US layouts name it
    // like the backslash key.
    EvdevName{KEY_102ND, "\\"},
    // Function keys
    EvdevName{KEY_F1, "F1"}, EvdevName{KEY_F2, "F2"}, EvdevName{KEY_F3, "F3"}, EvdevName{KEY_F4, "F4"},
    EvdevName{KEY_F5, "F5"}, EvdevName{KEY_F6, "F6"}, EvdevName{KEY_F7, "F7"}, EvdevName{KEY_F8, "F8"},
    EvdevName{KEY_F9, "F9"}, EvdevName{KEY_F10, "F10"}, EvdevName{KEY_F11, "F11"},
    EvdevName{KEY_F12, "F12"},
    // Navigation
    EvdevName{KEY_SYSRQ, "Prnt Scrn"}, EvdevName{KEY_SCROLLLOCK, "Scroll Lock"},
    EvdevName{KEY_PAUSE, "Pause"}, EvdevName{KEY_INSERT, "Insert"}, EvdevName{KEY_HOME, "Home"},
    EvdevName{KEY_PAGEUP, "Page Up"}, EvdevName{KEY_DELETE, "Delete"}, EvdevName{KEY_END, "End"},
    EvdevName{KEY_PAGEDOWN, "Page Down"}, EvdevName{KEY_RIGHT, "Right"}, EvdevName{KEY_LEFT, "Left"},
    EvdevName{KEY_DOWN, "Down"}, EvdevName{KEY_UP, "Up"},
    // Keypad
    EvdevName{KEY_NUMLOCK, "Num Lock"}, EvdevName{KEY_KPSLASH, "Num /"},
    EvdevName{KEY_KPASTERISK, "Num *"}, EvdevName{KEY_KPMINUS, "Num -"},
    EvdevName{KEY_KPPLUS, "Num +"}, EvdevName{KEY_KPENTER, "Num Enter"},
    EvdevName{KEY_KP1, "Num 1"}, EvdevName{KEY_KP2, "Num 2"}, EvdevName{KEY_KP3, "Num 3"},
    EvdevName{KEY_KP4, "Num 4"}, EvdevName{KEY_KP5, "Num 5"}, EvdevName{KEY_KP6, "Num 6"},
    EvdevName{KEY_KP7, "Num 7"}, EvdevName{KEY_KP8, "Num 8"}, EvdevName{KEY_KP9, "Num 9"},
    EvdevName{KEY_KP0, "Num 0"}, EvdevName{KEY_KPDOT, "Num Del"},
    // Modifiers
    EvdevName{KEY_LEFTCTRL, "Ctrl"}, EvdevName{KEY_LEFTSHIFT, "Shift"}, EvdevName{KEY_LEFTALT, "Alt"},
    EvdevName{KEY_LEFTMETA, "Left Windows"}, EvdevName{KEY_RIGHTCTRL, "Right Ctrl"},
    EvdevName{KEY_RIGHTSHIFT, "Right Shift"}, EvdevName{KEY_RIGHTALT, "Right Alt"},
    EvdevName{KEY_RIGHTMETA, "Right Windows"},
    // The menu key; it has no usage in the key tables, so it maps to "no key".
    EvdevName{KEY_COMPOSE, "Application"},
    // Keys beyond the 105 that some keyboards have and that have a plain name.
    EvdevName{KEY_F13, "F13"}, EvdevName{KEY_F14, "F14"}, EvdevName{KEY_F15, "F15"},
    EvdevName{KEY_F16, "F16"}, EvdevName{KEY_F17, "F17"}, EvdevName{KEY_F18, "F18"},
    EvdevName{KEY_F19, "F19"}, EvdevName{KEY_F20, "F20"}, EvdevName{KEY_F21, "F21"},
    EvdevName{KEY_F22, "F22"}, EvdevName{KEY_F23, "F23"}, EvdevName{KEY_F24, "F24"},
};
// clang-format on

}  // namespace

std::string_view keyNameOfEvdevCode(int evdevCode) {
    const auto it = std::ranges::find(kEvdevNames, evdevCode, &EvdevName::code);
    return it == kEvdevNames.end() ? std::string_view{} : it->name;
}

std::string EvdevKeyNaming::nameOfScanCode(int evdevCode) const { return std::string(keyNameOfEvdevCode(evdevCode)); }

}  // namespace qx17
