/*
 * Tests MouseLink, which is built from an enumerator, a sleeper and a listener. Most tests run it
 * against a SimulatedDevice that supplies both the enumerator and a hotplug monitor;
 * FakeHidEnumerator is used to inject an open failure. start runs discovery once and reports
 * detected or not detected. handleHotplug takes monitor events and reopens or drops the mouse, and
 * listener.pump reads switch notices through the link. The tests check the notices, hide counts
 * and problems the listener records, the link's status and sensor type, and the traffic the
 * simulated mouse logs.
 */
#include "device/MouseLink.h"

#include "device/Protocol.h"
#include "device/simulated/SimulatedDevice.h"
#include "support/FakeHidEnumerator.h"
#include "support/RecordingLinkListener.h"
#include "support/RecordingSleeper.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using namespace std::chrono_literals;
using test::RecordingLinkListener;

// Detection notices carry value 0, while switch notices carry the pressed stage or key; the test
// expects a DPI-stage press of 2 to arrive as {7, 2}.
constexpr DeviceNotice kDetected{kNoticeMouseDetected, 0};
constexpr DeviceNotice kNotDetected{kNoticeMouseNotDetected, 0};

// Members initialise in declaration order, so device comes before the enumerator and monitor it
// makes, and link is declared last because it is built from the enumerator, sleeper and listener.
struct Rig {
    explicit Rig(SimulatedDeviceOptions options = {})
        : device(options),
          enumerator(device.makeEnumerator()),
          monitor(device.makeMonitor()),
          link(*enumerator, sleeper, listener) {}

    // Hands every pending monitor event to the link as one batch, the way a single wake-up would.
    void plugEvents() { link.handleHotplug(monitor->takeEvents()); }

    SimulatedDevice device;
    std::unique_ptr<HidEnumerator> enumerator;
    std::unique_ptr<HotplugMonitor> monitor;
    test::RecordingSleeper sleeper;
    RecordingLinkListener listener;
    MouseLink link;
};

TEST(MouseLink, FindsTheSimulatedMouseThroughItsDescriptorsAndShowsItsSwitches) {
    Rig rig;
    rig.link.start();
    EXPECT_EQ(rig.listener.notices, (std::vector<DeviceNotice>{kDetected}));
    ASSERT_TRUE(rig.link.present());
    const LinkStatus status = rig.link.status();
    EXPECT_TRUE(status.scrambled);
    ASSERT_TRUE(status.configCollection && status.eventCollection);
    EXPECT_EQ(status.configCollection->lengths, (ReportLengths{9, 33, 33}));
    EXPECT_EQ(status.eventCollection->lengths.input, SimulatedDevice::kEventInputLength);
    ASSERT_NE(rig.link.protocol(), nullptr);

    rig.device.pressSwitch({kNoticeDpiStage, 2});
    rig.device.sendEventReport({5, 7, 0, 1, 0, 0, 0, 0});  // not an event report
    rig.device.pressSwitch({kNoticeMacroKey, 11});
    rig.listener.pump(rig.link, 3);
    // The non-event report yields no notice, so only the two switch presses follow the detection
    // notice, and nothing is hidden.
    EXPECT_EQ(rig.listener.notices, (std::vector<DeviceNotice>{kDetected, {7, 2}, {9, 11}}));
    EXPECT_EQ(rig.listener.hides, 0);
}

TEST(MouseLink, AbsentAtStartWhenNotFoundOrWhenOnlyPlainProbesAreAnswered) {
    SimulatedDeviceOptions plainOnly;
    // A mouse that answers only plain probes is not accepted, so start reports not detected and
    // leaves no protocol.
    plainOnly.mouse.answer = ProbeAnswer::PlainOnly;
    Rig plain(plainOnly);
    plain.link.start();
    EXPECT_FALSE(plain.link.present());
    EXPECT_EQ(plain.link.protocol(), nullptr);
    EXPECT_EQ(plain.listener.notices, (std::vector<DeviceNotice>{kNotDetected}));

    Rig unplugged;
    unplugged.device.unplug();
    // The unplug's own monitor events are drained so that only start decides whether the mouse is
    // present.
    unplugged.monitor->takeEvents();
    unplugged.link.start();
    EXPECT_FALSE(unplugged.link.present());
    EXPECT_EQ(unplugged.listener.notices, (std::vector<DeviceNotice>{kNotDetected}));
    EXPECT_EQ(unplugged.listener.hides, 0);  // the window is not hidden at start
}

TEST(MouseLink, UnplugAndReplugThroughTheMonitor) {
    SimulatedDeviceOptions options;
    options.mouse.sensorType = 2;
    Rig rig(options);
    rig.link.start();
    ASSERT_TRUE(rig.link.present());

    rig.device.unplug();
    // A zero timeout only polls: events are pending before plugEvents consumes them and none
    // remain afterwards.
    ASSERT_TRUE(waitForHotplug(*rig.monitor, 0));
    rig.plugEvents();
    EXPECT_FALSE(rig.link.present());
    EXPECT_EQ(rig.listener.notices, (std::vector<DeviceNotice>{kDetected, kNotDetected}));
    // Losing the mouse hides the window once; the later arrival does not hide it again.
    EXPECT_EQ(rig.listener.hides, 1);
    EXPECT_FALSE(waitForHotplug(*rig.monitor, 0));

    rig.device.plug();
    rig.plugEvents();
    EXPECT_TRUE(rig.link.present());
    EXPECT_EQ(rig.listener.notices, (std::vector<DeviceNotice>{kDetected, kNotDetected, kDetected}));
    EXPECT_EQ(rig.listener.hides, 1);
    // The arrival's sensor exchange: type remembered, bit 6 of option 2 set.
    EXPECT_EQ(rig.link.sensorType(), 2);
    EXPECT_EQ(rig.device.mouse().memory().sensor[3] & 0x40, 0x40);

    // The reader follows the new event node.
    rig.device.pressSwitch({kNoticeKeyMatrix, 2});
    // Switch notices still arrive after the replug, which shows the reader now uses the reopened
    // event collection.
    rig.listener.pump(rig.link, 4);
    EXPECT_EQ(rig.listener.notices.back(), (DeviceNotice{8, 2}));
}

// udev reports each node of the mouse on its own; a plug that shows the
// nodes one at a time must still end in one notice each way.
TEST(MouseLink, NodesComingOneByOneGiveOneNoticeEachWay) {
    Rig rig;
    rig.link.start();
    rig.device.unplug();
    // Each event is handed over alone, so the link sees several arrivals and removals yet must
    // report each change only once.
    for (const HotplugEvent& event : rig.monitor->takeEvents()) rig.link.handleHotplug({event});
    rig.device.plug();
    for (const HotplugEvent& event : rig.monitor->takeEvents()) rig.link.handleHotplug({event});
    EXPECT_EQ(rig.listener.notices, (std::vector<DeviceNotice>{kDetected, kNotDetected, kDetected}));
    EXPECT_EQ(rig.listener.hides, 1);
}

// The mouse is found on the first node's notice; the notices of nodes it
// already holds (the second node, a repeated one) must not close and reopen
// them, or a switch pressed in between is lost.
TEST(MouseLink, NoticesOfNodesAlreadyHeldKeepTheSwitchesComing) {
    Rig rig;
    rig.link.start();
    rig.device.unplug();
    rig.plugEvents();
    rig.device.plug();
    const std::vector<HotplugEvent> arrivals = rig.monitor->takeEvents();
    ASSERT_GE(arrivals.size(), 2u);
    rig.link.handleHotplug({arrivals[0]});
    ASSERT_TRUE(rig.link.present());
    // Traffic is cleared here so that any further probe of the already-open mouse would show up
    // below.
    rig.device.mouse().clearTraffic();
    rig.device.pressSwitch({kNoticeDpiStage, 3});
    // The remaining nodes' arrivals, followed by a repeat of the first, must leave the open
    // channels untouched.
    for (std::size_t i = 1; i < arrivals.size(); ++i) rig.link.handleHotplug({arrivals[i]});
    rig.link.handleHotplug({arrivals[0]});
    EXPECT_TRUE(rig.device.mouse().traffic().empty()) << "no second probe of a mouse already open";
    rig.listener.pump(rig.link, 4);
    EXPECT_EQ(rig.listener.notices, (std::vector<DeviceNotice>{kDetected, kNotDetected, kDetected, {7, 3}}));
}

TEST(MouseLink, ConfigurationListedFirstLeavesTheEventCollectionClosed) {
    SimulatedDeviceOptions options;
    options.configListedFirst = true;
    Rig rig(options);
    rig.link.start();
    ASSERT_TRUE(rig.link.present());
    EXPECT_FALSE(rig.link.status().eventCollection.has_value());
    rig.device.pressSwitch({kNoticeReportRate, 2});
    // The event collection stays closed, so even with a 200 ms wait no switch notice arrives after
    // detection.
    rig.listener.pump(rig.link, 2, 200ms);
    EXPECT_EQ(rig.listener.notices, (std::vector<DeviceNotice>{kDetected}));
}

TEST(MouseLink, SensorExchangeOfTheBasicPageWritesBackWhatItRead) {
    SimulatedDeviceOptions options;
    options.mouse.sensorType = 3;
    Rig rig(options);
    EXPECT_FALSE(rig.link.exchangeSensor());  // nothing before discovery
    rig.link.start();
    // These bytes are set just before the exchange so that the check below shows the same four
    // bytes written back unchanged.
    rig.device.mouse().memory().sensor = {3, 0x02, 0x11, 0x05};
    ASSERT_TRUE(rig.link.exchangeSensor());
    EXPECT_EQ(rig.link.sensorType(), 3);
    EXPECT_EQ(rig.device.mouse().memory().sensor, (std::array<std::uint8_t, 4>{3, 0x02, 0x11, 0x05}));

    // A GetSensor without reply must not write zeros over the mouse's
    // sensor settings: nothing follows the failed read.
    rig.device.mouse().clearTraffic();
    rig.device.mouse().unplugAfter(1);
    // The exchange still reports success and keeps sensor type 3 from the earlier read, even
    // though this read got no reply.
    EXPECT_TRUE(rig.link.exchangeSensor());
    EXPECT_EQ(rig.link.sensorType(), 3);
    EXPECT_EQ(rig.device.mouse().traffic().size(), 2u);  // GetSensor's set and get only
}

TEST(MouseLink, AMouseThatMayNotBeOpenedIsReportedAsSuchNotAsMissing) {
    test::FakeHidEnumerator enumerator;
    enumerator.collections = {test::eventCollection("/dev/hidraw4"), test::configCollection("/dev/hidraw5")};
    // The event node is listed first and refuses to open, which ends discovery with
    // PermissionDenied.
    enumerator.openErrors["/dev/hidraw4"] =
        makeError(ErrorCode::PermissionDenied, "may not open /dev/hidraw4; install the udev rule");
    test::RecordingSleeper sleeper;
    RecordingLinkListener listener;
    MouseLink link(enumerator, sleeper, listener);
    link.start();
    EXPECT_FALSE(link.present());
    // The refusal is reported as a problem carrying the error text, not as a not-detected notice.
    EXPECT_TRUE(listener.notices.empty());
    ASSERT_EQ(listener.problems.size(), 1u);
    EXPECT_EQ(listener.problems[0].text, "may not open /dev/hidraw4; install the udev rule");
    ASSERT_TRUE(link.status().problem.has_value());
    EXPECT_EQ(link.status().problem->code, ErrorCode::PermissionDenied);

    // Another plug notice with the same problem does not repeat it.
    link.handleHotplug({{HotplugAction::Arrival, "/dev/hidraw5"}});
    EXPECT_EQ(listener.problems.size(), 1u);
    // The repeated problem neither reaches the listener again nor hides the window.
    EXPECT_EQ(listener.hides, 0);
}

}  // namespace
}  // namespace qx17
