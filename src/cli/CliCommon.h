#pragma once
// What every qx17ctl command shares: the common options, the settings
// folder, where messages and trace texts go, and loading the record.
//
// A command file does:
//     auto options = std::make_shared<CommonOptions>();
//     addCommonOptions(*command, *options);
//     ... runner = [options, &streams] {
//         CliContext context(*options, streams);
//         auto paths = context.openSettingsFolder();
//         if (!paths) return kExitFile;
//         SettingsState state;
//         if (int status = context.loadRecord(*paths, state); status != kExitOk) return status;
//         ...
//     };

#include "cli/Cli.h"
#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "settings/AppPaths.h"
#include "settings/SettingsRecord.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace qx17::cli {

struct CommonOptions {
    std::string configDir;  // empty: the usual folder
    bool debug = false;
};

// Adds --config-dir DIR and --debug to a subcommand.
void addCommonOptions(CLI::App& command, CommonOptions& options);

// The program's messages as one line each on the error stream ("caption: text").
class StreamMessageSink final : public MessageSink {
public:
    explicit StreamMessageSink(std::ostream& err) : m_err(err) {}
    void show(const Message& message) override;

private:
    std::ostream& m_err;
};

// Trace texts on the error stream; only made when --debug is given.
class StreamDebugLog final : public DebugLog {
public:
    explicit StreamDebugLog(std::ostream& err) : m_err(err) {}
    bool enabled() const override { return true; }
    void write(std::string_view text) override;

private:
    std::ostream& m_err;
};

class CliContext {
public:
    CliContext(const CommonOptions& options, CliStreams& streams);

    CliStreams& streams() { return m_streams; }
    MessageSink& messages() { return m_messages; }
    DebugLog& log();

    // The settings folder (set up on first use). On failure prints one line and returns nullopt.
    std::optional<AppPaths> openSettingsFolder();

    // Loads config.bin as the program does at start and takes the snapshot.
    // kExitOk, also for an unusable file (reported on stderr, moved aside; the
    // record holds the factory settings); kExitFile after the program's own
    // message when it is missing, so nothing is sent that was not loaded.
    int loadRecord(const AppPaths& paths, SettingsState& state);

    // Prints "qx17ctl: message" and returns status.
    int fail(int status, std::string_view message);

private:
    const CommonOptions& m_options;
    CliStreams& m_streams;
    StreamMessageSink m_messages;
    StreamDebugLog m_debugLog;
};

}  // namespace qx17::cli
