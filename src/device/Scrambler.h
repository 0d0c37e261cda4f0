#pragma once
// The fixed transformation that command frames go through in scrambled mode.
// The mouse's firmware shares the key characters and the table with us; a
// mouse that only understands plain frames is not one we support.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qx17 {

// Byte 0 and byte 7 are zero; bytes 1..6 are six digits or capital letters.
using ScrambleKey = std::array<std::uint8_t, 8>;
using ScrambleTable = std::array<std::uint8_t, 8>;

// The values the firmware and this program share. The simulated mouse uses
// the same ones.
inline constexpr std::string_view kScrambleKeyCharacters = "7RQ4XK";
inline constexpr ScrambleTable kScrambleTable{0x3C, 0x91, 0x5E, 0xA7, 0x12, 0xD8, 0x6B, 0xF4};

// Builds a key from six characters: zero first and last byte, the characters
// in between. Missing characters give zero bytes, extra ones are ignored.
ScrambleKey makeScrambleKey(std::string_view characters);
inline ScrambleKey defaultScrambleKey() { return makeScrambleKey(kScrambleKeyCharacters); }

// In place, on the eight bytes of a frame whose checksum is already set.
void scramble(std::span<std::uint8_t, 8> frame, const ScrambleKey& key, const ScrambleTable& table);
// The exact inverse of scramble.
void unscramble(std::span<std::uint8_t, 8> frame, const ScrambleKey& key, const ScrambleTable& table);

}  // namespace qx17
