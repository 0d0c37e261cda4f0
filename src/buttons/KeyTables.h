#pragma once
// The fixed key tables: key names to HID keyboard usages, modifier names to
// modifier bits, and the fire-key list. Lookups are exact and case-sensitive;
// an unknown text gives 0 ("no key").

#include <cstdint>
#include <span>
#include <string_view>

namespace qx17 {

struct KeyNameEntry {
    std::string_view name;
    std::uint8_t usage;
};

std::span<const KeyNameEntry> keyNameTable();       // 107 entries, usage order
std::span<const std::string_view> modifierNames();  // 8 entries, combo dialog order
std::span<const KeyNameEntry> fireKeyList();        // 61 entries, fire-key dialog order

std::uint8_t keyUsageOfName(std::string_view name);
std::uint8_t modifierBitOfName(std::string_view name);
std::uint8_t fireKeyCodeAt(int position);  // 0 outside 0..60

// The key name of a usage (first entry), empty when none; used to show stored keys.
std::string_view keyNameOfUsage(std::uint8_t usage);

}  // namespace qx17
