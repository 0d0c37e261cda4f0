#pragma once
// A HID report descriptor parser of our own: it finds the top-level
// collections of a device and the longest feature, input and output report of
// each, counted the way the HID class driver of other systems counts them
// (data bytes rounded up, plus one byte for the report ID even when the device
// does not number its reports). Linux's hidraw gives the raw descriptor only,
// and the protocol needs these lengths.

#include "common/Result.h"
#include "device/HidChannel.h"
#include "device/HidEnumerator.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qx17 {

struct TopLevelCollection {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    ReportLengths lengths;
    // Report IDs of the collection's input reports (0 when unnumbered).
    std::vector<std::uint8_t> inputReportIds;

    bool operator==(const TopLevelCollection&) const = default;
};

struct ReportDescriptorInfo {
    std::vector<TopLevelCollection> collections;
    bool numberedReports = false;  // some report carries a report ID
};

// Descriptors longer than this are refused (the kernel's limit is 4 KiB).
constexpr std::size_t kMaxReportDescriptorSize = 4096;

// Fails with ErrorCode::BadFormat (and a message naming the offset) on a
// truncated item, unbalanced collections, a stack overflow or underflow, a
// report ID of 0, or a report longer than 65,534 bytes.
Result<ReportDescriptorInfo> parseReportDescriptor(std::span<const std::uint8_t> descriptor);

// Appends one entry per top-level collection of a node to `out`: `node` gives
// the node's path and IDs, the parsed descriptor the usages and lengths. The
// real enumerator and the simulated one list nodes through this, so both
// describe a collection the same way.
void appendNodeCollections(const HidCollectionInfo& node, const ReportDescriptorInfo& parsed,
                           std::vector<HidCollectionInfo>& out);

}  // namespace qx17
