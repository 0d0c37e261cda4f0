/*
 * Chooses the skins and settings folders and prepares the settings folder. currentPathInputs
 * gathers the executable's folder, the environment and the data folder, and resolveAppPaths picks
 * from those inputs alone. A missing or empty settings folder is seeded with factory files under
 * the folder's lock. Stale temporary files are removed before the paths are returned.
 */
#include "settings/AppPaths.h"

#include "common/AtomicFile.h"
#include "settings/FactorySettings.h"
#include "settings/SettingsFolder.h"

#include <cstdlib>

namespace qx17 {

namespace fs = std::filesystem;

namespace {

// An existing non-folder counts as not empty, so seeding never writes over it.
bool isEmptyOrMissing(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return true;
    return fs::is_directory(dir, ec) && fs::is_empty(dir, ec);
}

Result<void> seed(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return makeError(ErrorCode::Io, "cannot create the settings folder " + dir.string() + ": " + ec.message());
    // Two first starts at once: the second finds the folder seeded (or
    // already edited) by the first and leaves it alone.
    const SettingsFolder folder(dir);
    auto held = folder.lock();
    if (!held) return held.error();
    // Checked again under the lock: a folder that gained files since the caller's check is left as
    // it is.
    if (!isEmptyOrMissing(dir)) return {};
    const Bytes config = factoryConfigFile();
    const std::string labels = factoryLabelFile();
    return replaceFiles(
        {{folder.configFile(), std::string(config.begin(), config.end())}, {folder.labelFile(), labels}});
}

}  // namespace

PathInputs currentPathInputs(std::optional<fs::path> configDirOverride) {
    PathInputs inputs;
    std::error_code ec;
    // When the link cannot be read, executableDir stays empty, which turns off every choice beside
    // the executable below.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) inputs.executableDir = exe.parent_path();
    inputs.configDirOverride = std::move(configDirOverride);
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) inputs.xdgConfigHome = xdg;
    if (const char* home = std::getenv("HOME")) inputs.home = home;
    // An installed program finds its data beside its own prefix
    // (<prefix>/bin/vortane, <prefix>/share/vortane), so a package works
    // whatever prefix it was built for; the configured folder otherwise.
    const fs::path relocated = inputs.executableDir.parent_path() / "share" / "vortane";
    // For example, /usr/bin/vortane gives executableDir /usr/bin and relocated /usr/share/vortane.
    if (!inputs.executableDir.empty() && inputs.executableDir.filename() == "bin" && fs::is_directory(relocated, ec))
        inputs.dataDir = relocated;
    else
        inputs.dataDir = QX17_DATA_DIR;
    return inputs;
}

Result<AppPaths> resolveAppPaths(const PathInputs& inputs) {
    AppPaths paths;
    std::error_code ec;

    const fs::path besideExe = inputs.executableDir / "Skins";
    paths.skinsDir =
        (!inputs.executableDir.empty() && fs::is_directory(besideExe, ec)) ? besideExe : inputs.dataDir / "Skins";

    // Order: the override, then a config.bin beside the executable, then an absolute
    // XDG_CONFIG_HOME, then HOME.
    if (inputs.configDirOverride) {
        paths.settingsDir = *inputs.configDirOverride;
    } else if (!inputs.executableDir.empty() && fs::is_regular_file(inputs.executableDir / "config.bin", ec)) {
        // The folder already holds config.bin, so this early return skips the non-folder check and
        // seeding.
        paths.settingsDir = inputs.executableDir;
        paths.portable = true;
        removeStaleTemporaryFiles(paths.settingsDir);
        return paths;
    } else if (fs::path(inputs.xdgConfigHome).is_absolute()) {
        // Relative values are to be ignored, as the base directory rules say.
        paths.settingsDir = fs::path(inputs.xdgConfigHome) / "vortane";
    } else if (!inputs.home.empty()) {
        paths.settingsDir = fs::path(inputs.home) / ".config" / "vortane";
    } else {
        return makeError(ErrorCode::NotFound, "no settings folder: neither XDG_CONFIG_HOME nor HOME is set");
    }

    // A file at the chosen path is an error rather than something to seed over.
    if (fs::exists(paths.settingsDir, ec) && !fs::is_directory(paths.settingsDir, ec))
        return makeError(ErrorCode::BadFormat, paths.settingsDir.string() + " is not a folder");
    // Only a missing or empty folder is seeded; an override folder with other files in it is used
    // as it is.
    if (isEmptyOrMissing(paths.settingsDir)) {
        if (auto seeded = seed(paths.settingsDir); !seeded) return seeded.error();
    }
    removeStaleTemporaryFiles(paths.settingsDir);
    return paths;
}

}  // namespace qx17
