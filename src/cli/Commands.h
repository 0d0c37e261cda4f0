/*
 * Declares one registration function per qx17ctl subcommand, each with the CommandRegistration
 * signature, so allCommands can hold their addresses in a single array. Apply and detect use
 * theirs to add the subcommand and its options, then set the runner from the parse callback.
 */
#pragma once
// The list of qx17ctl's commands. Each command lives in its own file and
// registers itself here.

#include "cli/Cli.h"

#include <span>

namespace qx17::cli {

void registerShowCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);
void registerMacroCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);
void registerApplyCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);
void registerPointerCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);

void registerDetectCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);
void registerWatchCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);

void registerSetCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);
void registerExportCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);
void registerImportCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);
void registerDoctorCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner);

// The span views a static array, so it stays valid for the whole run and may be kept.
std::span<const CommandRegistration> allCommands();

}  // namespace qx17::cli
