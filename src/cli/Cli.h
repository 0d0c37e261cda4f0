#pragma once
// The command-line tool's logic, kept in a library so tests can run it in-process.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace qx17::cli {

// Exit statuses shared by every command.
enum ExitStatus : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitFile = 2,
    kExitNoMouse = 3,
};

// What every command gets: its output streams. A command registers its
// subcommand and returns the function that runs it once parsing is done.
struct CliStreams {
    std::ostream& out;
    std::ostream& err;
};

using CommandRunner = std::function<int()>;

// Each command file provides one of these; Cli.cpp lists them.
using CommandRegistration = void (*)(CLI::App& app, CliStreams& streams, CommandRunner& runner);

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qx17::cli
