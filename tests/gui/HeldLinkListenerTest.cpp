// The mouse link's listener while the link starts ahead of the window.

#include "app/HeldLinkListener.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace qx17 {
namespace {

// Records each call as one string, so the order and content of forwarded calls can be compared in
// one expectation.
class RecordingListener final : public MouseLinkListener {
public:
    void deviceNotice(const DeviceNotice& notice) override { calls.push_back("notice " + std::to_string(notice.code)); }
    void hideRequested() override { calls.push_back("hide"); }
    void linkProblem(const Message& message) override { calls.push_back("problem " + message.text); }
    void noticePending() override { calls.push_back("pending"); }
    std::vector<std::string> calls;
};

TEST(HeldLinkListenerTest, KeepsWhatTheStartReportsUntilTheWindowTakesOver) {
    HeldLinkListener held;
    RecordingListener window;
    held.linkProblem({"no access", "Warning", MessageKind::Warning});
    held.deviceNotice({kNoticeMouseNotDetected, 0});
    held.noticePending();  // the event reader, before the window exists
    held.noticePending();
    EXPECT_TRUE(window.calls.empty());

    // The held calls are replayed in the order they came, and the two pending notices collapse
    // into one.
    held.deliverTo(window);
    // kNoticeMouseNotDetected appears as its code, 15.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"problem no access", "notice 15", "pending"}))
        << "in order, and the waiting notice announced once";

    window.calls.clear();
    // After deliverTo, calls reach the window at once instead of being held.
    held.deviceNotice({kNoticeMouseDetected, 0});
    held.hideRequested();
    // A pending notice from another thread is forwarded too; join comes before the calls are read.
    std::thread reader([&] { held.noticePending(); });
    reader.join();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"notice 14", "hide", "pending"})) << "then straight through";
}

}  // namespace
}  // namespace qx17
