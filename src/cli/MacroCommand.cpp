// qx17ctl macro: the macros of record.ini and the images a "Confirm" builds
// from them.
//   macro list              the macro names, in file order
//   macro show NAME         one macro's loop count and lines
//   macro images [--json]   the twelve slots a rebuild would give
//   macro rebuild           rebuild the slots into config.bin
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "macros/MacroImageBuilder.h"
#include "macros/MacroLines.h"
#include "macros/MacroStore.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsFolder.h"

namespace qx17::cli {

namespace {

// One MacroOptions is shared by all four subcommands: name is filled only by show, json only by
// images.
struct MacroOptions {
    CommonOptions common;
    std::string name;
    bool json = false;
};

// Tells the user what a rebuild had to leave out.
void reportIncomplete(const MacroRebuildReport& report, CliContext& context) {
    for (const auto& overflow : report.overflows) {
        // Report slots are zero-based and shown one-based, so slot 0 is printed as "slot 1".
        context.messages().show({"macro \"" + overflow.name + "\" (slot " + std::to_string(overflow.slot + 1) +
                                     ") does not fit: its last " + std::to_string(overflow.droppedEntries) +
                                     " events were left out",
                                 "Warning", MessageKind::Warning});
    }
    for (const auto& clamped : report.clampedDelays) {
        // Singular and plural wording follow the count: 1 gives "1 delay is ... was stored as", 3
        // gives "3 delays are ... were stored as".
        context.messages().show({"macro \"" + clamped.name + "\" (slot " + std::to_string(clamped.slot + 1) + "): " +
                                     std::to_string(clamped.count) + " delay" + (clamped.count == 1 ? " is" : "s are") +
                                     " longer than the mouse holds and " + (clamped.count == 1 ? "was" : "were") +
                                     " stored as " + std::to_string(MacroImageBuilder::kLongestDelay) + " ms",
                                 "Warning", MessageKind::Warning});
    }
    for (const std::string& name : report.macrosWithoutSlot) {
        context.messages().show(
            {"macro \"" + name + "\" has no slot: the mouse holds 12 macros", "Warning", MessageKind::Warning});
    }
}

void printSlotsAsHex(const SettingsRecord& record, std::ostream& out) {
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
        const std::uint8_t* image = record.macroImage(slot);
        for (std::size_t i = 0; i < kMacroImageSize; ++i) {
            char hex[4];
            // The first byte has no leading space and every later one has one, so a slot line is
            // its bytes as two-digit hex separated by single spaces; the four-char buffer fits
            // space, two digits and the terminator.
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", image[i]);
            out << hex;
        }
        out << '\n';
    }
}

void printSlotsAsJson(const SettingsRecord& record, std::ostream& out) {
    nlohmann::json slots = nlohmann::json::array();
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
        const std::uint8_t* image = record.macroImage(slot);
        // Each slot becomes an array of kMacroImageSize numbers, and dump() without an indent
        // writes the whole array on one line.
        slots.push_back(std::vector<int>(image, image + kMacroImageSize));
    }
    out << slots.dump() << '\n';
}

// Warns about a record.ini that cannot be read or whose list stops early.
void reportProblems(const MacroStore& store, CliContext& context) {
    for (const std::string& problem : store.problems())
        context.messages().show({problem, "Warning", MessageKind::Warning});
}

int runList(const MacroOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    // Problems go to the messages, and only the names go to streams.out, so the output is the name
    // list alone.
    reportProblems(MacroStore{paths->macroFile()}, context);
    for (const std::string& name : MacroStore{paths->macroFile()}.listMacros()) streams.out << name << '\n';
    return kExitOk;
}

int runShow(const MacroOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    const MacroStore store{paths->macroFile()};
    reportProblems(store, context);
    const std::vector<std::string> names = store.listMacros();
    // The name is matched with sameMacroName, and the stored spelling in *found is what is printed
    // and read from then on.
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& name) { return sameMacroName(name, options.name); });
    if (found == names.end())
        return context.fail(kExitUsage, "no macro named \"" + options.name + "\" in " + store.path().string());

    // The position is zero-based; only positions below kMacroSlots have a slot on the mouse, and
    // the rest are marked as having none.
    const std::size_t position = static_cast<std::size_t>(found - names.begin());
    const std::string loopText = store.readLoopText(*found);
    streams.out << *found << '\n';
    streams.out << "position: " << position + 1 << (position < kMacroSlots ? "" : " (no slot on the mouse)") << '\n';
    // The count shown is what loopCountOfText makes of the stored text, and the raw text follows
    // in quotes so the two can be compared.
    streams.out << "loop count: " << MacroImageBuilder::loopCountOfText(loopText) << " (stored as \"" << loopText
                << "\")\n";
    for (const std::string& line : store.readLines(*found)) streams.out << line << '\n';
    return kExitOk;
}

// Loads config.bin and rebuilds its slots from record.ini, as "Confirm" does.
int rebuildInto(CliContext& context, const AppPaths& paths, SettingsState& state, MacroRebuildReport& report) {
    // A failing loadRecord status is passed back unchanged; on success, rebuildAll writes the
    // slots into state.record in memory only.
    if (int status = context.loadRecord(paths, state); status != kExitOk) return status;
    const MacroStore store{paths.macroFile()};
    reportProblems(store, context);
    report = MacroImageBuilder::rebuildAll(store, state.record);
    reportIncomplete(report, context);
    return kExitOk;
}

int runImages(const MacroOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    SettingsState state;
    MacroRebuildReport report;
    // images takes no lock and saves nothing: it prints the slots a rebuild would produce.
    if (int status = rebuildInto(context, *paths, state, report); status != kExitOk) return status;
    if (options.json)
        printSlotsAsJson(state.record, streams.out);
    else
        printSlotsAsHex(state.record, streams.out);
    return kExitOk;
}

int runRebuild(const MacroOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    // record.ini is read and config.bin written while no one else writes.
    const SettingsFolder folder(paths->settingsDir);
    // The lock is taken before config.bin is loaded, so no other writer can slip in between the
    // read and saveConfigFile.
    const auto held = folder.lock();
    if (!held) return context.fail(kExitFile, held.error().message);
    SettingsState state;
    MacroRebuildReport report;
    if (int status = rebuildInto(context, *paths, state, report); status != kExitOk) return status;
    // Without record.ini, config.bin is not written and the run still ends with success.
    if (!report.fileFound) {
        streams.out << "no " << paths->macroFile().string() << ": the macro images stay as they are\n";
        return kExitOk;
    }
    // saveConfigFile reports through the context's messages and log, so only the exit code is set
    // here.
    if (!saveConfigFile(paths->configFile(), state.record, context.messages(), context.log())) return kExitFile;
    streams.out << "rebuilt " << report.slotsBuilt << " macro image" << (report.slotsBuilt == 1 ? "" : "s") << " into "
                << paths->configFile().string() << '\n';
    return kExitOk;
}

}  // namespace

void registerMacroCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto* macro = app.add_subcommand("macro", "List and show the macros of record.ini, build their images");
    // require_subcommand(1) makes a bare "macro" a usage error.
    macro->require_subcommand(1);
    auto options = std::make_shared<MacroOptions>();

    // Each subcommand gets the common options and a callback that stores the run function in
    // runner; run is captured by value because the loop of calls reuses this lambda.
    const auto add = [&](const char* name, const char* description, int (*run)(const MacroOptions&, CliStreams&)) {
        auto* command = macro->add_subcommand(name, description);
        addCommonOptions(*command, options->common);
        command->callback([options, &streams, &runner, run] {
            runner = [options, &streams, run] { return run(*options, streams); };
        });
        return command;
    };

    add("list", "Print the macro names in file order", &runList);
    // add returns the subcommand, so the options particular to show and images can be attached to
    // it.
    add("show", "Print one macro's loop count and lines", &runShow)
        ->add_option("name", options->name, "Macro name (any letter case)")
        ->required();
    add("images", "Print the twelve 128-byte slots a Confirm would build, one per line", &runImages)
        ->add_flag("--json", options->json, "Print a JSON array of 12 arrays of 128 numbers");
    add("rebuild", "Rebuild the macro slots of config.bin from record.ini", &runRebuild);
}

}  // namespace qx17::cli
