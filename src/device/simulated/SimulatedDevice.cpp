/*
 * Presents the simulated mouse the way the system would show it: report descriptors for two nodes,
 * an enumerator that parses them into collections, channels opened on those nodes, and hotplug
 * monitors. SimulatedMouse reports each plug change to plugChanged. Under m_mutex, a plug-in bumps
 * the generation and swaps in a fresh event queue, an unplug disconnects the current queue, and
 * either one posts two notices to each registered monitor. Config channels remember the generation
 * they were opened in, while event channels hold the queue that was current when they were opened.
 */
#include "device/simulated/SimulatedDevice.h"

#include "device/EventReport.h"
#include "device/ReportDescriptor.h"

#include <algorithm>

namespace qx17 {

namespace {

void append(std::vector<std::uint8_t>& d, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) d.push_back(b);
}

// Appends a Report Count item for `count` (one or two data bytes).
void reportCount(std::vector<std::uint8_t>& d, unsigned count) {
    // Counts up to 255 take the one-byte form; a larger count is written low byte first, so 299
    // (0x12B) becomes 0x96, 0x2B, 0x01.
    if (count <= 0xFF) {
        append(d, {0x95, static_cast<std::uint8_t>(count)});
    } else {
        append(d, {0x96, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)});
    }
}

// The event collection: vendor page 0xFF01, one 8-byte input report with ID 6.
constexpr std::uint8_t kEventDescriptor[] = {
    0x06, 0x01,
    0xFF,  // Usage Page (0xFF01)
    0x0A, 0x01,
    0xFF,                  // Usage (0xFF01)
    0xA1, 0x01,            // Collection (Application)
    0x85, kEventReportId,  //   Report ID (6)
    0x15, 0x00,            //   Logical Minimum (0)
    0x26, 0xFF,
    0x00,                                          //   Logical Maximum (255)
    0x75, 0x08,                                    //   Report Size (8)
    0x95, SimulatedDevice::kEventInputLength - 1,  // Report Count (7)
    0x09, 0x01,                                    //   Usage (1)
    0x81, 0x02,                                    //   Input (Data, Variable, Absolute)
    0xC0,                                          // End Collection
};

}  // namespace

// Forwards to the simulated firmware while the plug-in it was opened in lasts:
// a handle from before an unplug stays dead after the mouse comes back, as a
// hidraw handle does.
class SimulatedDevice::ConfigChannel final : public HidChannel {
public:
    // The generation is taken at open time; every later call compares against it.
    ConfigChannel(SimulatedDevice& device, std::uint64_t generation) : m_device(device), m_generation(generation) {}

    // Lengths do not check alive(), so a dead handle still reports them.
    ReportLengths lengths() const override { return m_device.m_mouse.configChannel().lengths(); }
    bool setFeature(std::span<const std::uint8_t> report) override {
        return alive() && m_device.m_mouse.configChannel().setFeature(report);
    }
    bool getFeature(std::span<std::uint8_t> report) override {
        return alive() && m_device.m_mouse.configChannel().getFeature(report);
    }
    bool writeOutput(std::span<const std::uint8_t> report) override {
        return alive() && m_device.m_mouse.configChannel().writeOutput(report);
    }
    int readInput(std::span<std::uint8_t> report, int timeoutMs) override {
        // A dead handle returns -1, as a gone hidraw node does, without reaching the firmware.
        return alive() ? m_device.m_mouse.configChannel().readInput(report, timeoutMs) : -1;
    }

private:
    // generation() locks the device mutex. Because only a plug-in bumps the generation, a handle
    // from before an unplug stays dead after the mouse returns.
    bool alive() const { return m_device.generation() == m_generation; }

    SimulatedDevice& m_device;
    std::uint64_t m_generation;
};

class SimulatedDevice::Enumerator final : public HidEnumerator {
public:
    explicit Enumerator(SimulatedDevice& device) : m_device(device) {}

    // The vendor and product arguments are ignored, since the simulated IDs are always listed. An
    // unplugged mouse gives an empty list, not an error.
    Result<std::vector<HidCollectionInfo>> enumerate(std::uint16_t, std::uint16_t) override {
        std::vector<HidCollectionInfo> listed;
        if (!m_device.plugged()) return listed;
        // The lengths come from the descriptors, as on Linux.
        const auto addNode = [&](const char* path, std::span<const std::uint8_t> descriptor) -> Result<void> {
            auto parsed = parseReportDescriptor(descriptor);
            if (!parsed) return parsed.error();
            HidCollectionInfo node;
            node.path = path;
            node.vendorId = kMouseVendorId;
            node.productId = kMouseProductId;
            node.releaseNumber = 0x0100;
            appendNodeCollections(node, *parsed, listed);
            return {};
        };
        const std::vector<std::uint8_t> config = m_device.configDescriptor();
        const bool configFirst = m_device.m_options.configListedFirst;
        for (int node = 0; node < 2; ++node) {
            // When configFirst is true, node 0 is the config node; when it is false, (0 == 0) ==
            // false is false, so node 0 is the event node and node 1 the config node.
            const bool isConfig = (node == 0) == configFirst;
            auto added = isConfig ? addNode(kConfigNode, config) : addNode(kEventNode, eventDescriptor());
            // A descriptor that fails to parse aborts the whole enumeration, discarding any node
            // already added.
            if (!added) return added.error();
        }
        return listed;
    }

    Result<std::unique_ptr<HidChannel>> open(const HidCollectionInfo& collection) override {
        if (!m_device.plugged())
            return makeError(ErrorCode::NotFound, "The mouse's node " + collection.path + " is gone.");
        if (collection.path == kConfigNode)
            return std::unique_ptr<HidChannel>(std::make_unique<ConfigChannel>(m_device, m_device.generation()));
        if (collection.path == kEventNode)
            return std::unique_ptr<HidChannel>(
                std::make_unique<SimulatedEventChannel>(m_device.currentEvents(), collection.lengths));
        return makeError(ErrorCode::NotFound, "No simulated node " + collection.path + ".");
    }

private:
    SimulatedDevice& m_device;
};

class SimulatedDevice::Monitor final : public HotplugMonitor {
public:
    explicit Monitor(SimulatedDevice& device) : m_device(device) {
        // Registration happens under the device mutex because plugChanged walks m_monitors while
        // holding it. The destructor removes the entry the same way, so plugChanged never posts to
        // a destroyed monitor.
        std::lock_guard lock(m_device.m_mutex);
        m_device.m_monitors.push_back(this);
    }
    ~Monitor() override {
        std::lock_guard lock(m_device.m_mutex);
        auto& monitors = m_device.m_monitors;
        monitors.erase(std::remove(monitors.begin(), monitors.end(), this), monitors.end());
    }

    int descriptor() const override { return m_ready.descriptor(); }

    std::vector<HotplugEvent> takeEvents() override {
        std::lock_guard lock(m_mutex);
        // Copying and clearing under the monitor's own mutex, then clearing the wakeup, leaves the
        // descriptor idle until the next post.
        std::vector<HotplugEvent> events(m_events.begin(), m_events.end());
        m_events.clear();
        m_ready.clear();
        return events;
    }

    void post(const HotplugEvent& event) {
        // Called from plugChanged while the device mutex is held, so the locks are always taken
        // device first, then monitor.
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        m_ready.signal();
    }

private:
    SimulatedDevice& m_device;
    std::mutex m_mutex;
    std::deque<HotplugEvent> m_events;
    WakeupFd m_ready;
};

SimulatedDevice::SimulatedDevice(SimulatedDeviceOptions options)
    : m_options(options), m_mouse(options.mouse), m_events(std::make_shared<EventReportQueue>()) {
    // The observer captures this; the destructor clears it so the mouse cannot call back into a
    // destroyed device.
    m_mouse.setPlugObserver([this](bool plugged) { plugChanged(plugged); });
}

SimulatedDevice::~SimulatedDevice() { m_mouse.setPlugObserver({}); }

void SimulatedDevice::plugChanged(bool plugged) {
    std::lock_guard lock(m_mutex);
    if (plugged) {
        // The generation increases only on plug-in, which invalidates every config handle opened
        // before it.
        ++m_generation;
        m_events = std::make_shared<EventReportQueue>();
    } else {
        // The old queue is disconnected rather than replaced, so channels still holding it are
        // told; the next plug-in brings a new queue.
        m_events->disconnect();
    }
    // One notice per node, in the order the system would list them.
    const HotplugAction action = plugged ? HotplugAction::Arrival : HotplugAction::Removal;
    const bool configFirst = m_options.configListedFirst;
    for (Monitor* monitor : m_monitors) {
        // Two notices per monitor, one for each node, in the same order the enumerator lists the
        // nodes.
        monitor->post({action, configFirst ? kConfigNode : kEventNode});
        monitor->post({action, configFirst ? kEventNode : kConfigNode});
    }
}

std::shared_ptr<EventReportQueue> SimulatedDevice::currentEvents() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::uint64_t SimulatedDevice::generation() const {
    std::lock_guard lock(m_mutex);
    return m_generation;
}

void SimulatedDevice::pressSwitch(const DeviceNotice& notice) {
    // All eight bytes start at zero, so bytes 2 and 4 to 7 stay zero; the casts keep only the low
    // 8 bits of the code and value.
    std::vector<std::uint8_t> report(kEventInputLength, 0);
    report[0] = kEventReportId;
    report[1] = static_cast<std::uint8_t>(notice.code);
    report[3] = static_cast<std::uint8_t>(notice.value);
    sendEventReport(std::move(report));
}

// The current queue is fetched under the mutex, and the push happens after the lock is released.
void SimulatedDevice::sendEventReport(std::vector<std::uint8_t> report) { currentEvents()->push(std::move(report)); }

std::vector<std::uint8_t> SimulatedDevice::configDescriptor() const {
    // The configuration collection: vendor page 0xFF00, unnumbered 8-bit
    // reports of the lengths the firmware was built with (ID byte excluded).
    const ReportLengths lengths = m_options.mouse.lengths;
    std::vector<std::uint8_t> d = {0x06, 0x00, 0xFF, 0x0A, 0x00, 0xFF, 0xA1, 0x01,
                                   0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08};
    const auto item = [&](std::uint16_t length, std::uint8_t usage, std::uint8_t mainItem) {
        // A length of 0 or 1 leaves no data beyond the ID byte, so no item is emitted. A feature
        // length of 65 gives a Report Count of 64.
        if (length <= 1) return;
        reportCount(d, length - 1u);
        append(d, {0x09, usage, mainItem, 0x02});
    };
    // Items follow in the order feature, input, output; the end item closes the collection.
    item(lengths.feature, 0x01, 0xB1);
    item(lengths.input, 0x02, 0x81);
    item(lengths.output, 0x03, 0x91);
    d.push_back(0xC0);
    return d;
}

// The span views a static table, so it stays valid for the life of the program.
std::span<const std::uint8_t> SimulatedDevice::eventDescriptor() { return kEventDescriptor; }

// The enumerator and monitor keep a reference to this device, not a copy.
std::unique_ptr<HidEnumerator> SimulatedDevice::makeEnumerator() { return std::make_unique<Enumerator>(*this); }

std::unique_ptr<HotplugMonitor> SimulatedDevice::makeMonitor() { return std::make_unique<Monitor>(*this); }

}  // namespace qx17
