/*
 * Reads a decimal number the way the header describes, in one left-to-right scan: blanks, then at
 * most one sign, then digits, with the result held to the 32-bit range. colourComponent reuses
 * that scan and then holds the value to a byte.
 */
#include "common/NumberConversion.h"

#include <limits>

namespace qx17 {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::int32_t leadingNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos])) ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Accumulate in 64 bits and stop growing once past the 32-bit range, so
    // any number of digits is safe.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        // Once the magnitude passes kLimit (2147483648), further digits are only skipped, so it
        // never grows beyond 21474836489 and cannot overflow 64 bits.
        if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[pos] - '0');
    }

    if (negative) {
        // kLimit itself is still in range here: "-2147483648" reaches exactly 2147483648 and gives
        // the minimum, while "2147483648" without a sign is held to the maximum below.
        if (magnitude >= kLimit) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(-magnitude);
    }
    if (magnitude >= kLimit) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(magnitude);
}

std::uint8_t colourComponent(std::string_view text) {
    const std::int32_t value = leadingNumber(text);
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace qx17
