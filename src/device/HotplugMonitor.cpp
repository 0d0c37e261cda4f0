/*
 * Sleeps on a monitor's descriptor. A negative descriptor returns false at once.
 */
#include "device/HotplugMonitor.h"

#include "device/WakeupFd.h"

namespace qx17 {

bool waitForHotplug(const HotplugMonitor& monitor, int timeoutMs) {
    const int descriptor = monitor.descriptor();
    if (descriptor < 0) return false;
    return waitReadable(&descriptor, 1, timeoutMs) == 0;
}

}  // namespace qx17
