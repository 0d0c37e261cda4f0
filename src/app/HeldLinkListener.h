#pragma once
// The mouse link's listener while the link starts ahead of the window (the
// probe waits on the mouse while the toolkit and the window get ready): it
// keeps what the link reports until the window takes over, then hands it on
// in order and from then on passes everything straight through.

#include "device/MouseLink.h"

#include <functional>
#include <mutex>
#include <vector>

namespace qx17 {

class HeldLinkListener final : public MouseLinkListener {
public:
    // User-interface thread, once the link's start has finished: the kept
    // notices reach `target`, and everything after goes there directly.
    void deliverTo(MouseLinkListener& target);

    void deviceNotice(const DeviceNotice& notice) override;
    void hideRequested() override;
    void linkProblem(const Message& message) override;
    // Any thread: a notice waiting before the window took over is announced
    // to it on deliverTo().
    void noticePending() override;

private:
    void pass(std::function<void(MouseLinkListener&)> call);

    std::mutex m_mutex;
    MouseLinkListener* m_target = nullptr;
    std::vector<std::function<void(MouseLinkListener&)>> m_held;
    bool m_noticeWaiting = false;
};

}  // namespace qx17
