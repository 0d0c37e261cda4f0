/*
 * Test doubles for HID access. FakeHidEnumerator returns whatever collection list the test fills
 * in, fails enumeration or chosen opens on request, and records each path it is asked to open.
 * InertChannel is the channel it hands out when no factory is set. The helper functions build
 * collection records carrying the mouse's vendor and product IDs: the config and event collections
 * with fixed report lengths, and the event one with numbered input reports.
 */
#pragma once
#include "device/HidEnumerator.h"
#include "device/MouseDiscovery.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qx17::test {

// A channel that accepts everything and never has input.
class InertChannel final : public HidChannel {
public:
    explicit InertChannel(ReportLengths lengths) : m_lengths(lengths) {}
    ReportLengths lengths() const override { return m_lengths; }
    bool setFeature(std::span<const std::uint8_t>) override { return true; }
    bool getFeature(std::span<std::uint8_t>) override { return true; }
    bool writeOutput(std::span<const std::uint8_t>) override { return true; }
    // Returns 0 bytes immediately whatever the timeout, so a reader sees no input and does not
    // wait.
    int readInput(std::span<std::uint8_t>, int) override { return 0; }

private:
    ReportLengths m_lengths;
};

// A scripted list of collections. Opening one calls `makeChannel` (an
// InertChannel by default) unless `openErrors` names its path.
class FakeHidEnumerator final : public HidEnumerator {
public:
    Result<std::vector<HidCollectionInfo>> enumerate(std::uint16_t, std::uint16_t) override {
        // enumerateError takes priority over the list. The vendor and product arguments are
        // ignored, so every stored collection is returned whatever is asked.
        if (enumerateError) return *enumerateError;
        return collections;
    }

    Result<std::unique_ptr<HidChannel>> open(const HidCollectionInfo& collection) override {
        // The path is recorded before any error check, so failed opens also appear in opened.
        opened.push_back(collection.path);
        if (auto it = openErrors.find(collection.path); it != openErrors.end()) return it->second;
        // A set makeChannel replaces the InertChannel for every path not named in openErrors.
        if (makeChannel) return makeChannel(collection);
        return std::unique_ptr<HidChannel>(std::make_unique<InertChannel>(collection.lengths));
    }

    std::vector<HidCollectionInfo> collections;
    std::optional<Error> enumerateError;
    std::map<std::string, Error> openErrors;
    std::function<std::unique_ptr<HidChannel>(const HidCollectionInfo&)> makeChannel;
    std::vector<std::string> opened;
};

inline HidCollectionInfo mouseCollection(std::string path, std::uint16_t page, std::uint16_t usage,
                                         ReportLengths lengths) {
    HidCollectionInfo info;
    info.path = std::move(path);
    info.vendorId = kMouseVendorId;
    info.productId = kMouseProductId;
    info.usagePage = page;
    info.usage = usage;
    info.lengths = lengths;
    return info;
}

inline HidCollectionInfo configCollection(std::string path) {
    return mouseCollection(std::move(path), kConfigUsagePage, kConfigUsage, {9, 33, 33});
}

inline HidCollectionInfo eventCollection(std::string path) {
    auto info = mouseCollection(std::move(path), kEventUsagePage, kEventUsage, {0, 8, 0});
    info.numberedReports = true;
    info.inputReportIds = {6};
    return info;
}

}  // namespace qx17::test
