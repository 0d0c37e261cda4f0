/*
 * Queues event reports from the simulated mouse under one mutex and hands them to a host reader
 * that sleeps on the queue's wake-up descriptor. push and disconnect signal that descriptor, and
 * pop clears it once the last waiting report is taken. readInput loops pop and wait until a report
 * arrives, the deadline passes or the queue says the mouse has gone.
 */
#include "device/simulated/SimulatedEventChannel.h"

#include <algorithm>
#include <chrono>

namespace qx17 {

void EventReportQueue::push(std::vector<std::uint8_t> report) {
    std::lock_guard lock(m_mutex);
    if (!m_connected) return;
    m_reports.push_back(std::move(report));
    m_ready.signal();
}

void EventReportQueue::disconnect() {
    std::lock_guard lock(m_mutex);
    m_connected = false;
    m_reports.clear();
    // Stays readable from now on, as a hidraw node that hung up does.
    m_ready.signal();
}

bool EventReportQueue::connected() const {
    std::lock_guard lock(m_mutex);
    return m_connected;
}

int EventReportQueue::pop(std::span<std::uint8_t> report) {
    std::lock_guard lock(m_mutex);
    if (!m_connected) return -1;
    if (m_reports.empty()) return 0;
    const std::vector<std::uint8_t> next = std::move(m_reports.front());
    m_reports.pop_front();
    if (m_reports.empty()) m_ready.clear();
    // A report longer than the caller's buffer is cut, and its remaining bytes are dropped rather
    // than kept for a later pop.
    const std::size_t count = std::min(next.size(), report.size());
    std::copy_n(next.begin(), count, report.begin());
    return static_cast<int>(count);
}

int SimulatedEventChannel::readInput(std::span<std::uint8_t> report, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const int got = m_queue->pop(report);
        if (got != 0) return got;
        // -1 goes to waitReadable when timeoutMs is negative, so that case waits with no deadline
        // at all.
        int left = -1;
        if (timeoutMs >= 0) {
            left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0) return 0;
        }
        const int descriptor = m_queue->descriptor();
        if (waitReadable(&descriptor, 1, left) == -2) return -1;
    }
}

}  // namespace qx17
