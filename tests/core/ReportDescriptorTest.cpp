#include "device/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qx17 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The configuration interface: no report IDs, 8-byte feature reports and
// 32-byte input and output reports.
const Bytes kConfigDescriptor = {
    0x06, 0x00, 0xFF,                                                              // Usage Page (0xFF00)
    0x0A, 0x00, 0xFF,                                                              // Usage (0xFF00)
    0xA1, 0x01,                                                                    // Collection (Application)
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01, 0xB1, 0x02,  // 8 bytes Feature
    0x95, 0x20, 0x09, 0x02, 0x81, 0x02,                                            // 32 bytes Input
    0x09, 0x03, 0x91, 0x02,                                                        // 32 bytes Output
    0xC0,
};

// Both vendor collections on one node: the command collection as report 1,
// the event collection as report 6, the way a shared hidraw node shows them.
const Bytes kSharedDescriptor = {
    0x06, 0x00, 0xFF, 0x0A, 0x00, 0xFF, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01,
    0xB1, 0x02, 0x95, 0x20, 0x09, 0x02, 0x81, 0x02, 0x09, 0x03, 0x91, 0x02, 0xC0, 0x06, 0x01, 0xFF,
    0x0A, 0x01, 0xFF, 0xA1, 0x01, 0x85, 0x06, 0x95, 0x07, 0x09, 0x01, 0x81, 0x02, 0xC0,
};

TEST(ReportDescriptor, LengthsPerTopLevelCollectionCountTheReportIdByte) {
    auto single = parseReportDescriptor(kConfigDescriptor);
    ASSERT_TRUE(single.ok()) << single.error().message;
    ASSERT_EQ(single->collections.size(), 1u);
    const TopLevelCollection& config = single->collections[0];
    EXPECT_EQ(config.usagePage, 0xFF00);
    EXPECT_EQ(config.usage, 0xFF00);
    EXPECT_EQ(config.lengths.feature, 9);
    EXPECT_EQ(config.lengths.input, 33);
    EXPECT_EQ(config.lengths.output, 33);
    EXPECT_FALSE(single->numberedReports);

    auto shared = parseReportDescriptor(kSharedDescriptor);
    ASSERT_TRUE(shared.ok()) << shared.error().message;
    ASSERT_EQ(shared->collections.size(), 2u);
    EXPECT_TRUE(shared->numberedReports);
    EXPECT_EQ(shared->collections[0].inputReportIds, (std::vector<std::uint8_t>{1}));
    const TopLevelCollection& events = shared->collections[1];
    EXPECT_EQ(events.usagePage, 0xFF01);
    EXPECT_EQ(events.usage, 0xFF01);
    EXPECT_EQ(events.lengths.input, 8);
    EXPECT_EQ(events.lengths.feature, 0);
    EXPECT_EQ(events.lengths.output, 0);
    EXPECT_EQ(events.inputReportIds, (std::vector<std::uint8_t>{6}));
}

TEST(ReportDescriptor, ReadsUsagesPushPopAndTheLongestReportOfEachKind) {
    const Bytes descriptor = {
        0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,                    // Generic Desktop / Mouse
        0x09, 0x01, 0xA1, 0x00,                                // nested Pointer collection
        0x85, 0x02, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02,        // report 2: 3 bits
        0x75, 0x05, 0x95, 0x01, 0x81, 0x03,                    // + 5 bits padding = 1 byte
        0xA4,                                                  // Push
        0x85, 0x03, 0x75, 0x10, 0x95, 0x02, 0x81, 0x02,        // report 3: 4 bytes
        0xB4,                                                  // Pop: back to report 2
        0x75, 0x08, 0x95, 0x01, 0x81, 0x02,                    // report 2: now 2 bytes
        0xC0, 0xC0, 0x0B, 0x01, 0x00, 0x0C, 0x00, 0xA1, 0x01,  // four-byte usage: page 0x000C, usage 1
        0x85, 0x04, 0x75, 0x08, 0x95, 0x02, 0x81, 0x00, 0xC0, 0xFE, 0x02, 0x10, 0xAA, 0xBB,  // a long item is skipped
    };
    auto parsed = parseReportDescriptor(descriptor);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    ASSERT_EQ(parsed->collections.size(), 2u);
    EXPECT_EQ(parsed->collections[0].usagePage, 0x01);
    EXPECT_EQ(parsed->collections[0].usage, 0x02);
    EXPECT_EQ(parsed->collections[0].lengths.input, 5);  // report 3: 4 data bytes + ID
    EXPECT_EQ(parsed->collections[0].inputReportIds, (std::vector<std::uint8_t>{2, 3}));
    EXPECT_EQ(parsed->collections[1].usagePage, 0x0C);
    EXPECT_EQ(parsed->collections[1].usage, 0x01);
    EXPECT_EQ(parsed->collections[1].lengths.input, 3);
}

TEST(ReportDescriptor, DamagedDescriptorsAreRefusedWithTheirOffset) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"truncated item", {0x06, 0x00}},
        {"truncated long item", {0xFE, 0x05, 0x00, 0x01}},
        {"end without collection", {0xC0}},
        {"collection left open", {0x09, 0x01, 0xA1, 0x01}},
        {"pop without push", {0xB4}},
        {"report ID 0", {0x85, 0x00}},
        {"overlong report", {0xA1, 0x01, 0x77, 0xFF, 0xFF, 0x00, 0x00, 0x97, 0xFF, 0xFF, 0x00, 0x00, 0x81, 0x02, 0xC0}},
    };
    for (const auto& c : cases) {
        auto parsed = parseReportDescriptor(c.bytes);
        ASSERT_FALSE(parsed.ok()) << c.what;
        EXPECT_EQ(parsed.error().code, ErrorCode::BadFormat) << c.what;
        EXPECT_NE(parsed.error().message.find("byte"), std::string::npos) << c.what;
    }
    EXPECT_FALSE(parseReportDescriptor(Bytes(kMaxReportDescriptorSize + 1, 0)).ok());
}

// Random and mutated descriptors must give a result or an error, never a
// crash, a read outside the buffer or undefined behaviour (run under the
// sanitizers), and the lengths must stay consistent.
TEST(ReportDescriptor, SurvivesRandomAndMutatedDescriptors) {
    std::mt19937 random(20261212);
    const auto check = [](const Bytes& bytes) {
        auto parsed = parseReportDescriptor(bytes);
        if (!parsed) return;
        for (const auto& c : parsed->collections) {
            EXPECT_EQ(c.lengths.input != 0, !c.inputReportIds.empty());
        }
    };
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes(random() % 64);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        check(bytes);
    }
    for (const Bytes& seed : {kConfigDescriptor, kSharedDescriptor}) {
        for (int round = 0; round < 20000; ++round) {
            Bytes bytes = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = random() % (bytes.size() + 1);
                switch (random() % 3) {
                    case 0:
                        if (at < bytes.size()) bytes[at] = static_cast<std::uint8_t>(random());
                        break;
                    case 1:
                        bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random()));
                        break;
                    default:
                        if (at < bytes.size()) bytes.erase(bytes.begin() + static_cast<long>(at));
                        break;
                }
            }
            check(bytes);
        }
    }
}

}  // namespace
}  // namespace qx17
