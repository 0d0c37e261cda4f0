#pragma once
#include "device/MouseLink.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace qx17::test {

// Records what the link tells the user interface. noticePending() may come
// from the reader thread; pump() plays the user-interface thread's part.
class RecordingLinkListener final : public MouseLinkListener {
public:
    void deviceNotice(const DeviceNotice& notice) override { notices.push_back(notice); }
    void hideRequested() override { ++hides; }
    void linkProblem(const Message& message) override { problems.push_back(message); }
    void noticePending() override {
        std::lock_guard lock(m_mutex);
        ++m_pending;
        m_changed.notify_all();
    }

    // Delivers waiting notices until `count` notices have been recorded in
    // all, or `limit` passes without one.
    void pump(MouseLink& link, std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        while (notices.size() < count) {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, limit, [&] { return m_pending > 0; })) return;
            m_pending = 0;
            lock.unlock();
            link.deliverPendingNotices();
        }
    }

    std::vector<DeviceNotice> notices;
    std::vector<Message> problems;
    int hides = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_pending = 0;
};

}  // namespace qx17::test
