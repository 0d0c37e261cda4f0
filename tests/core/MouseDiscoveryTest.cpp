/*
 * Tests discoverMouse against a FakeHidEnumerator whose listed collections, per-path open errors
 * and enumeration error are set for each case. Each test checks the DiscoveryResult fields and the
 * paths the fake records as opened, in order. Together the tests show that listing order decides
 * which collections get opened, that collections with the wrong product, usage or report lengths
 * are passed over without being opened, and that an open or enumeration failure ends discovery
 * with its error carried in failure.
 */
#include "device/MouseDiscovery.h"

#include "support/FakeHidEnumerator.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using test::configCollection;
using test::eventCollection;
using test::FakeHidEnumerator;

// Builds a configuration collection that differs only in productId, so discovery must treat it as
// belonging to another product.
HidCollectionInfo otherProduct(std::string path) {
    HidCollectionInfo info = configCollection(std::move(path));
    info.productId = 0xA0A0;
    return info;
}

// Each case gives the listed collections, whether the mouse counts as found, whether an event
// channel exists, and the exact open order the fake should record.
TEST(MouseDiscovery, OrderOfTheCollectionsDecidesWhatIsOpened) {
    const struct {
        const char* name;
        std::vector<HidCollectionInfo> listed;
        bool found;
        bool events;
        std::vector<std::string> opened;
    } cases[] = {
        {"events listed first", {eventCollection("/e"), configCollection("/c")}, true, true, {"/e", "/c"}},
        // Discovery stops at the configuration collection.
        {"configuration listed first", {configCollection("/c"), eventCollection("/e")}, true, false, {"/c"}},
        {"another product is skipped",
         {otherProduct("/x"), eventCollection("/e"), configCollection("/c")},
         true,
         true,
         {"/e", "/c"}},
        {"only another product", {otherProduct("/x")}, false, false, {}},
        {"only the event collection", {eventCollection("/e")}, false, true, {"/e"}},
        {"nothing", {}, false, false, {}},
    };
    for (const auto& c : cases) {
        FakeHidEnumerator enumerator;
        enumerator.collections = c.listed;
        DiscoveryResult result = discoverMouse(enumerator);
        EXPECT_EQ(result.found, c.found) << c.name;
        // In every case the test ties found to a non-null configChannel, so a result is never
        // found without its configuration channel.
        EXPECT_EQ(result.configChannel != nullptr, c.found) << c.name;
        EXPECT_EQ(result.eventChannel != nullptr, c.events) << c.name;
        EXPECT_EQ(enumerator.opened, c.opened) << c.name;
        // Absence and partial finds are not errors; failure stays empty for all of these cases.
        EXPECT_FALSE(result.failure.has_value()) << c.name;
    }
}

// A zero feature length, a zero input length and usage 0x0001 each disqualify a collection, so
// with only these three listed nothing is opened at all.
TEST(MouseDiscovery, CollectionsWithoutTheirReportsAreNotOurs) {
    HidCollectionInfo config = configCollection("/c");
    config.lengths.feature = 0;
    HidCollectionInfo events = eventCollection("/e");
    events.lengths.input = 0;
    HidCollectionInfo wrongUsage = configCollection("/u");
    wrongUsage.usage = 0x0001;
    FakeHidEnumerator enumerator;
    enumerator.collections = {events, wrongUsage, config};
    DiscoveryResult result = discoverMouse(enumerator);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(enumerator.opened.empty());
}

TEST(MouseDiscovery, AnUnopenableCollectionEndsDiscoveryWithItsReason) {
    const struct {
        const char* name;
        std::string failingPath;
    } cases[] = {{"event collection", "/e"}, {"configuration collection", "/c"}};
    for (const auto& c : cases) {
        FakeHidEnumerator enumerator;
        // "/c2" is a working configuration collection listed after the failing one, so the last
        // opened path shows whether discovery went on past the failure.
        enumerator.collections = {eventCollection("/e"), configCollection("/c"), configCollection("/c2")};
        enumerator.openErrors[c.failingPath] = makeError(ErrorCode::PermissionDenied, "may not open " + c.failingPath);
        DiscoveryResult result = discoverMouse(enumerator);
        EXPECT_FALSE(result.found) << c.name;
        EXPECT_EQ(result.configChannel, nullptr) << c.name;
        EXPECT_EQ(result.eventChannel, nullptr) << c.name;
        // A later collection that would have worked is not tried.
        EXPECT_EQ(enumerator.opened.back(), c.failingPath) << c.name;
        ASSERT_TRUE(result.failure.has_value()) << c.name;
        EXPECT_EQ(result.failure->code, ErrorCode::PermissionDenied) << c.name;
    }

    // When enumeration itself fails, no collection is examined and the error's message is passed
    // through unchanged.
    FakeHidEnumerator broken;
    broken.enumerateError = makeError(ErrorCode::Io, "no HID library");
    DiscoveryResult result = discoverMouse(broken);
    EXPECT_FALSE(result.found);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->message, "no HID library");
}

}  // namespace
}  // namespace qx17
