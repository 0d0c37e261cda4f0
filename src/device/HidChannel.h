#pragma once
// One opened HID collection, as the protocol needs it.
//
// Buffer contract, the same for every call and every backend:
// - byte 0 of every buffer is the report ID (0 for a device without numbered
//   reports), the report data follows from byte 1;
// - the buffer is exactly as long as the collection's report length of that
//   kind, and `lengths()` counts the report ID byte too (a collection with
//   8-byte feature reports and no report IDs reports a feature length of 9).
// Backends adapt their library's conventions to this one: a library that
// strips report ID 0 on writes or leaves it out on reads must add it back.
//
// Calls never throw and never block without limit except readInput with a
// negative time-out. After the device is gone every call simply fails.

#include <cstdint>
#include <span>

namespace qx17 {

struct ReportLengths {
    std::uint16_t feature = 0;
    std::uint16_t input = 0;
    std::uint16_t output = 0;

    bool operator==(const ReportLengths&) const = default;
};

class HidChannel {
public:
    virtual ~HidChannel() = default;

    virtual ReportLengths lengths() const = 0;

    // Sends a feature report; true when the system accepted it.
    virtual bool setFeature(std::span<const std::uint8_t> report) = 0;
    // Fetches a feature report into `report` (byte 0 holds the report ID on
    // entry). True when a report arrived; bytes it did not cover are left as
    // they were.
    virtual bool getFeature(std::span<std::uint8_t> report) = 0;
    // Writes one output report; true when the system accepted it.
    virtual bool writeOutput(std::span<const std::uint8_t> report) = 0;
    // Reads one input report. Returns the number of bytes stored (report ID
    // included), 0 when nothing arrived within timeoutMs (negative = wait
    // without limit), -1 on an error such as a removed device.
    virtual int readInput(std::span<std::uint8_t> report, int timeoutMs) = 0;

    // A file descriptor that polls readable while an input report waits (and
    // hangs up when the device goes), so a reader can sleep in poll() next to
    // its own wake-up descriptor; -1 when the backend has none.
    virtual int inputDescriptor() const { return -1; }

    // True once a call failed because the device itself is gone (it was
    // unplugged after it was opened); every later call fails as well.
    virtual bool gone() const { return false; }

    // Exclusive use of the device across processes, for a series of exchanges
    // that must not interleave with another program's. Never waits: false
    // while another holder has it. A backend no other program can reach is
    // always free. Unlock releases it; both are idempotent per channel.
    virtual bool tryLockExclusive() { return true; }
    virtual void unlockExclusive() {}
};

}  // namespace qx17
