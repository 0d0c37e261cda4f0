#pragma once
// The one place where a program chooses between the real mouse (hidapi,
// hidraw and udev) and the simulated one (--simulate).

#include "common/DebugLog.h"
#include "common/Result.h"
#include "device/HidEnumerator.h"
#include "device/HotplugMonitor.h"

#include <memory>

namespace qx17 {

class SimulatedDevice;

// Keep the three together: the enumerator and the monitor of the simulated
// backends refer to `simulated`, which is declared first so it goes last.
struct DeviceBackends {
    // Set for the simulated backends: plug, unplug and switches made "on the
    // mouse" go through here.
    std::shared_ptr<SimulatedDevice> simulated;
    std::unique_ptr<HidEnumerator> enumerator;
    // Null when the system's device monitor could not be started; the program
    // then works without plug and unplug notices.
    std::unique_ptr<HotplugMonitor> monitor;

    DeviceBackends() = default;
    DeviceBackends(DeviceBackends&&) noexcept = default;
    // The enumerator and the monitor refer to the simulated device, so the
    // old ones go before the old device does (a member-wise move would free
    // the device first).
    DeviceBackends& operator=(DeviceBackends&& other) noexcept {
        monitor = std::move(other.monitor);
        enumerator = std::move(other.enumerator);
        simulated = std::move(other.simulated);
        return *this;
    }
};

struct BackendOptions {
    bool simulate = false;
    int simulatedSensorType = 0;
    DebugLog* log = nullptr;  // discovery traces of the real backends
};

Result<DeviceBackends> makeDeviceBackends(const BackendOptions& options);

}  // namespace qx17
