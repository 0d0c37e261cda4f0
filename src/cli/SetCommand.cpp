// qx17ctl set FIELD=VALUE...: edits the stored settings by name, as the
// window's controls do, and writes config.bin and the labels of the
// interface language. Every assignment is checked before anything is written.

#include "buttons/ButtonLabels.h"
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/SetFields.h"
#include "macros/MacroStore.h"
#include "settings/ConfigFile.h"
#include "settings/LabelStore.h"
#include "settings/SettingsFolder.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

namespace qx17::cli {

namespace {

struct SetOptions {
    CommonOptions common;
    std::vector<std::string> assignments;
    bool apply = false;
    bool simulate = false;
    int sensor = 0;
    bool sensorGiven = false;
    bool dumpDevice = false;
};

int runSet(const SetOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    const auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    // Held from the first read to the last write, so a writer at the same
    // time neither loses this change nor has its own lost.
    const SettingsFolder folder(paths->settingsDir);
    auto held = folder.lock();
    if (!held) return context.fail(kExitFile, held.error().message);

    SettingsState state;
    switch (loadConfigFile(paths->configFile(), state, context.messages(), context.log())) {
        case ConfigLoad::Loaded: break;
        case ConfigLoad::Missing: return kExitFile;  // the program's own message was printed
        case ConfigLoad::Damaged:
            // The unusable file has been set aside for factory settings (the
            // message said so); edits are not made on top of a record the user
            // did not expect.
            return context.fail(kExitFile, paths->configFile().string() +
                                               " could not be used and now holds the factory settings; nothing else "
                                               "was changed, run the command again to edit them");
        case ConfigLoad::Unreadable: return context.fail(kExitFile, "cannot read " + paths->configFile().string());
    }

    const LabelStore labelStore(paths->labelFile());
    SetContext setContext;
    setContext.language = languageFromCode(labelStore.languageCode());
    setContext.macroNames = MacroStore(paths->macroFile()).listMacros();
    // The DPI levels are held to the sensor's scale when the sensor is known:
    // named, or the simulated mouse's that --apply --simulate is about to use.
    if (options.sensorGiven || (options.apply && options.simulate)) setContext.sensorType = options.sensor;
    const std::string section(uiTexts(setContext.language).languageSection);

    SetTarget target{state.record, {}};
    SkinValues skin;
    labelStore.load(section, target.labels, skin);
    if (state.firstRunFlag == 0) {
        // Labels never set up: the window would fill them with the defaults
        // on its first showing, but only while config.bin says so, and this
        // save is about to change that.
        const auto defaults = defaultButtonLabels(uiTexts(setContext.language));
        for (int which : {1, 2})
            for (std::size_t slot = 0; slot < kButtonSlots; ++slot)
                target.labels[labelIndex(which, static_cast<int>(slot))] = std::string(defaults[slot]);
    }

    const std::vector<std::string> refusals = applyAssignments(options.assignments, setContext, target);
    if (!refusals.empty()) {
        for (const std::string& refusal : refusals) streams.err << "qx17ctl: set: " << refusal << "\n";
        streams.err << "qx17ctl: nothing was changed\n";
        return kExitUsage;
    }

    // config.bin and the labels change together or not at all; a str.ini
    // that cannot be read is never overwritten.
    auto labelFile = IniFile::load(paths->labelFile(), labelFileCodePage());
    if (!labelFile)
        return context.fail(kExitFile, "cannot read " + paths->labelFile().string() + ": " + labelFile.error().message +
                                           "; nothing was changed");
    writeLabels(*labelFile, section, target.labels);
    const Bytes config = configFileBytes(target.record, 1);
    SettingsFolder::Change change;
    change.config = std::string(config.begin(), config.end());
    change.labels = &*labelFile;
    if (auto saved = folder.commit(*held, change); !saved)
        return context.fail(kExitFile, saved.error().message + "; nothing was changed");
    if (!options.apply) return kExitOk;
    { const SettingsFolder::Lock released = std::move(*held); }  // apply takes the lock itself

    // --apply: what `qx17ctl apply` does, on the folder just written.
    std::vector<std::string> args{"apply", "--config-dir", paths->settingsDir.string()};
    if (options.simulate) args.push_back("--simulate");
    if (options.simulate && options.sensor != 0) args.insert(args.end(), {"--sensor", std::to_string(options.sensor)});
    if (options.dumpDevice) args.push_back("--dump-device");
    if (options.common.debug) args.push_back("--debug");
    return runCli(args, streams.out, streams.err);
}

}  // namespace

void registerSetCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<SetOptions>();
    auto* command = app.add_subcommand(
        "set", "Edit settings by name (FIELD=VALUE ...), checked first, written atomically; --apply sends them");
    addCommonOptions(*command, options->common);
    command->add_option("assignments", options->assignments, "FIELD=VALUE, one or more")
        ->required()
        ->type_name("FIELD=VALUE");
    command->add_flag("--apply", options->apply, "Send the result to the mouse afterwards, as apply does");
    command->add_flag("--simulate", options->simulate, "With --apply: use the simulated mouse");
    command
        ->add_option("--sensor", options->sensor,
                     "Sensor type whose DPI scale the levels must fit; with --apply --simulate also the "
                     "simulated mouse's")
        ->check(CLI::Range(0, 255));
    command->add_flag("--dump-device", options->dumpDevice,
                      "With --apply --simulate: print the simulated mouse's memory as JSON afterwards");
    command->footer(kSetGrammar);
    command->callback([options, command, &streams, &runner] {
        options->sensorGiven = command->count("--sensor") > 0;
        runner = [options, &streams] { return runSet(*options, streams); };
    });
}

}  // namespace qx17::cli
