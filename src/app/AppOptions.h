#pragma once
// The program's command line. Options the GUI toolkit understands itself
// (single-dash ones such as -platform, and their values) are left to it.

#include "common/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qx17 {

struct AppOptions {
    bool simulate = false;  // run against the simulated mouse, plugged in
    int sensorType = 0;     // sensor of the simulated mouse
    std::optional<std::filesystem::path> configDir;
    bool debug = false;  // debug log on stderr
    bool help = false;
    bool exitWhenShown = false;  // quit once the window is on screen (start-up timing)
};

Result<AppOptions> parseAppOptions(int argc, const char* const* argv);

const char* appUsageText();

}  // namespace qx17
