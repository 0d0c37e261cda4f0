#pragma once
// One opened HID collection, as the protocol needs it. Every buffer passed
// here starts with the report ID at byte 0 (0 for a device without numbered
// reports) followed by the report data, and is exactly as long as the
// collection's report length of that kind. Backends adapt their library's
// conventions to this one.

#include <cstdint>
#include <span>

namespace qx17 {

struct ReportLengths {
    std::uint16_t feature = 0;
    std::uint16_t input = 0;
    std::uint16_t output = 0;
};

class HidChannel {
public:
    virtual ~HidChannel() = default;

    virtual ReportLengths lengths() const = 0;

    // Sends a feature report; true when the system accepted it.
    virtual bool setFeature(std::span<const std::uint8_t> report) = 0;
    // Fetches a feature report into `report` (byte 0 holds the report ID on entry).
    virtual bool getFeature(std::span<std::uint8_t> report) = 0;
    // Writes one output report.
    virtual bool writeOutput(std::span<const std::uint8_t> report) = 0;
    // Reads one input report. Returns the number of bytes stored (report ID
    // included), 0 when nothing arrived within timeoutMs (-1 = wait without
    // limit), -1 on an error such as a removed device.
    virtual int readInput(std::span<std::uint8_t> report, int timeoutMs) = 0;
};

} // namespace qx17
