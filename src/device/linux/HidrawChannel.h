#pragma once
// One collection read and written straight through its /dev/hidrawN node.
// Used for the event collection: the reader thread sleeps in poll() on the
// node's descriptor, which hidapi does not hand out.
//
// hidraw gives every open file its own queue of input reports. When two
// collections share one node, each is opened separately and each queue sees
// every report; `acceptedInputIds` then drops the reports of the other
// collection, so a bulk reply meant for the protocol never reaches the event
// reader and an event never lands in the protocol's bulk read.

#include "device/HidEnumerator.h"

#include <vector>

namespace qx17::linuxhid {

class HidrawChannel final : public HidChannel {
public:
    // Takes ownership of `fd`.
    HidrawChannel(int fd, const HidCollectionInfo& collection);
    ~HidrawChannel() override;
    HidrawChannel(const HidrawChannel&) = delete;
    HidrawChannel& operator=(const HidrawChannel&) = delete;

    ReportLengths lengths() const override { return m_lengths; }
    bool setFeature(std::span<const std::uint8_t> report) override;
    bool getFeature(std::span<std::uint8_t> report) override;
    bool writeOutput(std::span<const std::uint8_t> report) override;
    int readInput(std::span<std::uint8_t> report, int timeoutMs) override;
    int inputDescriptor() const override { return m_fd; }

private:
    int readOnce(std::span<std::uint8_t> report);

    int m_fd;
    ReportLengths m_lengths;
    bool m_numbered;
    std::vector<std::uint8_t> m_acceptedInputIds;  // empty: every report
};

// True when a report with this ID belongs to the collection.
bool acceptsReport(const std::vector<std::uint8_t>& acceptedIds, std::uint8_t reportId);

// The report IDs a channel of `collection` keeps: its own, when it shares a
// numbered node with other collections; all otherwise.
std::vector<std::uint8_t> acceptedInputIds(const HidCollectionInfo& collection);

// Milliseconds left until `deadlineMs` of a steady clock; negative timeouts
// stay negative (no limit).
int remainingMs(long long deadlineMs, int timeoutMs);
long long deadlineAfter(int timeoutMs);

} // namespace qx17::linuxhid
