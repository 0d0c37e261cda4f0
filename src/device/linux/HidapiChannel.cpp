/*
 * Implements HidChannel over a hidapi handle that it owns and closes on destruction. Feature and
 * output calls pass the caller's bytes straight through and succeed when hidapi returns a
 * non-negative value. readInput reads into the buffer, shifted one byte for an unnumbered device
 * so byte 0 holds ID 0. It discards reports whose ID this collection does not accept until one
 * fits or the deadline passes.
 */
#include "device/linux/HidapiChannel.h"

#include "device/linux/HidrawChannel.h"

#include <hidapi/hidapi.h>

namespace qx17::linuxhid {

HidapiChannel::HidapiChannel(hid_device_* device, const HidCollectionInfo& collection)
    : m_device(device),
      m_lengths(collection.lengths),
      m_numbered(collection.numberedReports),
      m_acceptedInputIds(acceptedInputIds(collection)) {}

HidapiChannel::~HidapiChannel() {
    if (m_device) hid_close(m_device);
}

bool HidapiChannel::setFeature(std::span<const std::uint8_t> report) {
    return !report.empty() && hid_send_feature_report(m_device, report.data(), report.size()) >= 0;
}

bool HidapiChannel::getFeature(std::span<std::uint8_t> report) {
    return !report.empty() && hid_get_feature_report(m_device, report.data(), report.size()) >= 0;
}

bool HidapiChannel::writeOutput(std::span<const std::uint8_t> report) {
    return !report.empty() && hid_write(m_device, report.data(), report.size()) >= 0;
}

int HidapiChannel::readInput(std::span<std::uint8_t> report, int timeoutMs) {
    // Room is needed for the ID byte plus at least one data byte.
    if (report.size() < 2) return -1;
    std::uint8_t* target = m_numbered ? report.data() : report.data() + 1;
    const std::size_t room = m_numbered ? report.size() : report.size() - 1;
    const long long deadline = deadlineAfter(timeoutMs);
    for (;;) {
        const int got = hid_read_timeout(m_device, target, room, remainingMs(deadline, timeoutMs));
        // A hidapi time-out gives 0 and an error gives -1.
        if (got <= 0) return got < 0 ? -1 : 0;
        if (!m_numbered) report[0] = 0;
        // For example an unnumbered read of 8 bytes lands in report[1..8], and the result is 9.
        if (acceptsReport(m_acceptedInputIds, report[0])) return m_numbered ? got : got + 1;
        // With a negative timeout this never expires, so the loop runs until an accepted report
        // arrives or hidapi fails.
        if (timeoutMs >= 0 && remainingMs(deadline, timeoutMs) == 0) return 0;
    }
}

} // namespace qx17::linuxhid
