#pragma once
// The mouse as the kernel would show it, emulated with a umockdev testbed:
// a USB device with two interfaces, a HID device on each (report descriptor,
// HID_ID / HID_NAME / HID_UNIQ) and a /dev/hidrawN node under each. The
// configuration node's ioctls, writes and reads are answered in-process by
// the simulated firmware (SimulatedMouse); event reports are written into the
// event node. The program's real backends (hidapi enumeration, libudev
// monitor, hidraw channels) run against it unchanged.
//
// The process must run under the umockdev preload (see DeviceTestMain.cpp);
// child processes started from it share the testbed and this firmware.
//
// What the emulation cannot do, and the tests respect: poll() is not
// intercepted and a node is a pseudo-terminal (one byte stream shared by all
// openers), node names are never reused (a replug gets new numbers), and an
// unplug hides /sys/class/hidraw/hidrawN before the devices go, bottom-up.

#include "device/simulated/SimulatedMouse.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct _UMockdevTestbed;  // NOLINT(bugprone-reserved-identifier): umockdev's own name for its testbed

namespace qx17::test {

class EmulatedMouse {
public:
    // Plugged in at once unless `plugged` is false.
    explicit EmulatedMouse(SimulatedMouseOptions options = {}, bool plugged = true);
    ~EmulatedMouse();
    EmulatedMouse(const EmulatedMouse&) = delete;
    EmulatedMouse& operator=(const EmulatedMouse&) = delete;

    // A new plug-in: fresh sysfs devices and node numbers, "add" uevents.
    void plugIn();
    // "remove" uevents and the devices gone, nodes first.
    void unplug();

    // A switch made on the mouse: event report 6, code, 0, value.
    void sendSwitch(std::uint8_t code, std::uint8_t value);

    // Counting from now, the configuration node's call number `calls` (0 =
    // the next one; feature ioctls, writes and reads count) and every later
    // call fail as they do for a device that has just left (ENODEV, reads
    // EIO). The sysfs tree stays until unplug().
    void leaveAtCall(int calls);
    // Configuration node calls since the plug-in or the last leaveAtCall().
    int configCalls() const;

    // Takes the nodes away from every user but root (owned by root, mode
    // 0600), as on a system without the udev rule.
    void denyAccess();

    std::string configNode() const { return m_configNode; }
    std::string eventNode() const { return m_eventNode; }

    MouseMemory memory() const;
    // The command code of every frame the firmware received, in order.
    std::vector<std::uint8_t> commandsSeen() const;

    // One emulated node; used by the umockdev handlers.
    struct Node;

private:
    friend struct NodeAccess;

    _UMockdevTestbed* m_testbed;
    SimulatedMouseOptions m_options;
    mutable std::mutex m_mutex;  // the firmware is shared with umockdev's worker thread
    std::unique_ptr<SimulatedMouse> m_mouse;
    std::vector<std::unique_ptr<Node>> m_nodes;  // of every plug-in so far
    std::vector<std::string> m_devices;          // sysfs paths of the current plug-in, top first
    std::vector<std::uint8_t> m_commands;
    std::string m_configNode, m_eventNode;
    int m_generation = 0;
    int m_nextNode = 0;
    int m_nextHid = 1;
    int m_calls = 0;
    int m_leaveAt = -1;
    bool m_plugged = false;
};

}  // namespace qx17::test
