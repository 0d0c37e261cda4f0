/*
 * Lets the reader thread pass one notice at a time to the user-interface thread and block until it
 * is delivered or cancelled. One mutex guards the pending notice, the delivery counter and the
 * cancelled flag, and the condition variable wakes the waiting reader.
 */
#include "device/NoticeHandoff.h"

namespace qx17 {

bool NoticeHandoff::handOver(const DeviceNotice& notice) {
    std::unique_lock lock(m_mutex);
    if (m_cancelled) return false;
    m_pending = notice;
    // The reader waits for the next delivery count: with three notices delivered, its ticket is 4.
    const unsigned long ticket = m_handedOver + 1;
    lock.unlock();
    // wake runs with the mutex released, so deliverPending on the other thread can take it at
    // once.
    m_wake();
    lock.lock();
    m_delivered.wait(lock, [&] { return m_cancelled || m_handedOver >= ticket; });
    m_pending.reset();
    return !m_cancelled;
}

void NoticeHandoff::deliverPending(const std::function<void(const DeviceNotice&)>& deliver) {
    std::unique_lock lock(m_mutex);
    if (!m_pending || m_cancelled) return;
    const DeviceNotice notice = *m_pending;
    m_pending.reset();
    // Deliver outside the lock: showing a notice may take a while and must
    // not hold up cancel().
    lock.unlock();
    deliver(notice);
    lock.lock();
    ++m_handedOver;
    m_delivered.notify_all();
}

void NoticeHandoff::cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    m_pending.reset();
    m_delivered.notify_all();
}

void NoticeHandoff::reopen() {
    std::lock_guard lock(m_mutex);
    m_cancelled = false;
}

}  // namespace qx17
