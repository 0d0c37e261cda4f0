#pragma once
// One collection read and written straight through its /dev/hidrawN node:
// the configuration collection (feature reports, bulk reports) and the event
// collection, whose reader thread sleeps in poll() on the node's descriptor.
// A node that has gone (ENODEV on any call, EIO or end of file on a read)
// makes every call fail from then on; nothing touches it again.
//
// Every read asks for exactly one report's length, so a node that hands out
// a byte stream instead of single reports still yields whole reports.
//
// The exclusive lock is flock() on the node: every program that opens the
// same node shares the lock, whichever user it runs as, and the kernel drops
// it with the descriptor.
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
    bool gone() const override { return m_gone; }
    bool tryLockExclusive() override;
    void unlockExclusive() override;

private:
    int readOnce(std::span<std::uint8_t> report);
    // Notes a failure that means the device has left; returns false.
    bool failed();

    int m_fd;
    ReportLengths m_lengths;
    bool m_numbered;
    std::vector<std::uint8_t> m_acceptedInputIds;  // empty: every report
    bool m_gone = false;
    bool m_locked = false;
};

// errno values that mean the device behind a node has gone.
bool isDeviceGone(int error);

// True when a report with this ID belongs to the collection.
bool acceptsReport(const std::vector<std::uint8_t>& acceptedIds, std::uint8_t reportId);

// The report IDs a channel of `collection` keeps: its own, when it shares a
// numbered node with other collections; all otherwise.
std::vector<std::uint8_t> acceptedInputIds(const HidCollectionInfo& collection);

// Milliseconds left until `deadlineMs` of a steady clock; negative timeouts
// stay negative (no limit).
int remainingMs(long long deadlineMs, int timeoutMs);
long long deadlineAfter(int timeoutMs);

}  // namespace qx17::linuxhid
