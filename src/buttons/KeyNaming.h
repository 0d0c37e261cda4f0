#pragma once
// Names of physical keys, as the key tables spell them ("A", "Enter",
// "Num 0", "Right Ctrl", "Prnt Scrn", ...). The recorder and the single-key
// and combo-key dialogs ask for the name of the key that was pressed; the key
// tables then turn that name into a HID usage.

#include <string>

namespace qx17 {

class KeyNaming {
public:
    virtual ~KeyNaming() = default;

    // The name of the key with this Linux evdev code (KEY_*), or the empty
    // text when the key has no name. Independent of the active layout: the
    // names are those of the US-English layout for the key at that position.
    virtual std::string nameOfScanCode(int evdevCode) const = 0;
};

// Toolkits on X11 and Wayland report XKB keycodes as the native scan code;
// an XKB keycode is the evdev code plus 8. Codes below 8 (0 for synthetic
// events) give 0, which names no key.
constexpr int evdevCodeOfXkbKeycode(int xkbKeycode) { return xkbKeycode >= 8 ? xkbKeycode - 8 : 0; }

}  // namespace qx17
