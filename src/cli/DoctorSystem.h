#pragma once
// What `qx17ctl doctor` asks the system: the mouse's hidraw nodes (libudev),
// the installed udev rule, the session bus (GIO), the kernel and distribution.

#include "cli/DoctorReport.h"

#include <optional>
#include <string>
#include <vector>

namespace qx17::cli {

std::vector<HidrawNodeFacts> mouseHidrawNodes();

// The copies of the rule in the folders udev reads.
std::vector<std::string> installedUdevRules();

struct SessionBusFacts {
    std::optional<std::string> problem;  // nullopt: the bus answered
    bool statusNotifierWatcher = false;
    bool notifications = false;
};
SessionBusFacts probeSessionBus();

// "Linux 6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)"
std::string systemDescription();

}  // namespace qx17::cli
