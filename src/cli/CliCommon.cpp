#include "cli/CliCommon.h"

#include "settings/ConfigFile.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>
#include <unistd.h>

namespace qx17::cli {

namespace {
// Message texts may end in a line break of their own; the CLI prints one line each.
std::string_view withoutTrailingBreaks(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    return text;
}
}  // namespace

void addCommonOptions(CLI::App& command, CommonOptions& options) {
    command
        .add_option("--config-dir", options.configDir,
                    "Folder holding config.bin, str.ini and record.ini (set up when missing or empty)")
        ->type_name("DIR");
    command.add_flag("--debug", options.debug, "Print trace texts to stderr");
}

void StreamMessageSink::show(const Message& message) {
    if (!message.caption.empty()) m_err << withoutTrailingBreaks(message.caption) << ": ";
    m_err << withoutTrailingBreaks(message.text) << "\n";
}

void StreamDebugLog::write(std::string_view text) {
    m_err << text;
    if (text.empty() || text.back() != '\n') m_err << "\n";
}

CliContext::CliContext(const CommonOptions& options, CliStreams& streams)
    : m_options(options), m_streams(streams), m_messages(streams.err), m_debugLog(streams.err) {}

DebugLog& CliContext::log() { return m_options.debug ? static_cast<DebugLog&>(m_debugLog) : nullDebugLog(); }

std::optional<AppPaths> CliContext::openSettingsFolder() {
    std::optional<std::filesystem::path> chosen;
    if (!m_options.configDir.empty()) chosen = std::filesystem::path(m_options.configDir);
    auto paths = resolveAppPaths(currentPathInputs(chosen));
    if (!paths) {
        fail(kExitFile, paths.error().message);
        return std::nullopt;
    }
    log().tracef("settings folder: %s", paths->settingsDir.c_str());
    // Rewritten files keep their owner, but a file made new (a damaged
    // config.bin's replacement, a first record.ini) would belong to root in
    // the user's own folder, where the program then cannot replace it.
    struct stat folder {};
    if (::geteuid() == 0 && ::stat(paths->settingsDir.c_str(), &folder) == 0 && folder.st_uid != 0)
        m_messages.show({"running as root: files created in " + paths->settingsDir.string() +
                             " will belong to root, not to the folder's owner",
                         "Warning", MessageKind::Warning});
    return *paths;
}

int CliContext::loadRecord(const AppPaths& paths, SettingsState& state) {
    const ConfigLoad outcome = loadConfigFile(paths.configFile(), state, m_messages, log());
    state.takeSnapshot();
    switch (outcome) {
        case ConfigLoad::Loaded:
        // An unusable file was reported (and moved aside when it could be); the
        // record holds the factory settings, as the program starts with then.
        case ConfigLoad::Damaged:
        case ConfigLoad::Unreadable: return kExitOk;
        case ConfigLoad::Missing: return kExitFile;  // the program's own message was printed
    }
    return kExitFile;
}

int CliContext::fail(int status, std::string_view message) {
    m_streams.err << "qx17ctl: " << message << "\n";
    return status;
}

}  // namespace qx17::cli
