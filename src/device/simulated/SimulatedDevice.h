#pragma once
// The whole simulated mouse as the system would show it: two hidraw-like
// nodes with real report descriptors (the configuration collection answered
// by SimulatedMouse, the event collection fed by switches made "on the
// mouse"), an enumerator that lists them while the mouse is plugged in, and a
// hotplug monitor that reports plugging and unplugging node by node, as udev
// does. The whole link — descriptor parsing, discovery, probe, event reader,
// notices, plug and unplug — runs against it without hardware.
//
// Plugging, unplugging and the configuration collection belong to the
// user-interface thread; switches may be sent from any thread.

#include "device/DeviceNotice.h"
#include "device/HidEnumerator.h"
#include "device/HotplugMonitor.h"
#include "device/WakeupFd.h"
#include "device/simulated/SimulatedEventChannel.h"
#include "device/simulated/SimulatedMouse.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace qx17 {

struct SimulatedDeviceOptions {
    SimulatedMouseOptions mouse;
    // The system lists the configuration node before the event node; then
    // discovery never opens the event collection.
    bool configListedFirst = false;
};

class SimulatedDevice {
public:
    static constexpr const char* kEventNode = "/dev/hidraw-sim0";
    static constexpr const char* kConfigNode = "/dev/hidraw-sim1";
    static constexpr std::uint16_t kEventInputLength = 8;  // report ID 6 + 7 bytes

    explicit SimulatedDevice(SimulatedDeviceOptions options = {});
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    SimulatedMouse& mouse() { return m_mouse; }

    void plug() { m_mouse.plug(); }
    void unplug() { m_mouse.unplug(); }
    bool plugged() const { return m_mouse.plugged(); }

    // A switch made on the mouse: event report 6 with the code in byte 1 and
    // the value in byte 3. Lost while the mouse is unplugged.
    void pressSwitch(const DeviceNotice& notice);
    // Any event report, report ID first.
    void sendEventReport(std::vector<std::uint8_t> report);

    // The report descriptors of the two nodes.
    std::vector<std::uint8_t> configDescriptor() const;
    static std::span<const std::uint8_t> eventDescriptor();

    // Backends over this device; it must outlive them.
    std::unique_ptr<HidEnumerator> makeEnumerator();
    std::unique_ptr<HotplugMonitor> makeMonitor();

private:
    class Enumerator;
    class Monitor;
    class ConfigChannel;

    void plugChanged(bool plugged);
    std::shared_ptr<EventReportQueue> currentEvents() const;
    std::uint64_t generation() const;

    SimulatedDeviceOptions m_options;
    SimulatedMouse m_mouse;

    mutable std::mutex m_mutex;
    std::shared_ptr<EventReportQueue> m_events;
    std::uint64_t m_generation = 1;  // counts plug-ins; handles of an older one stay dead
    std::vector<Monitor*> m_monitors;
};

}  // namespace qx17
