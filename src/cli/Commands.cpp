/*
 * Keeps the address of every registration function in one static constexpr array. runCli walks it
 * in order, so each subcommand is added to the parser, and a new command is reachable only once it
 * has an entry here.
 */
#include "cli/Commands.h"

#include <array>

namespace qx17::cli {

std::span<const CommandRegistration> allCommands() {
    static constexpr std::array kCommands{
        &registerShowCommand,   &registerMacroCommand,   &registerDetectCommand, &registerWatchCommand,
        &registerApplyCommand,  &registerPointerCommand, &registerSetCommand,    &registerExportCommand,
        &registerImportCommand, &registerDoctorCommand,
    };
    return kCommands;
}

}  // namespace qx17::cli
