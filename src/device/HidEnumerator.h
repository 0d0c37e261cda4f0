#pragma once
// The HID collections present on the machine, and opening one of them as a
// HidChannel. Backends: hidapi plus our report-descriptor parser on Linux, the
// simulated mouse, and scripted fakes in tests.

#include "common/Result.h"
#include "device/HidChannel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx17 {

constexpr std::uint16_t kMouseVendorId = 0x04D9;
constexpr std::uint16_t kMouseProductId = 0xA09F;

// One top-level collection of one device. On Linux every USB interface is one
// hidraw node, and a node may carry several top-level collections: then they
// share `path`.
struct HidCollectionInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t releaseNumber = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    // Longest report of each kind in bytes, report ID byte included (as the
    // HID class driver of other systems counts them); 0 = no such report.
    ReportLengths lengths;
    // The node's reports are numbered (byte 0 of every report is its ID).
    bool numberedReports = false;
    // The node carries other top-level collections too.
    bool sharedNode = false;
    // Report IDs of this collection's input reports (0 when unnumbered).
    std::vector<std::uint8_t> inputReportIds;

    bool operator==(const HidCollectionInfo&) const = default;
};

class HidEnumerator {
public:
    virtual ~HidEnumerator() = default;

    // The collections present, in the order the system lists them. A vendor
    // or product of 0 matches any; callers still check the IDs of each entry.
    virtual Result<std::vector<HidCollectionInfo>> enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;

    // Opens one collection for reading and writing. A node we may not open
    // gives ErrorCode::PermissionDenied with a message that says how to fix it.
    virtual Result<std::unique_ptr<HidChannel>> open(const HidCollectionInfo& collection) = 0;
};

}  // namespace qx17
