#pragma once
// The one place where a program chooses between the real mouse (hidapi,
// hidraw and udev) and the simulated one (--simulate).

#include "common/Result.h"
#include "device/HidEnumerator.h"
#include "device/HotplugMonitor.h"

#include <memory>

namespace qx17 {

class SimulatedDevice;

struct DeviceBackends {
    std::unique_ptr<HidEnumerator> enumerator;
    // Null when the system's device monitor could not be started; the program
    // then works without plug and unplug notices.
    std::unique_ptr<HotplugMonitor> monitor;
    // Set for the simulated backends: plug, unplug and switches made "on the
    // mouse" go through here.
    std::shared_ptr<SimulatedDevice> simulated;
};

struct BackendOptions {
    bool simulate = false;
    int simulatedSensorType = 0;
};

Result<DeviceBackends> makeDeviceBackends(const BackendOptions& options);

} // namespace qx17
