/*
 * Maps stored report-rate codes to control positions and to frequencies.
 */
#include "ui/ReportRateTable.h"

namespace qx17 {

int reportRateIndexOfCode(std::uint8_t code) {
    // Only the first three codes are compared; any other code, 1 included, falls through to
    // position 3.
    for (int i = 0; i < kReportRatePositions - 1; ++i) {
        if (kReportRateCodes[static_cast<std::size_t>(i)] == code) return i;
    }
    return kReportRatePositions - 1;
}

int reportRateHz(std::uint8_t code) {
    switch (code) {
        case 1: return 1000;
        case 2: return 500;
        case 4: return 250;
        case 8: return 125;
        default: return 0;
    }
}

}  // namespace qx17
