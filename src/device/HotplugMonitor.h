#pragma once
// Arrival and removal notices for our mouse. The monitor hands out a file
// descriptor that polls readable while notices wait, so a caller can sleep in
// poll() (or a Qt socket notifier) instead of asking again and again.

#include <string>
#include <vector>

namespace qx17 {

enum class HotplugAction { Arrival, Removal };

struct HotplugEvent {
    HotplugAction action = HotplugAction::Arrival;
    std::string path;  // the node that came or went

    bool operator==(const HotplugEvent&) const = default;
};

class HotplugMonitor {
public:
    virtual ~HotplugMonitor() = default;

    // Polls readable when notices may wait. takeEvents() may still give
    // nothing: the system's notices about other devices are dropped there.
    virtual int descriptor() const = 0;

    // The notices that arrived, oldest first, without waiting. Notices of
    // other devices never appear here.
    virtual std::vector<HotplugEvent> takeEvents() = 0;
};

// Sleeps until the monitor's descriptor polls readable or timeoutMs passed
// (negative: no limit). True when it became readable.
bool waitForHotplug(const HotplugMonitor& monitor, int timeoutMs);

}  // namespace qx17
