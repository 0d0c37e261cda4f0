#pragma once
// Hands notices from the event reader thread to the user-interface thread one
// at a time and makes the reader wait until each has been delivered there, as
// a synchronous cross-thread call would. Unlike such a call it can be
// cancelled: stopping the reader from the user-interface thread releases a
// reader that waits here, so the two threads never wait for each other.

#include "device/DeviceNotice.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace qx17 {

class NoticeHandoff {
public:
    // `wake` runs on the reader thread when a notice starts to wait; it must
    // arrange for deliverPending() to run on the user-interface thread.
    explicit NoticeHandoff(std::function<void()> wake) : m_wake(std::move(wake)) {}

    // Reader thread: waits until `notice` has been delivered (true) or the
    // hand-over was cancelled (false).
    bool handOver(const DeviceNotice& notice);

    // User-interface thread: gives the waiting notice, if any, to `deliver`
    // and then releases the reader.
    void deliverPending(const std::function<void(const DeviceNotice&)>& deliver);

    // Releases a waiting reader; hand-overs fail at once until reopen().
    void cancel();
    void reopen();

private:
    std::function<void()> m_wake;
    std::mutex m_mutex;
    std::condition_variable m_delivered;
    std::optional<DeviceNotice> m_pending;
    unsigned long m_handedOver = 0;  // counts notices taken by deliverPending()
    bool m_cancelled = false;
};

}  // namespace qx17
