#pragma once
// Finding and opening the mouse's two vendor collections: the configuration
// collection (usage page 0xFF00, usage 0xFF00, with feature reports) that
// carries every command, and the event collection (0xFF01/0xFF01, with input
// reports) that carries the switches made on the mouse.

#include "common/DebugLog.h"
#include "common/Result.h"
#include "device/HidEnumerator.h"

#include <memory>
#include <optional>

namespace qx17 {

constexpr std::uint16_t kConfigUsagePage = 0xFF00;
constexpr std::uint16_t kConfigUsage = 0xFF00;
constexpr std::uint16_t kEventUsagePage = 0xFF01;
constexpr std::uint16_t kEventUsage = 0xFF01;

bool isConfigCollection(const HidCollectionInfo& collection);
bool isEventCollection(const HidCollectionInfo& collection);

struct DiscoveryResult {
    bool found = false;  // the configuration collection is open
    std::unique_ptr<HidChannel> configChannel;
    std::unique_ptr<HidChannel> eventChannel;
    std::optional<HidCollectionInfo> configCollection;
    std::optional<HidCollectionInfo> eventCollection;
    // Why nothing usable was found although something was there (a node we
    // may not open, a failed enumeration).
    std::optional<Error> failure;
};

// Walks the collections in the order the system lists them and stops at the
// configuration collection: an event collection listed after it is not
// opened. A collection of the mouse that cannot be opened ends the walk with
// nothing found, even if another would have worked.
DiscoveryResult discoverMouse(HidEnumerator& enumerator, DebugLog& log = nullDebugLog());

}  // namespace qx17
