/*
 * Pins leadingNumber to wide-string integer conversion. Leading blanks are skipped, a sign counts
 * only directly before digits, and reading stops at the first other character. The result is 0
 * when there are no digits and is held to the 32-bit range.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "common/NumberConversion.h"

namespace qx17 {
namespace {

TEST(NumberConversion, ReadsLeadingDigitsLikeAWideStringToIntegerConversion) {
    const struct {
        std::string_view text;
        std::int32_t expected;
    } cases[] = {
        {"50", 50},
        {"12xy", 12},
        {"abc", 0},
        {"", 0},
        {"0050", 50},
        {"  \t42 ms", 42},
        {"-7", -7},
        {"+8", 8},
        {"- 7", 0},
        {"70000", 70000},
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    // Quoting makes blanks visible in a failing case.
    for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qx17
