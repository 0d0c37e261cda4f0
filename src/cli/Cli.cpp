#include "cli/Cli.h"
#include "cli/Commands.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace qx17::cli {

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"qx17ctl - configure the VORTANE QX17 gaming mouse from the command line", "qx17ctl"};
    app.require_subcommand(1);
    CliStreams streams{out, err};
    CommandRunner runner;
    for (CommandRegistration registration : allCommands()) registration(app, streams, runner);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << "qx17ctl: " << e.what() << "\n";
        return kExitUsage;
    }
    if (!runner) {
        err << "qx17ctl: no command given\n";
        return kExitUsage;
    }
    return runner();
}

} // namespace qx17::cli
