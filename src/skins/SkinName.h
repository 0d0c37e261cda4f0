#pragma once
// A skin is chosen by the name of its folder inside a skins folder. The name
// stored in str.ini is only ever used as such a name: a path of any kind
// (absolute, with a separator, "." or "..") is not a skin name.

#include <string_view>

namespace qx17 {

// The skin the program comes with; used when no skin or an unusable one is chosen.
inline constexpr std::string_view kDefaultSkinName = "Default";

// True for a plain folder name: not empty, not "." or "..", no "/" or "\",
// no control characters, at most 255 bytes, and no blank at either end (a
// str.ini value would not keep it). Anything else, such as a stored "Path" of
// "../../etc", names no skin.
bool isPlainSkinName(std::string_view name);

}  // namespace qx17
