/*
 * Tests how Linux evdev key codes are named against the program's key table. codesByName probes
 * every code from -1 to KEY_MAX+1 and groups the codes by the name each one returns. The first
 * test checks both directions: each key-table name a keyboard can send is reachable, and each name
 * that is produced maps back to a nonzero usage, apart from listed exceptions. The other tests pin
 * special names and the offset of 8 between XKB keycodes and evdev codes.
 */
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <set>

#include "buttons/EvdevKeyNaming.h"
#include "buttons/KeyTables.h"

namespace qx17 {
namespace {

// Every evdev code a keyboard can send (KEY_MAX is the last one).
std::map<std::string, std::set<int>> codesByName() {
    std::map<std::string, std::set<int>> result;
    const EvdevKeyNaming naming;
    // The bounds -1 and KEY_MAX+1 lie just outside the range; they must give empty names, so they
    // add nothing to the map.
    for (int code = -1; code <= KEY_MAX + 1; ++code) {
        const std::string name = naming.nameOfScanCode(code);
        if (!name.empty()) {
            // A set is used because several codes can share one name, e.g. KEY_BACKSLASH and
            // KEY_102ND both give "\\".
            result[name].insert(code);
        }
    }
    return result;
}

TEST(EvdevKeyNaming, EveryKeyboardKeyOfTheKeyTableIsReachable) {
    const auto byName = codesByName();
    // Names no keyboard produces: a placeholder entry and the mouse's own buttons.
    const std::set<std::string_view> notFromKeyboards{"Eurpo(Note 2)", "L-Button", "R-Button", "M-Button"};
    for (const KeyNameEntry& entry : keyNameTable()) {
        if (notFromKeyboards.contains(entry.name)) {
            continue;
        }
        EXPECT_TRUE(byName.contains(std::string(entry.name))) << "no key is named \"" << entry.name << '"';
    }
    // And every name given maps back to a usage, except those known to have none.
    const std::set<std::string_view> withoutUsage{"Application", "F13", "F14", "F15", "F16", "F17", "F18",
                                                  "F19",         "F20", "F21", "F22", "F23", "F24"};
    for (const auto& [name, codes] : byName) {
        if (!withoutUsage.contains(name)) {
            // codes.begin() is the lowest code with that name, which the failure message reports.
            EXPECT_NE(keyUsageOfName(name), 0) << '"' << name << "\" from code " << *codes.begin();
        }
    }
}

TEST(EvdevKeyNaming, SpecialCases) {
    struct Case {
        int code;
        std::string_view name;
    };
    // Left Ctrl, Shift and Alt are named plainly and only their right-hand keys carry "Right",
    // while both Meta keys are named with their side.
    const Case cases[] = {
        {KEY_A, "A"},
        {KEY_0, "0"},
        {KEY_KP0, "Num 0"},
        {KEY_KPDOT, "Num Del"},
        {KEY_KPENTER, "Num Enter"},
        {KEY_ENTER, "Enter"},
        {KEY_SYSRQ, "Prnt Scrn"},
        {KEY_LEFTCTRL, "Ctrl"},
        {KEY_RIGHTCTRL, "Right Ctrl"},
        {KEY_LEFTSHIFT, "Shift"},
        {KEY_RIGHTALT, "Right Alt"},
        {KEY_LEFTMETA, "Left Windows"},
        {KEY_RIGHTMETA, "Right Windows"},
        {KEY_COMPOSE, "Application"},
        {KEY_NUMLOCK, "Num Lock"},
        {KEY_BACKSLASH, "\\"},
        {KEY_102ND, "\\"},
        {KEY_GRAVE, "`"},
        {KEY_PAUSE, "Pause"},
        {KEY_ESC, "Esc"},
        // No name: nothing, a reserved code, media keys, out-of-range codes.
        {KEY_RESERVED, ""},
        {KEY_MUTE, ""},
        {BTN_LEFT, ""},
        {-1, ""},
        {KEY_MAX + 1, ""},
        {1 << 30, ""},
    };
    const EvdevKeyNaming naming;
    for (const Case& c : cases) {
        EXPECT_EQ(naming.nameOfScanCode(c.code), c.name) << "code " << c.code;
    }
}

TEST(EvdevKeyNaming, XkbKeycodesAreEvdevCodesPlusEight) {
    const EvdevKeyNaming naming;
    // Subtracting 8 from 38 gives evdev code 30, which is KEY_A; from 104 it gives 96, which is
    // KEY_KPENTER.
    EXPECT_EQ(naming.nameOfScanCode(evdevCodeOfXkbKeycode(38)), "A");  // X11 keycode of A
    EXPECT_EQ(naming.nameOfScanCode(evdevCodeOfXkbKeycode(104)), "Num Enter");
    // Subtracting 8 from these keycodes would give a negative code, so the function returns 0 for
    // each of them.
    for (const int unknown : {0, 7, -5}) {
        EXPECT_EQ(evdevCodeOfXkbKeycode(unknown), 0) << unknown;
    }
}

}  // namespace
}  // namespace qx17
