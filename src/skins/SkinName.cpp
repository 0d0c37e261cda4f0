#include "skins/SkinName.h"

namespace qx17 {

bool isPlainSkinName(std::string_view name) {
    // 255 bytes is the longest name a Linux file system keeps.
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is the separator of the platform str.ini comes from.
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return name.front() != ' ' && name.back() != ' ';
}

}  // namespace qx17
