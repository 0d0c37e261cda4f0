#pragma once
// A skin is chosen by the name of its folder inside a skins folder. The name
// stored in str.ini is only ever used as such a name: a path of any kind
// (absolute, with a separator, "." or "..") is not a skin name.

#include <string_view>

namespace qx17 {

// The skin the program comes with; used when no skin or an unusable one is chosen.
inline constexpr std::string_view kDefaultSkinName = "Default";

// True for a plain folder name: not empty, not "." or "..", no "/" or "\",
// no control characters, at most 255 bytes.
bool isPlainSkinName(std::string_view name);

}  // namespace qx17
