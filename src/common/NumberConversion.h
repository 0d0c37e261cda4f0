#pragma once
// The one way numbers are read from record.ini and from the number boxes:
// leading blanks are skipped, an optional sign and the decimal digits after it
// are read, and reading stops at the first other character. A text without
// digits gives 0, and a value beyond the 32-bit range is held at its limit, so
// "12xy" gives 12, "abc" 0 and " -7" -7.

#include <cstdint>
#include <string_view>

namespace qx17 {

std::int32_t leadingNumber(std::string_view text);

// One component of the text colour kept in str.ini ("RColor", "GColor",
// "BColor"): read as above and held to 0..255, so "+200" is 200 wherever it
// is read and a missing key is 0.
std::uint8_t colourComponent(std::string_view text);

}  // namespace qx17
