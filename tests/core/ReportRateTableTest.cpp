/*
 * Checks how report-rate codes map to the four selector positions and to rates in hertz. Codes 8,
 * 4, 2 and 1 give positions 0 to 3 and 125 to 1000 Hz, while every other code falls on position 3
 * with a rate of 0.
 */
#include "ui/ReportRateTable.h"

#include <gtest/gtest.h>

#include <string>

namespace qx17 {
namespace {

TEST(ReportRateTable, CodesPositionsAndRates) {
    const struct {
        std::uint8_t code;
        int index, hz;
    } cases[] = {
        {8, 0, 125},
        {4, 1, 250},
        {2, 2, 500},
        {1, 3, 1000},
        // Unknown codes light the 1000 Hz position but are no rate.
        {0, 3, 0},
        {3, 3, 0},
        {16, 3, 0},
        {255, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportRateIndexOfCode(c.code), c.index) << int(c.code);
        EXPECT_EQ(reportRateHz(c.code), c.hz) << int(c.code);
    }
    // Each position's label must read as the decimal rate of its code; for example, code 4 at
    // position 1 must be labelled "250".
    for (std::size_t i = 0; i < kReportRatePositions; ++i)
        EXPECT_EQ(std::to_string(reportRateHz(kReportRateCodes[i])), kReportRateLabels[i]);
}

}  // namespace
}  // namespace qx17
