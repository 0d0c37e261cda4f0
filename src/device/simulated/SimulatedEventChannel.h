#pragma once
// The event collection of a simulated mouse: the "mouse" queues event reports
// from any thread and the host reads them like reports from a hidraw node. The
// queue's descriptor polls readable while reports wait and for good once the
// mouse has gone, so a reader can sleep in poll() here as on real hardware.

#include "device/HidChannel.h"
#include "device/WakeupFd.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace qx17 {

class EventReportQueue {
public:
    // Reports as the mouse sends them, report ID first.
    void push(std::vector<std::uint8_t> report);
    // The mouse went away: waiting reports are dropped, reads fail from now on.
    void disconnect();
    bool connected() const;

    // Bytes stored (cut to `report`'s size), 0 when nothing waits, -1 when
    // the mouse has gone.
    int pop(std::span<std::uint8_t> report);
    int descriptor() const { return m_ready.descriptor(); }

private:
    mutable std::mutex m_mutex;
    std::deque<std::vector<std::uint8_t>> m_reports;
    bool m_connected = true;
    WakeupFd m_ready;
};

class SimulatedEventChannel final : public HidChannel {
public:
    SimulatedEventChannel(std::shared_ptr<EventReportQueue> queue, ReportLengths lengths)
        : m_queue(std::move(queue)), m_lengths(lengths) {}

    ReportLengths lengths() const override { return m_lengths; }
    // The event collection takes no reports from the host.
    bool setFeature(std::span<const std::uint8_t>) override { return false; }
    bool getFeature(std::span<std::uint8_t>) override { return false; }
    bool writeOutput(std::span<const std::uint8_t>) override { return false; }
    int readInput(std::span<std::uint8_t> report, int timeoutMs) override;
    int inputDescriptor() const override { return m_queue->descriptor(); }

private:
    std::shared_ptr<EventReportQueue> m_queue;
    ReportLengths m_lengths;
};

}  // namespace qx17
