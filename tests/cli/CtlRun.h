#pragma once
// Runs qx17ctl in-process and keeps what it said.

#include "cli/Cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace qx17 {

struct CtlRun {
    int status = -1;
    std::string out, err;
    std::vector<std::string> lines;  // `out`, line by line
};

inline CtlRun runCtl(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CtlRun run;
    run.status = cli::runCli(args, out, err);
    run.out = out.str();
    run.err = err.str();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

}  // namespace qx17
