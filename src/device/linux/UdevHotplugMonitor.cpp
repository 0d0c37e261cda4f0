/*
 * Watches udev for hidraw nodes being added or removed and keeps only those whose HID parent has
 * the configured vendor and product. create builds the udev context and a netlink monitor filtered
 * to the hidraw subsystem, releasing whatever it made on any failure; the object then owns both
 * references and drops them in its destructor. takeEvents drains every pending device from the
 * monitor. It identifies each one from the parent's HID_ID property, or else from a HID device
 * name in the device path, and turns matches into Arrival or Removal events carrying the node
 * path.
 */
#include "device/linux/UdevHotplugMonitor.h"

#include <libudev.h>

#include <charconv>
#include <string>

namespace qx17::linuxhid {

namespace {

// The whole text must be hex: empty text, trailing characters or a value too big for 32 bits all
// make this fail.
bool parseHex(std::string_view text, std::uint32_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc{} && end == text.data() + text.size();
}

// IDs above 0xFFFF are rejected rather than truncated, and the outputs are written only on
// success.
bool narrow(std::uint32_t vendor, std::uint32_t product, std::uint16_t& vendorId, std::uint16_t& productId) {
    if (vendor > 0xFFFF || product > 0xFFFF) return false;
    vendorId = static_cast<std::uint16_t>(vendor);
    productId = static_cast<std::uint16_t>(product);
    return true;
}

}  // namespace

// Splits at the first two colons: "0003:000004D9:0000A09F" gives bus 3, vendor 0x04D9 and product
// 0xA09F. The bus is parsed only to check that it is hex, and a third colon makes the product
// field fail.
bool parseHidId(std::string_view text, std::uint16_t& vendorId, std::uint16_t& productId) {
    const auto first = text.find(':');
    // With no first colon, second is npos as well, so one check covers both missing colons.
    const auto second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    std::uint32_t bus = 0, vendor = 0, product = 0;
    if (!parseHex(text.substr(0, first), bus) || !parseHex(text.substr(first + 1, second - first - 1), vendor) ||
        !parseHex(text.substr(second + 1), product))
        return false;
    return narrow(vendor, product, vendorId, productId);
}

bool parseHidDevicePath(std::string_view devpath, std::uint16_t& vendorId, std::uint16_t& productId) {
    // The HID device's name is "BBBB:VVVV:PPPP.NNNN"; look at each path part.
    std::size_t start = 0;
    // Using <= lets the part after the last slash be examined; after that part, start lands one
    // past the end and the loop stops.
    while (start <= devpath.size()) {
        const std::size_t end = std::min(devpath.find('/', start), devpath.size());
        const std::string_view part = devpath.substr(start, end - start);
        const auto dot = part.find('.');
        // Exact shape: four characters, a colon, four, a colon, four, a dot at index 14, and four
        // more, 19 in all, as in "0003:04D9:A09F.0001". A part with this shape but non-hex
        // characters is skipped and the search goes on.
        if (part.size() == 19 && dot == 14 && part[4] == ':' && part[9] == ':') {
            std::uint32_t bus = 0, vendor = 0, product = 0, instance = 0;
            if (parseHex(part.substr(0, 4), bus) && parseHex(part.substr(5, 4), vendor) &&
                parseHex(part.substr(10, 4), product) && parseHex(part.substr(15), instance))
                return narrow(vendor, product, vendorId, productId);
        }
        start = end + 1;
    }
    return false;
}

Result<std::unique_ptr<UdevHotplugMonitor>> UdevHotplugMonitor::create(std::uint16_t vendorId,
                                                                       std::uint16_t productId) {
    udev* context = udev_new();
    if (!context) return makeError(ErrorCode::Io, "Cannot start watching for the mouse (udev unavailable).");
    // The "udev" source delivers events after udev has processed them, rather than the raw kernel
    // events.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor) udev_monitor_unref(monitor);
        udev_unref(context);
        return makeError(ErrorCode::Io, "Cannot start watching for the mouse (udev monitor failed).");
    }
    // The constructor is private, so create is the only way to get a monitor, and both handles
    // pass to it here.
    return std::unique_ptr<UdevHotplugMonitor>(new UdevHotplugMonitor(context, monitor, vendorId, productId));
}

UdevHotplugMonitor::UdevHotplugMonitor(udev* context, udev_monitor* monitor, std::uint16_t vendorId,
                                       std::uint16_t productId)
    : m_udev(context), m_monitor(monitor), m_vendorId(vendorId), m_productId(productId) {}

UdevHotplugMonitor::~UdevHotplugMonitor() {
    udev_monitor_unref(m_monitor);
    udev_unref(m_udev);
}

int UdevHotplugMonitor::descriptor() const { return udev_monitor_get_fd(m_monitor); }

std::vector<HotplugEvent> UdevHotplugMonitor::takeEvents() {
    std::vector<HotplugEvent> events;
    // The monitor's socket does not block: this drains what has arrived.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        const char* action = udev_device_get_action(device);
        // A missing action becomes empty; that matches neither "add" nor "remove", so the device
        // is dropped.
        const std::string_view what = action ? action : "";
        std::uint16_t vendor = 0, product = 0;
        bool known = false;
        if (udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr)) {
            if (const char* hidId = udev_device_get_property_value(parent, "HID_ID"))
                known = parseHidId(hidId, vendor, product);
        }
        // Used when there is no HID parent or it has no usable HID_ID, such as on removal, when
        // the device can no longer be asked.
        if (!known) {
            if (const char* devpath = udev_device_get_devpath(device))
                known = parseHidDevicePath(devpath, vendor, product);
        }
        const char* node = udev_device_get_devnode(device);
        // Other actions, such as "change", are ignored, and a node with no devnode is reported
        // with an empty path.
        if (known && vendor == m_vendorId && product == m_productId && (what == "add" || what == "remove")) {
            events.push_back(
                HotplugEvent{what == "add" ? HotplugAction::Arrival : HotplugAction::Removal, node ? node : ""});
        }
        udev_device_unref(device);
    }
    return events;
}

}  // namespace qx17::linuxhid
