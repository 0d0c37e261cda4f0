#include "device/EventReader.h"

#include "device/EventReport.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace qx17 {

namespace {
// Only used for channels that offer no descriptor to sleep on.
constexpr int kFallbackReadTimeoutMs = 200;
}  // namespace

EventReader::EventReader(HidChannel& channel, Deliver deliver, DebugLog& log)
    : m_channel(channel), m_deliver(std::move(deliver)), m_log(log) {}

EventReader::~EventReader() { stop(); }

Result<void> EventReader::start() {
    if (running()) return {};
    if (!m_wakeup.valid()) return makeError(ErrorCode::Io, "Cannot create the event reader's wake-up descriptor.");
    m_stop = false;
    m_wakeup.clear();
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        return makeError(ErrorCode::Io, std::string("Cannot start the event reader: ") + e.what());
    }
    return {};
}

void EventReader::stop() {
    if (!running()) return;
    m_stop = true;
    m_wakeup.signal();
    m_thread.join();
}

bool EventReader::handle(const std::vector<std::uint8_t>& buffer, int got) {
    // A backend must not claim more than the buffer holds; never trust it.
    const auto report =
        std::span<const std::uint8_t>(buffer).first(std::min(buffer.size(), static_cast<std::size_t>(got)));
    ++m_reportsRead;
    const auto notice = parseEventReport(report);
    if (!notice) return true;  // another report ID or code: nothing to show
    return m_deliver(*notice);
}

void EventReader::run() {
    if (m_channel.inputDescriptor() < 0) {
        runWithoutDescriptor();
        return;
    }
    // One report of the collection's input length; the ID byte counts.
    std::vector<std::uint8_t> buffer(std::max<std::size_t>(m_channel.lengths().input, 1));
    bool channelAlive = true;
    while (!m_stop) {
        const int descriptors[2] = {m_wakeup.descriptor(), m_channel.inputDescriptor()};
        const int ready = waitReadable(descriptors, channelAlive ? 2 : 1, -1);
        if (m_stop) break;
        if (ready == 0) {
            m_wakeup.clear();
            continue;
        }
        if (ready != 1) {
            m_log.write("Event reader: waiting failed; reading no more events.\n");
            channelAlive = false;
            continue;
        }
        const int got = m_channel.readInput(buffer, 0);
        if (got < 0) {
            // The mouse went away. Sleep on the wake-up descriptor alone until
            // stopped: a hung-up descriptor would keep poll() returning.
            m_log.write("Event reader: the event collection is gone.\n");
            channelAlive = false;
            continue;
        }
        if (got == 0) continue;
        if (!handle(buffer, got)) break;
    }
}

void EventReader::runWithoutDescriptor() {
    std::vector<std::uint8_t> buffer(std::max<std::size_t>(m_channel.lengths().input, 1));
    while (!m_stop) {
        const int got = m_channel.readInput(buffer, kFallbackReadTimeoutMs);
        if (got < 0) {
            // Gone for good: wait for stop() without reading again.
            const int wake = m_wakeup.descriptor();
            while (!m_stop) waitReadable(&wake, 1, -1);
            break;
        }
        if (got > 0 && !handle(buffer, got)) break;
    }
}

}  // namespace qx17
