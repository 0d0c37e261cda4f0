/*
 * Scrambles an eight-byte frame in four steps: a fixed byte reordering, XOR of bytes 1..6 with the
 * key, a 3-bit left rotation of the frame read as a big-endian 64-bit value, and byte-wise
 * addition of the nibble-swapped table. unscramble runs the inverse steps in reverse order. The
 * reorder is its own inverse, XOR undoes itself, and subtraction mod 256 undoes the addition.
 */
#include "device/Scrambler.h"

namespace qx17 {

namespace {

// The byte reordering x5 x4 x7 x6 x1 x0 x3 x2; applying it twice gives the
// original order back.
void reorder(std::span<std::uint8_t, 8> b) {
    const std::array<std::uint8_t, 8> x{b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
    constexpr std::array<int, 8> from{5, 4, 7, 6, 1, 0, 3, 2};
    // Output byte i takes input byte from[i], so b[0] gets the old b[5].
    for (std::size_t i = 0; i < 8; ++i) b[i] = x[static_cast<std::size_t>(from[i])];
}

void xorKey(std::span<std::uint8_t, 8> b, const ScrambleKey& key) {
    // Bytes 0 and 7 are left untouched.
    for (std::size_t i = 1; i <= 6; ++i) b[i] ^= key[i];
}

// Byte 0 is the most significant byte of the 64-bit value.
std::uint64_t load(std::span<const std::uint8_t, 8> b) {
    std::uint64_t v = 0;
    for (std::uint8_t byte : b) v = (v << 8) | byte;
    return v;
}
void store(std::span<std::uint8_t, 8> b, std::uint64_t v) {
    // Writes from the last byte backward, so store undoes load exactly.
    for (std::size_t i = 8; i-- > 0;) {
        b[i] = static_cast<std::uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

// For example 0xAB becomes 0xBA.
std::uint8_t swapNibbles(std::uint8_t v) { return static_cast<std::uint8_t>((v << 4) | (v >> 4)); }

}  // namespace

ScrambleKey makeScrambleKey(std::string_view characters) {
    ScrambleKey key{};
    // Key bytes 0 and 7 stay zero from the value-initialised array.
    for (std::size_t i = 0; i < 6 && i < characters.size(); ++i) key[i + 1] = static_cast<std::uint8_t>(characters[i]);
    return key;
}

void scramble(std::span<std::uint8_t, 8> frame, const ScrambleKey& key, const ScrambleTable& table) {
    reorder(frame);
    xorKey(frame, key);
    const std::uint64_t v = load(frame);
    // The top three bits wrap around to the bottom.
    store(frame, (v << 3) | (v >> 61));
    // The byte cast makes the addition wrap modulo 256.
    for (std::size_t i = 0; i < 8; ++i) frame[i] = static_cast<std::uint8_t>(frame[i] + swapNibbles(table[i]));
}

void unscramble(std::span<std::uint8_t, 8> frame, const ScrambleKey& key, const ScrambleTable& table) {
    // The table is undone first because scramble applied it last.
    for (std::size_t i = 0; i < 8; ++i) frame[i] = static_cast<std::uint8_t>(frame[i] - swapNibbles(table[i]));
    const std::uint64_t v = load(frame);
    store(frame, (v >> 3) | (v << 61));
    xorKey(frame, key);
    reorder(frame);
}

}  // namespace qx17
