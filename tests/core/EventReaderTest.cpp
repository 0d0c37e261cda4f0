#include "device/EventReader.h"
#include "device/NoticeHandoff.h"
#include "device/simulated/SimulatedEventChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qx17 {
namespace {

using namespace std::chrono_literals;

// Collects what the reader delivers; waits with a generous limit so a slow
// (sanitized) build does not fail, while a lost notice still does.
class Collector {
public:
    bool deliver(const DeviceNotice& notice) {
        std::lock_guard lock(m_mutex);
        m_notices.push_back(notice);
        m_changed.notify_all();
        return true;
    }
    std::vector<DeviceNotice> waitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_notices.size() >= count; });
        return m_notices;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<DeviceNotice> m_notices;
};

constexpr ReportLengths kEventLengths{0, 8, 0};

TEST(EventReader, DeliversTheSwitchesInOrderAndSkipsEverythingElse) {
    auto queue = std::make_shared<EventReportQueue>();
    SimulatedEventChannel channel(queue, kEventLengths);
    Collector collector;
    EventReader reader(channel, [&](const DeviceNotice& n) { return collector.deliver(n); });
    ASSERT_TRUE(reader.start().ok());

    queue->push({6, 5, 0, 2, 0, 0, 0, 0});
    queue->push({1, 7, 0, 2, 0, 0, 0, 0});           // another report ID
    queue->push({6, 4, 0, 2, 0, 0, 0, 0});           // unknown code
    queue->push({6, 7});                             // short report
    queue->push({6, 7, 0, 3, 0, 0, 0, 0, 9, 9, 9});  // longer than the report length: cut
    queue->push({6, 8, 0, 3, 0, 0, 0, 0});           // passed on; shows nothing later
    queue->push({6, 9, 0, 4, 0, 0, 0, 0});

    const auto notices = collector.waitFor(4);
    EXPECT_EQ(notices, (std::vector<DeviceNotice>{{5, 2}, {7, 3}, {8, 3}, {9, 4}}));
    reader.stop();
    EXPECT_FALSE(reader.running());
    EXPECT_EQ(reader.reportsRead(), 7u);
}

TEST(EventReader, OutlivesTheMouseAndStillStops) {
    auto queue = std::make_shared<EventReportQueue>();
    SimulatedEventChannel channel(queue, kEventLengths);
    Collector collector;
    EventReader reader(channel, [&](const DeviceNotice& n) { return collector.deliver(n); });
    ASSERT_TRUE(reader.start().ok());
    queue->push({6, 8, 0, 1, 0, 0, 0, 0});
    ASSERT_EQ(collector.waitFor(1).size(), 1u);

    queue->disconnect();
    std::this_thread::sleep_for(50ms);
    queue->push({6, 8, 0, 2, 0, 0, 0, 0});  // nobody is there to send it
    reader.stop();
    EXPECT_EQ(collector.waitFor(1).size(), 1u);
    EXPECT_EQ(reader.reportsRead(), 1u);
}

// The reader waits for the user-interface thread to show each notice; the
// user-interface thread may stop the reader at that very moment and must not
// wait for it for ever.
TEST(EventReader, HandOverDeliversOnTheCallingThreadAndStopReleasesAWaitingReader) {
    auto queue = std::make_shared<EventReportQueue>();
    SimulatedEventChannel channel(queue, kEventLengths);
    std::mutex mutex;
    std::condition_variable woken;
    int wakeups = 0;
    NoticeHandoff handoff([&] {
        std::lock_guard lock(mutex);
        ++wakeups;
        woken.notify_all();
    });
    EventReader reader(channel, [&](const DeviceNotice& n) { return handoff.handOver(n); });
    ASSERT_TRUE(reader.start().ok());
    const auto waitForWakeups = [&](int count) {
        std::unique_lock lock(mutex);
        return woken.wait_for(lock, 10s, [&] { return wakeups >= count; });
    };

    queue->push({6, 7, 0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(waitForWakeups(1));
    std::vector<DeviceNotice> shown;
    std::thread::id shownOn;
    handoff.deliverPending([&](const DeviceNotice& n) {
        shown.push_back(n);
        shownOn = std::this_thread::get_id();
    });
    EXPECT_EQ(shown, (std::vector<DeviceNotice>{{7, 1}}));
    EXPECT_EQ(shownOn, std::this_thread::get_id());

    // The next notice waits for a delivery that never comes: stop anyway.
    queue->push({6, 7, 0, 2, 0, 0, 0, 0});
    ASSERT_TRUE(waitForWakeups(2));
    handoff.cancel();
    reader.stop();
    EXPECT_FALSE(reader.running());
    handoff.deliverPending([&](const DeviceNotice& n) { shown.push_back(n); });
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace qx17
