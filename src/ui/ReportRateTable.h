#pragma once
// The report-rate control: four positions from 125 Hz to 1000 Hz and the code
// each one stores in `reportRateCode` (the polling interval in milliseconds).

#include <array>
#include <cstdint>
#include <string_view>

namespace qx17 {

constexpr int kReportRatePositions = 4;

// Index 0..3 = positions 1..4, left to right.
constexpr std::array<std::uint8_t, kReportRatePositions> kReportRateCodes = {8, 4, 2, 1};
constexpr std::array<std::string_view, kReportRatePositions> kReportRateLabels = {"125", "250", "500", "1000"};

// The index of the position that shows `code` lit. A code other than 8, 4 or 2
// lights the last position (1000 Hz), as the page always did.
int reportRateIndexOfCode(std::uint8_t code);

// The report rate in Hz of a stored code; 0 for a code that is none of 1, 2, 4, 8.
int reportRateHz(std::uint8_t code);

}  // namespace qx17
