/*
 * Finds the mouse among the enumerated collections. Entries without the mouse's IDs are skipped,
 * and each remaining one is classed as configuration or event by its usage pair and a nonzero
 * report length of the needed kind. Each match is opened. The first configuration collection ends
 * the walk with found set, while any failed open returns a result whose channels are all closed.
 */
#include "device/MouseDiscovery.h"

namespace qx17 {

bool isConfigCollection(const HidCollectionInfo& c) {
    // A collection with the right usage but no feature reports cannot carry commands and is
    // skipped.
    return c.usagePage == kConfigUsagePage && c.usage == kConfigUsage && c.lengths.feature != 0;
}

bool isEventCollection(const HidCollectionInfo& c) {
    return c.usagePage == kEventUsagePage && c.usage == kEventUsage && c.lengths.input != 0;
}

DiscoveryResult discoverMouse(HidEnumerator& enumerator, DebugLog& log) {
    DiscoveryResult result;
    auto listed = enumerator.enumerate(kMouseVendorId, kMouseProductId);
    // A failed enumeration returns found false, with the error kept in `failure`.
    if (!listed) {
        log.tracef("Discovery: %s\n", listed.error().message.c_str());
        result.failure = listed.error();
        return result;
    }
    for (const HidCollectionInfo& collection : *listed) {
        log.tracef("PID:%04x\n,VID:%04x\n,VersionNumber:%04x\n", collection.productId, collection.vendorId,
                   collection.releaseNumber);
        // The enumerator may list other devices, since its filter is not relied on.
        if (collection.vendorId != kMouseVendorId || collection.productId != kMouseProductId) continue;
        log.tracef(
            "Usage:0x%04x\n, UsagePage:0x%04x\n,FeatureReportByteLength:0x%04x\n,"
            "InputReportByteLength:0x%x\n,OutputReportByteLength:0x%x\n",
            collection.usage, collection.usagePage, collection.lengths.feature, collection.lengths.input,
            collection.lengths.output);
        const bool config = isConfigCollection(collection);
        if (!config && !isEventCollection(collection)) continue;

        auto channel = enumerator.open(collection);
        if (!channel) {
            log.tracef("Discovery: %s\n", channel.error().message.c_str());
            result.failure = channel.error();
            // An event channel opened earlier is closed, so a failed result holds no open channel.
            result.configChannel.reset();
            result.eventChannel.reset();
            result.eventCollection.reset();
            return result;
        }
        if (config) {
            result.configChannel = std::move(*channel);
            result.configCollection = collection;
            result.found = true;
            // Returns with found true. An event channel opened before this point stays in the
            // result.
            return result;
        }
        // A later event collection replaces an earlier one, as the last one
        // opened is the one read.
        result.eventChannel = std::move(*channel);
        result.eventCollection = collection;
    }
    // No configuration collection was found, so found stays false. An event channel may still be
    // open, and `failure` is unset.
    return result;
}

}  // namespace qx17
