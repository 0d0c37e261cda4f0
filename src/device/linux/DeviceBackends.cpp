/*
 * Chooses the device backends. With simulate, one shared SimulatedDevice built with the requested
 * sensor type supplies both the enumerator and the monitor. Otherwise it uses a hidapi enumerator
 * that logs to the given log (or nullDebugLog) and a udev monitor filtered to the mouse's vendor
 * and product IDs.
 */
#include "device/DeviceBackends.h"

#include "device/linux/HidapiEnumerator.h"
#include "device/linux/UdevHotplugMonitor.h"
#include "device/simulated/SimulatedDevice.h"

namespace qx17 {

Result<DeviceBackends> makeDeviceBackends(const BackendOptions& options) {
    DeviceBackends backends;
    if (options.simulate) {
        SimulatedDeviceOptions simulated;
        // Only the low byte of the requested sensor type is kept.
        simulated.mouse.sensorType = static_cast<std::uint8_t>(options.simulatedSensorType);
        backends.simulated = std::make_shared<SimulatedDevice>(simulated);
        backends.enumerator = backends.simulated->makeEnumerator();
        backends.monitor = backends.simulated->makeMonitor();
        return backends;
    }
    backends.enumerator = std::make_unique<linuxhid::HidapiEnumerator>(options.log ? *options.log : nullDebugLog());
    // Without udev the program still works; it only misses plug and unplug.
    if (auto monitor = linuxhid::UdevHotplugMonitor::create(kMouseVendorId, kMouseProductId)) {
        backends.monitor = std::move(*monitor);
    }
    return backends;
}

}  // namespace qx17
