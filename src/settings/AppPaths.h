#pragma once
// Where the program keeps its files. One folder holds config.bin, str.ini
// and record.ini: the executable's own folder when a config.bin is there
// (the portable layout), otherwise $XDG_CONFIG_HOME/vortane (by default
// ~/.config/vortane). --config-dir overrides both. A per-user or chosen
// folder that is missing or empty is created and seeded with a factory
// config.bin and str.ini. Skins: "Skins" beside the executable when present,
// otherwise the installed data folder.

#include "common/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qx17 {

struct AppPaths {
    std::filesystem::path settingsDir;
    std::filesystem::path skinsDir;
    bool portable = false;  // settings beside the executable

    std::filesystem::path configFile() const { return settingsDir / "config.bin"; }
    std::filesystem::path labelFile() const { return settingsDir / "str.ini"; }
    std::filesystem::path macroFile() const { return settingsDir / "record.ini"; }
};

// Everything the choice depends on, so tests can supply their own.
struct PathInputs {
    std::filesystem::path executableDir;
    std::optional<std::filesystem::path> configDirOverride;
    std::string xdgConfigHome;  // empty when unset
    std::string home;           // empty when unset
    std::filesystem::path dataDir;
};

// The inputs of this process: its executable's folder, the environment and
// the installed data folder.
PathInputs currentPathInputs(std::optional<std::filesystem::path> configDirOverride = std::nullopt);

// Picks the folders, creating and seeding the settings folder when needed,
// and removes the temporary files saves killed halfway left in it.
// Fails when no folder can be found or the chosen one cannot be set up.
Result<AppPaths> resolveAppPaths(const PathInputs& inputs);

}  // namespace qx17
