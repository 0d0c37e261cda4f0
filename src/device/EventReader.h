#pragma once
// The event reader: a thread that sleeps until the event collection has a
// report (or it is told to stop), parses it and hands each notice on. While
// idle it does not wake up at all: it waits in poll() on the collection's
// descriptor and on a wake-up descriptor of its own.

#include "common/DebugLog.h"
#include "common/Result.h"
#include "device/DeviceNotice.h"
#include "device/HidChannel.h"
#include "device/WakeupFd.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace qx17 {

class EventReader {
public:
    // Runs on the reader thread for each notice and returns once it has been
    // dealt with; false stops the reader.
    using Deliver = std::function<bool(const DeviceNotice&)>;

    // `channel` must outlive the reader (or at least its stop()).
    EventReader(HidChannel& channel, Deliver deliver, DebugLog& log = nullDebugLog());
    ~EventReader();
    EventReader(const EventReader&) = delete;
    EventReader& operator=(const EventReader&) = delete;

    Result<void> start();
    // Wakes the thread and waits for it to end. A thread that waits inside
    // `deliver` must be released by the caller first (NoticeHandoff::cancel).
    void stop();
    bool running() const { return m_thread.joinable(); }

    // Reports the reader has read, for tests and the debug log.
    unsigned long reportsRead() const { return m_reportsRead.load(); }

private:
    void run();
    // Fallback for a channel without a descriptor: short read time-outs.
    void runWithoutDescriptor();
    bool handle(const std::vector<std::uint8_t>& buffer, int got);

    HidChannel& m_channel;
    Deliver m_deliver;
    DebugLog& m_log;
    WakeupFd m_wakeup;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long> m_reportsRead{0};
    std::thread m_thread;
};

}  // namespace qx17
