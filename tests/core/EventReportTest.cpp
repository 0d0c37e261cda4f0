#include "device/EventReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace qx17 {
namespace {

TEST(EventReport, KnownCodesOfReportSixBecomeNotices) {
    const struct {
        std::vector<std::uint8_t> report;
        std::optional<DeviceNotice> expected;
    } cases[] = {
        {{6, 5, 0, 8, 0, 0, 0, 0}, DeviceNotice{5, 8}},
        {{6, 7, 0xEE, 3, 0, 0, 0, 0}, DeviceNotice{7, 3}},  // byte 2 is not the value
        {{6, 8, 0, 3, 0, 0, 0, 0}, DeviceNotice{8, 3}},     // passed on; the notice table drops it
        {{6, 9, 0, 12}, DeviceNotice{9, 12}},               // exactly long enough
        {{6, 6, 0, 1, 0, 0, 0, 0}, std::nullopt},           // unknown code
        {{6, 14, 0, 1, 0, 0, 0, 0}, std::nullopt},          // presence codes never come from the mouse
        {{5, 7, 0, 1, 0, 0, 0, 0}, std::nullopt},           // another report ID
        {{0, 7, 0, 1, 0, 0, 0, 0}, std::nullopt},
        {{6, 7, 0}, std::nullopt},  // too short to hold a value
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseEventReport(c.report), c.expected) << int(c.report.size());
}

}  // namespace
}  // namespace qx17
