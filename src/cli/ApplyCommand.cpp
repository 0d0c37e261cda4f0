// qx17ctl apply: what OK and Apply do in the program — probe the mouse, read
// its sensor type as the Basic page does on its first showing, send every
// setting of config.bin in the download's fixed series, then save.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "common/Sleeper.h"
#include "device/DeviceBackends.h"
#include "device/DpiTable.h"
#include "device/MouseLink.h"
#include "device/Protocol.h"
#include "device/SettingsDownload.h"
#include "device/simulated/SimulatedDevice.h"
#include "edit/RecordMending.h"
#include "settings/ConfigFile.h"
#include "settings/LabelStore.h"
#include "settings/SettingsFolder.h"
#include "ui/UiTexts.h"

namespace qx17::cli {

namespace {

// How long apply waits while another program uses the mouse.
constexpr int kMouseBusyWaitMs = 60000;

struct ApplyOptions {
    CommonOptions common;
    bool simulate = false;
    int sensor = 0;
    bool trace = false;
    bool wire = false;
    bool dumpDevice = false;
};

// One line per exchange: "> " frame sent, "< " frame received (plain bytes,
// then " | " and the wire bytes with --wire), ">> " / "<< " bulk reports,
// "~ N" pauses.
class TracePrinter final : public ProtocolObserver {
public:
    TracePrinter(std::ostream& out, bool wire) : m_out(out), m_wire(wire) {}

    void frameSent(const CommandFrame& plain, std::span<const std::uint8_t, kFrameSize> wire) override {
        frameLine(">", plain, wire);
    }
    void frameReceived(const CommandFrame& plain, std::span<const std::uint8_t, kFrameSize> wire) override {
        frameLine("<", plain, wire);
    }
    void chunkSent(std::span<const std::uint8_t, kChunkSize> chunk) override { line(">>", chunk); }
    void chunkReceived(std::span<const std::uint8_t, kChunkSize> chunk) override { line("<<", chunk); }
    void paused(int milliseconds) override { m_out << "~ " << milliseconds << "\n"; }

private:
    void hex(std::span<const std::uint8_t> bytes) {
        char text[4];
        for (std::uint8_t b : bytes) {
            std::snprintf(text, sizeof text, " %02X", unsigned{b});
            m_out << text;
        }
    }
    void line(const char* mark, std::span<const std::uint8_t> bytes) {
        m_out << mark;
        hex(bytes);
        m_out << "\n";
    }
    void frameLine(const char* mark, const CommandFrame& plain, std::span<const std::uint8_t, kFrameSize> wire) {
        m_out << mark;
        hex(plain.bytes);
        if (m_wire) {
            m_out << " |";
            hex(wire);
        }
        m_out << "\n";
    }

    std::ostream& m_out;
    bool m_wire;
};

nlohmann::ordered_json memoryJson(const MouseMemory& m) {
    nlohmann::ordered_json j;
    j["reportRateCode"] = m.reportRateCode;
    j["sensor"] = m.sensor;
    j["lightEffect"] = m.lightEffect;
    j["lightParams"] = m.lightParams;
    j["dpiBlocks"] = m.dpiBlocks;
    j["dpiStages"] = m.dpiStages;
    j["keyMatrices"] = m.keyMatrices;
    j["macros"] = m.macros;
    return j;
}

// apply reports the outcome itself; the link's notices are not printed.
class SilentLinkListener final : public MouseLinkListener {
public:
    void deviceNotice(const DeviceNotice&) override {}
    void hideRequested() override {}
    void linkProblem(const Message&) override {}
    void noticePending() override {}
};

int runApply(const ApplyOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    DebugLog& log = context.log();

    auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    // Held until the saves after the download: a `set` in the meantime
    // waits, instead of being overwritten by the record read here.
    const SettingsFolder folder(paths->settingsDir);
    const auto held = folder.lock();
    if (!held) return context.fail(kExitFile, held.error().message);
    SettingsState state;
    // A missing or unreadable config.bin stops here: sending an all-zero
    // record would wipe the mouse's settings.
    if (int status = context.loadRecord(*paths, state); status != kExitOk) return status;

    // The real mouse, or the simulated one: found, opened and probed as the
    // program does at start.
    auto backends = makeDeviceBackends({options.simulate, options.sensor, &log});
    if (!backends) return context.fail(kExitNoMouse, backends.error().message);
    RealSleeper sleeper;
    SilentLinkListener listener;
    MouseLink link(*backends->enumerator, sleeper, listener, log);
    TracePrinter printer(streams.out, options.wire);
    if (options.trace) link.setProtocolObserver(&printer);
    const auto waitingNotice = [&streams] {
        streams.err << "qx17ctl: another program is sending settings to the mouse; waiting for it to finish\n";
    };
    link.setWaitingNotice(waitingNotice);
    link.start();
    if (!link.present()) {
        // A mouse that is there but may not be opened says how to fix it.
        const LinkStatus status = link.status();
        return context.fail(kExitNoMouse, status.problem ? status.problem->message : "no mouse found");
    }
    Protocol& protocol = *link.protocol();

    CommandFrame sensor = commands::getSensor();
    protocol.sendCommand(sensor);
    log.tracef("Sensor Type:%02x\n,,Rate:%02x\n,Option1:%02x\n,Option2:%02x\n", unsigned{sensor[1]},
               unsigned{sensor[2]}, unsigned{sensor[3]}, unsigned{sensor[4]});

    // A record that breaks a rule (a hand-edited config.bin) is never sent as
    // it is: each break is named, and the bytes are set right as the window
    // sets them when it loads such a record; the mended record is what is
    // sent and saved.
    mendLoadedRecord(state.record, context.messages(), int{sensor[1]});

    DownloadSaves saves;
    saves.saveSettings = [&](const SettingsRecord& record) {
        return saveConfigFile(paths->configFile(), record, context.messages(), log);
    };
    // The command line edits no labels: the labels of the interface language
    // go back to str.ini as they are, as the program's own save does.
    bool labelsFailed = false;
    saves.saveLabels = [&](const SettingsRecord&) {
        const LabelStore store(paths->labelFile());
        if (!std::filesystem::exists(store.file())) return false;
        const std::string section(uiTexts(languageFromCode(store.languageCode())).languageSection);
        Labels labels;
        SkinValues skin;
        store.load(section, labels, skin);
        auto saved = store.saveLabels(section, labels);
        if (!saved) {
            labelsFailed = true;
            streams.err << "qx17ctl: " << saved.error().message << "\n";
        }
        return saved.ok();
    };
    // Another program's download (the window's Apply, a second qx17ctl) is
    // waited for: a script that runs apply should not fail because of it.
    saves.lockWaitMs = kMouseBusyWaitMs;
    saves.waitingForMouse = waitingNotice;
    DeviceImage image;
    auto result = downloadSettings(&protocol, state.record, sensor[1], image, saves, log);
    if (!result) return context.fail(kExitNoMouse, result.error().message);
    if (result->mouseLeft)
        return context.fail(kExitNoMouse,
                            "The mouse was unplugged during the download; it did not get all the settings. "
                            "Plug it in again and repeat the command.");

    if (options.dumpDevice) {
        if (backends->simulated) {
            streams.out << memoryJson(backends->simulated->mouse().memory()).dump() << "\n";
        } else {
            streams.err << "qx17ctl: --dump-device shows the simulated mouse only (use --simulate)\n";
        }
    }
    return result->settingsSaved && !labelsFailed ? kExitOk : kExitFile;
}

}  // namespace

void registerApplyCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<ApplyOptions>();
    auto* command = app.add_subcommand("apply", "Send every setting of config.bin to the mouse, then save");
    addCommonOptions(*command, options->common);
    command->add_flag("--simulate", options->simulate, "Use a simulated mouse instead of the real one");
    command->add_option("--sensor", options->sensor, "Sensor type of the simulated mouse, 0..3 (default 0)")
        ->check(CLI::Range(0, kHighestSensorType));
    command->add_flag("--trace", options->trace, "Print every exchange with the mouse, one per line");
    command->add_flag("--wire", options->wire, "With --trace: also show command frames as they cross the wire");
    command->add_flag("--dump-device", options->dumpDevice,
                      "Print the simulated mouse's memory as JSON after the download");
    command->callback(
        [options, &streams, &runner] { runner = [options, &streams] { return runApply(*options, streams); }; });
}

}  // namespace qx17::cli
