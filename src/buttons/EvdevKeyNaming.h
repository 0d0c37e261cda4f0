#pragma once
// Key names from a fixed table of evdev codes. Works the same under every
// keyboard layout, since it looks only at the key's position.

#include <string_view>

#include "buttons/KeyNaming.h"

namespace qx17 {

// The table lookup itself: the name of an evdev code, empty when it has none.
std::string_view keyNameOfEvdevCode(int evdevCode);

class EvdevKeyNaming final : public KeyNaming {
public:
    std::string nameOfScanCode(int evdevCode) const override;
};

}  // namespace qx17
