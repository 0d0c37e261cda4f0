// qx17ctl export FILE: the whole configuration of the settings folder as one
// JSON document ("-" for standard output).

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExportDocument.h"
#include "common/AtomicFile.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

namespace qx17::cli {

namespace {

// Registers the export subcommand and runs it. The options parsed into a shared ExportOptions
// reach runExport through the runner that the parse callback stores. runExport opens the settings
// folder, reads its configuration and shows each read warning. It then turns the configuration
// into document text and writes that to standard output or atomically to the named file.
struct ExportOptions {
    CommonOptions common;
    std::string file;
};

int runExport(const ExportOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    const auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    auto configuration = readConfiguration(*paths);
    if (!configuration) return context.fail(kExitFile, configuration.error().message);
    for (const std::string& warning : configuration->readWarnings)
        context.messages().show({warning, "Warning", MessageKind::Warning});

    const std::string text = documentText(toDocument(*configuration));
    // "-" sends only the document to standard output, with no status line after it, so the output
    // can be piped straight into a file or another program.
    if (options.file == "-") {
        streams.out << text;
        return kExitOk;
    }
    if (auto written = writeFileAtomically(options.file, text); !written)
        return context.fail(kExitFile, "cannot write " + options.file + ": " + written.error().message);
    streams.out << "exported " << paths->settingsDir.string() << " to " << options.file << "\n";
    return kExitOk;
}

}  // namespace

void registerExportCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<ExportOptions>();
    auto* command = app.add_subcommand(
        "export", "Write the whole configuration (settings, labels of every language, skin, macros) as JSON");
    addCommonOptions(*command, options->common);
    command->add_option("file", options->file, "The JSON file to write (- for standard output)")->required();
    // The parse callback only stores a runner, and the export itself runs when the caller invokes
    // it later; both lambdas hold the shared options, so they outlive this function.
    command->callback(
        [options, &streams, &runner] { runner = [options, &streams] { return runExport(*options, streams); }; });
}

}  // namespace qx17::cli
