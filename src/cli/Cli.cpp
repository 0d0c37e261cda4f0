#include "cli/Cli.h"
#include "cli/Commands.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

namespace qx17::cli {

namespace {

// The first word that names no subcommand where one is expected ("qx17ctl
// frobnicate", "qx17ctl macro frob"), so the user is told that word instead
// of "A subcommand is required". Options end the search: what follows them
// is theirs.
std::optional<std::string> unknownCommand(const CLI::App& app, const std::vector<std::string>& args) {
    const CLI::App* current = &app;
    for (const std::string& arg : args) {
        if (arg.empty() || arg.front() == '-') return std::nullopt;
        const auto subcommands = current->get_subcommands([](const CLI::App*) { return true; });
        if (subcommands.empty()) return std::nullopt;  // a positional argument of the command
        const CLI::App* next = nullptr;
        for (const CLI::App* sub : subcommands)
            if (sub->check_name(arg)) next = sub;
        if (!next) {
            std::string names;
            for (const CLI::App* sub : subcommands) {
                if (!names.empty()) names += ", ";
                names += sub->get_name();
            }
            return "unknown command \"" + arg + "\" (commands: " + names + ")";
        }
        current = next;
    }
    return std::nullopt;
}

// Whatever the command printed must have reached standard output: a full
// disk or a closed pipe is an error, not a success. The reason is known only
// when the final flush fails; an earlier failed write only leaves the stream bad.
int checkOutput(std::ostream& out, std::ostream& err, int status) {
    errno = 0;
    out.flush();
    if (out) return status;
    const int cause = errno;
    err << "qx17ctl: cannot write to standard output" << (cause != 0 ? std::string(": ") + std::strerror(cause) : "")
        << "\n";
    return kExitFile;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"qx17ctl - configure the VORTANE QX17 gaming mouse from the command line", "qx17ctl"};
    app.require_subcommand(1);
    CliStreams streams{out, err};
    CommandRunner runner;
    for (CommandRegistration registration : allCommands()) registration(app, streams, runner);

    if (const auto unknown = unknownCommand(app, args)) {
        err << "qx17ctl: " << *unknown << "\n";
        return kExitUsage;
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return checkOutput(out, err, kExitOk);
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return checkOutput(out, err, kExitOk);
    } catch (const CLI::ParseError& e) {
        err << "qx17ctl: " << e.what() << "\n";
        return kExitUsage;
    }
    if (!runner) {
        err << "qx17ctl: no command given\n";
        return kExitUsage;
    }
    return checkOutput(out, err, runner());
}

}  // namespace qx17::cli
