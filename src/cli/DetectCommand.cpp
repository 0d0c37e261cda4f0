// qx17ctl detect: is a supported mouse there, and what does the program see
// of it (hidraw nodes, report lengths, scrambled mode, sensor type).

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "common/Sleeper.h"
#include "device/DeviceBackends.h"
#include "device/DpiTable.h"
#include "device/MouseLink.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ostream>

namespace qx17::cli {

namespace {

struct DetectOptions {
    CommonOptions common;
    bool simulate = false;
    int sensor = 0;
};

// Keeps what the link says; detect prints its own summary.
class QuietListener final : public MouseLinkListener {
public:
    void deviceNotice(const DeviceNotice&) override {}
    void hideRequested() override {}
    // Problems such as a node that cannot be opened are kept here; the first one becomes detect's
    // failure line.
    void linkProblem(const Message& message) override { problems.push_back(message); }
    void noticePending() override {}
    std::vector<Message> problems;
};

// Only the low 16 bits are printed, so 0x1 gives "0x0001" and 0x1A09F gives "0xA09F"; eight chars
// fit "0x", four digits and the terminator.
std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFF);
    return text;
}

// Two lines per collection: the node with its usage page and usage, then the feature, input and
// output report lengths.
void printCollection(std::ostream& out, const char* name, const HidCollectionInfo& c) {
    out << name << ": " << c.path << " (usage page " << hex4(c.usagePage) << ", usage " << hex4(c.usage)
        << (c.sharedNode ? ", shares its node" : "") << ")\n"
        << "  report lengths: feature " << c.lengths.feature << ", input " << c.lengths.input << ", output "
        << c.lengths.output << "\n";
}

// Finds and probes the mouse as the program does at start, then reports on stdout; an absent mouse
// exits 3 with a single reason on stderr.
int runDetect(const DetectOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    auto backends = makeDeviceBackends({options.simulate, options.sensor, &context.log()});
    if (!backends) return context.fail(kExitNoMouse, backends.error().message);

    RealSleeper sleeper;
    QuietListener listener;
    MouseLink link(*backends->enumerator, sleeper, listener, context.log());
    link.start();
    const LinkStatus status = link.status();
    // The reasons are tried from most to least specific: a problem the link reported, then a
    // device that was found but failed the probe, then no device at all.
    if (!link.present()) {
        if (!listener.problems.empty()) return context.fail(kExitNoMouse, listener.problems.front().text);
        // A configuration collection with no present link means the device was seen but did not
        // answer the probe.
        if (status.configCollection)
            return context.fail(kExitNoMouse,
                                "a device 04d9:a09f is connected at " + status.configCollection->path +
                                    " but did not answer the probe as a supported VORTANE QX17 (no scrambled "
                                    "echo); it is treated as absent.");
        return context.fail(kExitNoMouse,
                            "The system did not detect the gaming mouse! No VORTANE QX17 (USB 04d9:a09f) with "
                            "its configuration collection is connected.");
    }

    // Empty when the mouse gives no answer to GetSensor; that is printed as unknown rather than
    // treated as a failure.
    const auto sensor = link.readSensor();
    std::ostream& out = streams.out;
    out << "VORTANE QX17 detected" << (options.simulate ? " (simulated)" : "") << "\n";
    printCollection(out, "configuration collection", *status.configCollection);
    // The event collection is optional: without it detect still succeeds and only notes what is
    // lost.
    if (status.eventCollection) {
        printCollection(out, "event collection", *status.eventCollection);
    } else {
        out << "event collection: not opened (none listed before the configuration collection); "
               "switches made on the mouse are not shown\n";
    }
    out << "scrambled mode: " << (status.scrambled ? "on" : "off") << "\n";
    if (sensor) {
        // Four "XX" pairs with three spaces take 11 chars plus the terminator, well inside 32.
        char bytes[32];
        std::snprintf(bytes, sizeof bytes, "%02X %02X %02X %02X", (*sensor)[0], (*sensor)[1], (*sensor)[2],
                      (*sensor)[3]);
        // The first sensor byte is the type, printed as a number; all four bytes follow in hex.
        out << "sensor type: " << int((*sensor)[0]) << " (sensor bytes " << bytes << ")\n";
    } else {
        out << "sensor type: unknown (the mouse did not answer GetSensor)\n";
    }
    link.shutdown();
    return kExitOk;
}

}  // namespace

void registerDetectCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    // Shared so that the parse callback and the runner it stores both see the options CLI11 filled
    // in during parsing.
    auto options = std::make_shared<DetectOptions>();
    auto* command = app.add_subcommand(
        "detect", "Look for the mouse: hidraw nodes, report lengths, scrambled mode, sensor type (exit 3: absent)");
    addCommonOptions(*command, options->common);
    command->add_flag("--simulate", options->simulate, "Use the simulated mouse instead of the real one");
    command->add_option("--sensor", options->sensor, "Sensor type of the simulated mouse, 0..3 (default 0)")
        ->check(CLI::Range(0, kHighestSensorType));
    // The callback fires only when detect is on the command line; it stores the runner, which
    // runCli calls after parsing has finished.
    command->callback(
        [options, &streams, &runner] { runner = [options, &streams] { return runDetect(*options, streams); }; });
}

}  // namespace qx17::cli
