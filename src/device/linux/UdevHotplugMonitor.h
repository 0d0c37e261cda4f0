#pragma once
// Arrival and removal of our mouse's hidraw nodes, from a udev monitor on the
// hidraw subsystem. A node counts as the mouse's when its parent HID device
// has our vendor and product (HID_ID, or the parent's name on removal when
// the device can no longer be asked).

#include "common/Result.h"
#include "device/HotplugMonitor.h"

#include <cstdint>
#include <memory>
#include <string_view>

struct udev;
struct udev_monitor;

namespace qx17::linuxhid {

class UdevHotplugMonitor final : public HotplugMonitor {
public:
    static Result<std::unique_ptr<UdevHotplugMonitor>> create(std::uint16_t vendorId, std::uint16_t productId);
    ~UdevHotplugMonitor() override;

    int descriptor() const override;
    std::vector<HotplugEvent> takeEvents() override;

private:
    UdevHotplugMonitor(udev* context, udev_monitor* monitor, std::uint16_t vendorId, std::uint16_t productId);

    udev* m_udev;
    udev_monitor* m_monitor;
    std::uint16_t m_vendorId;
    std::uint16_t m_productId;
};

// Vendor and product from a HID_ID value ("0003:000004D9:0000A09F") or from a
// HID device name in a device path (".../0003:04D9:A09F.0001/hidraw/hidraw2").
// False when neither form is found.
bool parseHidId(std::string_view text, std::uint16_t& vendorId, std::uint16_t& productId);
bool parseHidDevicePath(std::string_view devpath, std::uint16_t& vendorId, std::uint16_t& productId);

}  // namespace qx17::linuxhid
