/*
 * Emulates the mouse inside a umockdev testbed for the device tests. Plugging in adds a USB
 * device, two interfaces, two HID devices and two hidraw nodes, and routes each node's ioctl,
 * write and read calls to a simulated mouse. The NodeAccess handlers run under m_mutex and check
 * that their node belongs to the current plug. On the configuration node they also count calls, so
 * a test can make the device vanish at a chosen call. Input from the firmware is written into the
 * node's pseudo-terminal for the program to read. Unplugging removes the sysfs devices in reverse
 * order but keeps the node records and their handlers until destruction.
 */
#include "device/EmulatedMouse.h"

#include "device/CommandFrame.h"
#include "device/HidEnumerator.h"
#include "device/Scrambler.h"
#include "device/simulated/SimulatedDevice.h"

#include <umockdev.h>

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <span>
#include <stdexcept>

namespace qx17::test {

// Each node's state is passed to the umockdev callbacks as their user data. Nodes stay in m_nodes
// for the mouse's whole lifetime, so that pointer stays valid across unplug and replug.
struct EmulatedMouse::Node {
    EmulatedMouse* owner = nullptr;
    // The plug generation the node was made in; a node from an earlier plug never answers again.
    int generation = 0;
    bool config = false;
    std::string devnode;
    std::vector<std::uint8_t> descriptor;
    UMockdevIoctlBase* handler = nullptr;
    int master = -1;  // the testbed's end of the node's pseudo-terminal
};

struct NodeAccess {
    using Node = EmulatedMouse::Node;

    // A node answers only while the mouse is plugged and the node belongs to the current plug. The
    // configuration node also needs the call count to be below m_leaveAt, unless m_leaveAt is
    // negative.
    static bool alive(const Node& node) {
        const EmulatedMouse& mouse = *node.owner;
        return mouse.m_plugged && node.generation == mouse.m_generation &&
               !(node.config && mouse.m_leaveAt >= 0 && mouse.m_calls >= mouse.m_leaveAt);
    }

    // Counts one call on the configuration node; false when the device has
    // left at this call or before.
    static bool countCall(Node& node) {
        // With m_leaveAt 3, the first two counted calls succeed. The third raises the count to 3
        // and fails, and so does every call after it.
        const bool ok = alive(node);
        // Failed calls are counted too, so configCalls reports attempts, not successes.
        ++node.owner->m_calls;
        return ok && alive(node);
    }

    // Records the command byte of a set-feature frame, skipping the leading report ID byte. A
    // frame counts when its bytes sum to 0xFF modulo 256. It is checked unscrambled first and then
    // as sent. Frames too short or valid neither way are not recorded.
    static void noteFrame(EmulatedMouse& mouse, std::span<const std::uint8_t> report) {
        if (report.size() < 1 + kFrameSize) return;
        std::array<std::uint8_t, kFrameSize> frame{};
        std::copy_n(report.begin() + 1, kFrameSize, frame.begin());
        const auto valid = [](const std::array<std::uint8_t, kFrameSize>& f) {
            return std::accumulate(f.begin(), f.end(), 0u) % 256u == 0xFF;
        };
        auto plain = frame;
        unscramble(plain, mouse.m_options.key, mouse.m_options.table);
        if (valid(plain))
            mouse.m_commands.push_back(plain[0]);
        else if (valid(frame))
            mouse.m_commands.push_back(frame[0]);
    }

    // The firmware's queued input reports go into the node: without report
    // IDs, as hidraw hands out the reports of an unnumbered collection.
    static void drainInput(Node& node) {
        // Reads until readInput returns 0 or less; failed writes to the terminal are ignored.
        HidChannel& channel = node.owner->m_mouse->configChannel();
        std::vector<std::uint8_t> report(channel.lengths().input);
        while (channel.readInput(report, 0) > 0) {
            const ssize_t written = ::write(node.master, report.data() + 1, report.size() - 1);
            (void)written;
        }
    }

    // Answers the hidraw ioctls: descriptor size, descriptor, raw info, and feature reports on the
    // configuration node. A request not of type 'H' fails with ENOTTY, any other hidraw request
    // with EINVAL, and a node that is gone with ENODEV. Returning TRUE tells umockdev that the
    // call was handled here.
    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
        Node& node = *static_cast<Node*>(data);
        EmulatedMouse& mouse = *node.owner;
        std::lock_guard lock(mouse.m_mutex);
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        const auto fail = [&](int error) {
            umockdev_ioctl_client_complete(client, -1, error);
            return TRUE;
        };
        if (_IOC_TYPE(request) != 'H') return fail(ENOTTY);
        const std::size_t size = _IOC_SIZE(request);
        const unsigned number = _IOC_NR(request);
        // A feature request encodes its buffer length, so it is matched by request number alone
        // and any length is accepted.
        const bool feature = number == _IOC_NR(HIDIOCSFEATURE(0)) || number == _IOC_NR(HIDIOCGFEATURE(0));
        // Only feature calls on the configuration node count toward m_leaveAt; any other call just
        // needs the node alive.
        if ((feature && node.config) ? !countCall(node) : !alive(node)) return fail(ENODEV);

        GError* error = nullptr;
        // The caller's buffer is resolved at the size encoded in the request, so bytes spans
        // exactly what the caller passed.
        UMockdevIoctlData* memory = umockdev_ioctl_data_resolve(arg, 0, size, &error);
        if (!memory) {
            g_clear_error(&error);
            return fail(EFAULT);
        }
        std::span<std::uint8_t> bytes(memory->data, size);
        long result = 0;
        if (request == HIDIOCGRDESCSIZE) {
            const int length = static_cast<int>(node.descriptor.size());
            std::memcpy(bytes.data(), &length, sizeof length);
        } else if (request == HIDIOCGRDESC) {
            auto* out = reinterpret_cast<hidraw_report_descriptor*>(bytes.data());
            // The caller puts its buffer's capacity in out->size. A value above
            // HID_MAX_DESCRIPTOR_SIZE or below the descriptor length fails with EINVAL instead of
            // truncating.
            if (out->size > HID_MAX_DESCRIPTOR_SIZE || out->size < node.descriptor.size()) return fail(EINVAL);
            std::copy(node.descriptor.begin(), node.descriptor.end(), out->value);
        } else if (request == HIDIOCGRAWINFO) {
            const hidraw_devinfo info{3, static_cast<__s16>(kMouseVendorId), static_cast<__s16>(kMouseProductId)};
            std::memcpy(bytes.data(), &info, sizeof info);
        } else if (feature && node.config) {
            HidChannel& channel = mouse.m_mouse->configChannel();
            const bool set = number == _IOC_NR(HIDIOCSFEATURE(0));
            // The frame is noted before the firmware sees it, so it is recorded even if setFeature
            // then fails.
            if (set) noteFrame(mouse, bytes);
            const bool ok = set ? channel.setFeature(bytes) : channel.getFeature(bytes);
            // A rejected report fails with EPIPE. On success the ioctl returns the full request
            // size after the queued input is written.
            if (!ok) return fail(EPIPE);
            // Input that the firmware queued in reply is in the terminal before the ioctl returns,
            // so the program can read it right away.
            drainInput(node);
            result = static_cast<long>(size);
        } else {
            return fail(EINVAL);
        }
        umockdev_ioctl_client_complete(client, result, 0);
        return TRUE;
    }

    static gboolean onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
        Node& node = *static_cast<Node*>(data);
        EmulatedMouse& mouse = *node.owner;
        std::lock_guard lock(mouse.m_mutex);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        // A write counts toward m_leaveAt only on the configuration node. A write to a live event
        // node fails with EPIPE, because only the configuration channel takes output.
        if (node.config ? !countCall(node) : !alive(node)) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        const std::span<const std::uint8_t> report(arg->data, arg->data_len);
        const bool ok = node.config && mouse.m_mouse->configChannel().writeOutput(report);
        if (ok) drainInput(node);
        umockdev_ioctl_client_complete(client, ok ? static_cast<long>(report.size()) : -1, ok ? 0 : EPIPE);
        return TRUE;
    }

    // Reads come from the pseudo-terminal; only a device that has left
    // answers them here (as hidraw does, with EIO).
    static gboolean onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
        Node& node = *static_cast<Node*>(data);
        std::lock_guard lock(node.owner->m_mutex);
        // Returning FALSE lets umockdev serve the read from the pseudo-terminal. Reads on the
        // configuration node also count as calls.
        if (node.config ? countCall(node) : alive(node)) return FALSE;
        umockdev_ioctl_client_complete(client, -1, EIO);
        return TRUE;
    }

    // The handlers get a raw pointer to the Node, so each Node lives in its own unique_ptr and
    // keeps its address. A failed attach throws with umockdev's message.
    static void attach(EmulatedMouse& mouse, Node& node) {
        node.handler = umockdev_ioctl_base_new();
        g_signal_connect(node.handler, "handle-ioctl", G_CALLBACK(onIoctl), &node);
        g_signal_connect(node.handler, "handle-write", G_CALLBACK(onWrite), &node);
        g_signal_connect(node.handler, "handle-read", G_CALLBACK(onRead), &node);
        GError* error = nullptr;
        if (!umockdev_testbed_attach_ioctl(mouse.m_testbed, node.devnode.c_str(), node.handler, &error)) {
            const std::string message = error ? error->message : "unknown";
            g_clear_error(&error);
            throw std::runtime_error("cannot attach to " + node.devnode + ": " + message);
        }
        // Whatever is written to master is what the program reads from the device node.
        node.master = umockdev_testbed_get_dev_fd(mouse.m_testbed, node.devnode.c_str());
    }
};

namespace {

// Both lists hold name/value pairs; umockdev expects them null-terminated, so a null is added
// here. An empty parent adds a device at the top level. Returns the sysfs path umockdev gives
// back, and throws when there is none.
std::string addDevice(UMockdevTestbed* testbed, const char* subsystem, const std::string& name,
                      const std::string& parent, std::vector<const char*> attributes,
                      std::vector<const char*> properties) {
    attributes.push_back(nullptr);
    properties.push_back(nullptr);
    gchar* path =
        umockdev_testbed_add_devicev(testbed, subsystem, name.c_str(), parent.empty() ? nullptr : parent.c_str(),
                                     const_cast<gchar**>(attributes.data()), const_cast<gchar**>(properties.data()));
    if (!path) throw std::runtime_error("cannot add " + name + " to the testbed");
    std::string result(path);
    g_free(path);
    return result;
}

}  // namespace

// The simulated mouse is made once and kept across replugs. With plugged false, the testbed stays
// empty until plugIn.
EmulatedMouse::EmulatedMouse(SimulatedMouseOptions options, bool plugged)
    : m_testbed(umockdev_testbed_new()), m_options(options), m_mouse(std::make_unique<SimulatedMouse>(options)) {
    if (plugged) plugIn();
}

EmulatedMouse::~EmulatedMouse() {
    // The devices are removed first. Then each node's ioctl handler is detached and released, and
    // the testbed is released last.
    if (m_plugged) unplug();
    for (auto& node : m_nodes) {
        umockdev_testbed_detach_ioctl(m_testbed, node->devnode.c_str(), nullptr);
        g_object_unref(node->handler);
    }
    g_object_unref(m_testbed);
}

// Each plug gets a new generation and resets the call count and leave point, so nodes from earlier
// plugs fail every call.
void EmulatedMouse::plugIn() {
    if (m_plugged) return;
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_calls = 0;
        m_leaveAt = -1;
        m_mouse->plug();  // the mouse keeps its memory across a replug
    }
    SimulatedDeviceOptions deviceOptions;
    deviceOptions.mouse = m_options;
    // The configuration descriptor depends on the mouse options; the event descriptor is fixed.
    const std::vector<std::uint8_t> configDescriptor = SimulatedDevice(deviceOptions).configDescriptor();
    const auto eventDescriptorSpan = SimulatedDevice::eventDescriptor();
    const std::vector<std::uint8_t> eventDescriptor(eventDescriptorSpan.begin(), eventDescriptorSpan.end());

    // The second plug, for example, uses port "1-2" with interfaces "1-2:1.0" and "1-2:1.1".
    const std::string port = "1-" + std::to_string(m_generation);
    // m_devices lists only this plug's devices, parents before children, so unplug removes exactly
    // these.
    m_devices.clear();
    const std::string usb = addDevice(m_testbed, "usb", port, "",
                                      {"idVendor", "04d9", "idProduct", "a09f", "bcdDevice", "0100", "manufacturer",
                                       "VORTANE", "product", "QX17", "busnum", "1", "devnum", "5"},
                                      {"DEVTYPE", "usb_device", "PRODUCT", "4d9/a09f/100"});
    m_devices.push_back(usb);
    // Interface 0 carries the event collection, interface 1 the
    // configuration collection, so the system lists the event node first.
    for (int interface = 0; interface < 2; ++interface) {
        const bool config = interface == 1;
        const std::string interfaceName = port + ":1." + std::to_string(interface);
        const std::string number = "0" + std::to_string(interface);
        const std::string iface = addDevice(m_testbed, "usb", interfaceName, usb,
                                            {"bInterfaceNumber", number.c_str(), "bInterfaceClass", "03"},
                                            {"DEVTYPE", "usb_interface", "INTERFACE", "3/0/0"});
        m_devices.push_back(iface);

        char hidName[32];
        // m_nextHid and m_nextNode continue from the previous plug rather than restarting, so HID
        // names and hidraw numbers do not repeat across replugs.
        std::snprintf(hidName, sizeof hidName, "0003:04D9:A09F.%04X", m_nextHid++);
        const std::string phys =
            "usb-0000:00:14.0-" + std::to_string(m_generation) + "/input" + std::to_string(interface);
        const auto& descriptor = config ? configDescriptor : eventDescriptor;
        const std::string hid =
            addDevice(m_testbed, "hid", hidName, iface, {},
                      {"HID_ID", "0003:000004D9:0000A09F", "HID_NAME", "VORTANE QX17", "HID_UNIQ", "", "HID_PHYS",
                       phys.c_str(), "MODALIAS", "hid:b0003g0001v000004D9p0000A09F"});
        umockdev_testbed_set_attribute_binary(m_testbed, hid.c_str(), "report_descriptor",
                                              const_cast<guint8*>(descriptor.data()),
                                              static_cast<gsize>(descriptor.size()));
        m_devices.push_back(hid);

        const std::string rawName = "hidraw" + std::to_string(m_nextNode);
        const std::string rawPath = hid + "/hidraw/" + rawName;
        // The hidraw node is added from a umockdev record holding its path below /sys, device
        // name, properties and dev attribute, which gives it the /dev entry that attach hooks.
        const std::string record = "P: " + rawPath.substr(std::strlen("/sys")) + "\nN: " + rawName +
                                   "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + rawName +
                                   "\nA: dev=243:" + std::to_string(m_nextNode) + "\n";
        ++m_nextNode;
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(m_testbed, record.c_str(), &error)) {
            const std::string message = error ? error->message : "unknown";
            g_clear_error(&error);
            throw std::runtime_error("cannot add " + rawName + ": " + message);
        }
        // The node's link to its HID device, as the kernel makes it.
        umockdev_testbed_set_attribute_link(m_testbed, rawPath.c_str(), "device",
                                            (std::string("../../../") + hidName).c_str());
        m_devices.push_back(rawPath);

        auto node = std::make_unique<Node>();
        node->owner = this;
        node->generation = m_generation;
        node->config = config;
        node->devnode = "/dev/" + rawName;
        node->descriptor = descriptor;
        NodeAccess::attach(*this, *node);
        (config ? m_configNode : m_eventNode) = node->devnode;
        m_nodes.push_back(std::move(node));
        // The add uevent is sent only after the handlers are attached to the node.
        umockdev_testbed_uevent(m_testbed, rawPath.c_str(), "add");
    }
    // Until this line alive() is false for the new nodes, so any call made while the plug is still
    // being built fails with ENODEV.
    std::lock_guard lock(m_mutex);
    m_plugged = true;
}

void EmulatedMouse::unplug() {
    if (!m_plugged) return;
    {
        std::lock_guard lock(m_mutex);
        // m_plugged goes false under the lock before any device is removed, so every handler
        // already fails while removal is still going on.
        m_plugged = false;
        m_mouse->unplug();
    }
    // The nodes go first, then the devices above them, as the kernel removes
    // them. The emulation hides a node's class link before its uevent.
    for (auto it = m_devices.rbegin(); it != m_devices.rend(); ++it) {
        // Walking m_devices backwards removes each hidraw node before its HID device, interface
        // and USB device.
        umockdev_testbed_uevent(m_testbed, it->c_str(), "remove");
        umockdev_testbed_remove_device(m_testbed, it->c_str());
    }
    m_devices.clear();
}

// Writes one event report carrying code and value into the current plug's event node; while
// unplugged it does nothing.
void EmulatedMouse::sendSwitch(std::uint8_t code, std::uint8_t value) {
    std::lock_guard lock(m_mutex);
    if (!m_plugged) return;
    for (const auto& node : m_nodes) {
        if (node->config || node->generation != m_generation) continue;
        // The event report is written whole, first byte included, unlike the configuration input
        // in drainInput. The bytes not set stay zero.
        std::array<std::uint8_t, SimulatedDevice::kEventInputLength> report{};
        report[0] = 6;
        report[1] = code;
        report[3] = value;
        const ssize_t written = ::write(node->master, report.data(), report.size());
        (void)written;
    }
}

// Restarts the count, so leaveAtCall(2) makes the second counted configuration call from now the
// first to fail. A negative value never takes the device away.
void EmulatedMouse::leaveAtCall(int calls) {
    std::lock_guard lock(m_mutex);
    m_calls = 0;
    m_leaveAt = calls;
}

// Counts calls since the last plugIn or leaveAtCall, failed ones included.
int EmulatedMouse::configCalls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Makes both hidraw nodes owned by root with mode 0600, or mode 0 when the test is not root. The
// testbed root and the preload's sockets are opened to every user.
void EmulatedMouse::denyAccess() {
    gchar* rootName = umockdev_testbed_get_root_dir(m_testbed);
    const std::filesystem::path root(rootName);
    g_free(rootName);
    const std::filesystem::path dev = root / "dev";
    // Children that run as another user must still reach the testbed itself:
    // its folders and the sockets the preload talks through.
    ::chmod(root.c_str(), 0755);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "ioctl")) {
        if (entry.is_socket()) ::chmod(entry.path().c_str(), 0777);
    }
    for (const std::string& name : {m_configNode, m_eventNode}) {
        std::error_code error;
        // The /dev entry can be a link, so canonical finds the file to restrict. A node that
        // cannot be resolved is skipped.
        const auto target = std::filesystem::canonical(dev / std::filesystem::path(name).filename(), error);
        if (error) continue;
        const int owner = ::chown(target.c_str(), 0, 0);
        (void)owner;
        ::chmod(target.c_str(), ::geteuid() == 0 ? 0600 : 0);
    }
}

MouseMemory EmulatedMouse::memory() const {
    std::lock_guard lock(m_mutex);
    // Read under the lock, because the handlers change the mouse while holding the same lock.
    return m_mouse->memory();
}

std::vector<std::uint8_t> EmulatedMouse::commandsSeen() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy of every command byte noted since construction; replugging does not clear it.
    return m_commands;
}

}  // namespace qx17::test
