/*
 * Keeps the link's reports as queued calls under a mutex until deliverTo names a target, replays
 * them to it in the order they arrived, and afterwards calls the target directly from whichever
 * thread reports.
 */
#include "app/HeldLinkListener.h"

#include <utility>

namespace qx17 {

void HeldLinkListener::deliverTo(MouseLinkListener& target) {
    std::vector<std::function<void(MouseLinkListener&)>> held;
    bool noticeWaiting = false;
    {
        std::lock_guard lock(m_mutex);
        m_target = &target;
        // The held calls are swapped out under the lock and run only after it is released, so the
        // target's work never runs with the mutex held.
        held = std::exchange(m_held, {});
        noticeWaiting = std::exchange(m_noticeWaiting, false);
    }
    for (auto& call : held) call(target);
    // Several noticePending calls before the hand-over collapse into one flag, so the target hears
    // of them once, after the held reports.
    if (noticeWaiting) target.noticePending();
}

void HeldLinkListener::pass(std::function<void(MouseLinkListener&)> call) {
    MouseLinkListener* target = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!m_target) {
            m_held.push_back(std::move(call));
            return;
        }
        target = m_target;
    }
    call(*target);
}

void HeldLinkListener::deviceNotice(const DeviceNotice& notice) {
    pass([notice](MouseLinkListener& target) { target.deviceNotice(notice); });
}

void HeldLinkListener::hideRequested() {
    pass([](MouseLinkListener& target) { target.hideRequested(); });
}

void HeldLinkListener::linkProblem(const Message& message) {
    pass([message](MouseLinkListener& target) { target.linkProblem(message); });
}

void HeldLinkListener::noticePending() {
    MouseLinkListener* target = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!m_target) {
            m_noticeWaiting = true;
            return;
        }
        target = m_target;
    }
    target->noticePending();
}

}  // namespace qx17
