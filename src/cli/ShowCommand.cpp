#include "cli/Commands.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace qx17::cli {

// Placeholder until the settings store lands: prints nothing useful yet.
void registerShowCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto* command = app.add_subcommand("show", "Print the stored settings");
    command->callback([&streams, &runner] {
        runner = [&streams] {
            streams.out << "settings store not built yet\n";
            return 0;
        };
    });
}

} // namespace qx17::cli
