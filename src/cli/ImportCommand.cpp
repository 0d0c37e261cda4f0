// qx17ctl import FILE: reads a document written by export, checks all of it,
// and only then replaces config.bin, str.ini and record.ini.

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/DocumentInput.h"
#include "cli/ExportDocument.h"
#include "common/AtomicFile.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <ostream>

namespace qx17::cli {

namespace {

struct ImportOptions {
    CommonOptions common;
    std::string file;
};

// Any BadFormat error on a regular file means the file was read but is not a usable document,
// which is a usage error; any other error, or BadFormat on a path that is not a regular file
// (missing, a directory), is reported as a file error.
int runImport(const ImportOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    auto document = readDocumentFile(options.file);
    if (!document) {
        if (document.error().code != ErrorCode::BadFormat || !std::filesystem::is_regular_file(options.file))
            return context.fail(kExitFile, "cannot read " + options.file + ": " + document.error().message);
        return context.fail(kExitUsage, document.error().message);
    }
    // fromDocument collects every problem before any is printed, so one run lists them all; an
    // empty path points at the document's root and is shown as "/".
    ParsedDocument parsed = fromDocument(*document);
    if (!parsed.configuration) {
        for (const DocumentError& error : parsed.errors)
            streams.err << "qx17ctl: " << options.file << ": " << (error.path.empty() ? "/" : error.path) << ": "
                        << error.message << "\n";
        streams.err << "qx17ctl: nothing was imported\n";
        return kExitUsage;
    }

    // The settings folder is opened only after the whole document has passed, so a document with
    // problems never reaches the folder.
    const auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    const SettingsFolder folder(paths->settingsDir);
    // The lock stays held until runImport returns and is handed to writeConfiguration as proof
    // that it is held.
    const auto held = folder.lock();
    if (!held) return context.fail(kExitFile, held.error().message);
    auto written = writeConfiguration(*paths, *parsed.configuration, *held);
    // writeConfiguration replaces all three files or none, so a failure can truthfully say nothing
    // was imported.
    if (!written) return context.fail(kExitFile, written.error().message + "; nothing was imported");
    for (const std::string& warning : written->warnings)
        context.messages().show({warning, "Warning", MessageKind::Warning});
    streams.out << "imported " << options.file << " into " << paths->settingsDir.string() << "\n";
    return kExitOk;
}

}  // namespace

void registerImportCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<ImportOptions>();
    auto* command = app.add_subcommand(
        "import", "Check a document written by export and, when all of it is sound, write it into the settings folder");
    addCommonOptions(*command, options->common);
    command->add_option("file", options->file, "The JSON file to read")->required();
    // The callback only chooses what to run; the import itself happens later, when the caller
    // invokes runner, and the shared_ptr keeps the options alive until then.
    command->callback(
        [options, &streams, &runner] { runner = [options, &streams] { return runImport(*options, streams); }; });
}

}  // namespace qx17::cli
