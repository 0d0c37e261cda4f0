// qx17ctl watch: prints every notice the program would show as a balloon
// (switches made on the mouse, mouse detected or not) and every plug and
// unplug, until interrupted. With --simulate it plays a short script on the
// simulated mouse (switches, an unplug and a replug) and ends.

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "common/Sleeper.h"
#include "device/DeviceBackends.h"
#include "device/DpiTable.h"
#include "device/MouseLink.h"
#include "device/Notice.h"
#include "device/WakeupFd.h"
#include "device/simulated/SimulatedDevice.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"

#include <CLI/CLI.hpp>

#include <sys/signalfd.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>

namespace qx17::cli {

namespace {

struct WatchOptions {
    CommonOptions common;
    bool simulate = false;
    int sensor = 0;
};

// Prints each notice as "Title: text" the moment it is delivered.
class PrintingListener final : public MouseLinkListener {
public:
    PrintingListener(CliStreams& streams, const UiTexts& texts, const SettingsRecord& record, WakeupFd& pending)
        : m_streams(streams), m_texts(texts), m_record(record), m_pending(pending) {}

    void setLink(const MouseLink* link) { m_link = link; }

    void deviceNotice(const DeviceNotice& notice) override {
        ++delivered;
        const int sensorType = m_link ? m_link->sensorType() : 0;
        if (const auto balloon = noticeBalloon(notice, m_texts, m_record, sensorType))
            m_streams.out << balloon->title << ": " << balloon->text << std::endl;
    }
    void hideRequested() override {}
    void linkProblem(const Message& message) override {
        m_streams.err << message.caption << ": " << message.text << std::endl;
    }
    // Reader thread: wake the main loop, which delivers.
    void noticePending() override { m_pending.signal(); }

    int delivered = 0;

private:
    CliStreams& m_streams;
    const UiTexts& m_texts;
    const SettingsRecord& m_record;
    WakeupFd& m_pending;
    const MouseLink* m_link = nullptr;
};

// SIGINT and SIGTERM as a readable descriptor for as long as it lives; the
// signals are blocked in this thread and in the threads it starts.
class SignalDescriptor {
public:
    SignalDescriptor() {
        sigemptyset(&m_mask);
        sigaddset(&m_mask, SIGINT);
        sigaddset(&m_mask, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_mask, &m_previous);
        m_fd = signalfd(-1, &m_mask, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~SignalDescriptor() {
        // A signal that ended the watch is still pending: take it off the
        // queue first, or restoring the mask would deliver it and end the
        // program by that signal instead of with its own status.
        if (m_fd >= 0) {
            signalfd_siginfo info{};
            while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            }
            ::close(m_fd);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SignalDescriptor(const SignalDescriptor&) = delete;
    SignalDescriptor& operator=(const SignalDescriptor&) = delete;
    int descriptor() const { return m_fd; }

private:
    sigset_t m_mask{};
    sigset_t m_previous{};
    int m_fd = -1;
};

class Watcher {
public:
    Watcher(MouseLink& link, HotplugMonitor* monitor, WakeupFd& pending, const SignalDescriptor& signals,
            CliStreams& streams)
        : m_link(link), m_monitor(monitor), m_pending(pending), m_signals(signals), m_streams(streams) {}

    // Handles what arrives until `done` holds, the time runs out (negative:
    // never) or a signal comes. False after a signal.
    bool run(const std::function<bool()>& done, int timeoutMs) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        while (!done()) {
            int left = -1;
            if (timeoutMs >= 0) {
                left = static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
                if (left <= 0) return true;
            }
            int descriptors[3] = {m_signals.descriptor(), m_pending.descriptor(), -1};
            int count = 2;
            if (m_monitor) descriptors[count++] = m_monitor->descriptor();
            const int ready = waitReadable(descriptors, count, left);
            if (ready == 0 || ready == -2) return false;
            if (ready == 1) {
                m_pending.clear();
                m_link.deliverPendingNotices();
            } else if (ready == 2) {
                const auto events = m_monitor->takeEvents();
                for (const HotplugEvent& event : events)
                    m_streams.out << (event.action == HotplugAction::Arrival ? "plugged in: " : "unplugged: ")
                                  << event.path << std::endl;
                m_link.handleHotplug(events);
            }
        }
        return true;
    }

private:
    MouseLink& m_link;
    HotplugMonitor* m_monitor;
    WakeupFd& m_pending;
    const SignalDescriptor& m_signals;
    CliStreams& m_streams;
};

// Switches made "on the mouse", an unplug and a replug, and a last switch.
bool playScript(SimulatedDevice& device, Watcher& watcher, PrintingListener& listener, HotplugMonitor& monitor) {
    constexpr int kStepLimitMs = 5000;
    const DeviceNotice switches[] = {
        {kNoticeReportRate, 2}, {kNoticeDpiStage, 3},  {kNoticeKeyMatrix, 2},
        {kNoticeMacroKey, 5},   {kNoticeKeyMatrix, 3},  // the mouse sends it, nothing is shown
    };
    const auto press = [&](const DeviceNotice& notice) {
        const int before = listener.delivered;
        device.pressSwitch(notice);
        return watcher.run([&] { return listener.delivered > before; }, kStepLimitMs);
    };
    const auto settle = [&] { return watcher.run([&] { return !waitForHotplug(monitor, 0); }, kStepLimitMs); };
    for (const DeviceNotice& notice : switches)
        if (!press(notice)) return false;
    device.unplug();
    if (!settle()) return false;
    device.plug();
    if (!settle()) return false;
    return press({kNoticeDpiStage, 1});
}

int runWatch(const WatchOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    // The record gives the DPI labels, str.ini the language; without them the
    // notices still show, in English and with the levels of a zero record.
    SettingsState state;
    Language language = Language::English;
    if (auto paths = context.openSettingsFolder()) {
        (void)context.loadRecord(*paths, state);
        if (auto ini = IniFile::load(paths->labelFile(), labelFileCodePage()))
            language = languageFromCode(ini->read("Skins", "Lan"));
    }

    auto backends = makeDeviceBackends({options.simulate, options.sensor, &context.log()});
    if (!backends) return context.fail(kExitNoMouse, backends.error().message);
    if (!backends->monitor) streams.err << "qx17ctl: plug and unplug cannot be watched (no udev monitor)\n";

    SignalDescriptor signals;
    WakeupFd pending;
    RealSleeper sleeper;
    PrintingListener listener(streams, uiTexts(language), state.record, pending);
    MouseLink link(*backends->enumerator, sleeper, listener, context.log());
    listener.setLink(&link);
    Watcher watcher(link, backends->monitor.get(), pending, signals, streams);

    link.start();
    if (link.present()) link.exchangeSensor();  // as the Basic page does on its first showing
    if (backends->simulated) {
        playScript(*backends->simulated, watcher, listener, *backends->monitor);
    } else {
        watcher.run([] { return false; }, -1);
    }
    link.shutdown();
    return kExitOk;
}

}  // namespace

void registerWatchCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<WatchOptions>();
    auto* command = app.add_subcommand(
        "watch", "Print each notice of the mouse (switches made on it, plug and unplug) until interrupted");
    addCommonOptions(*command, options->common);
    command->add_flag("--simulate", options->simulate,
                      "Play a short script on the simulated mouse (switches, unplug, replug) and end");
    command->add_option("--sensor", options->sensor, "Sensor type of the simulated mouse, 0..3 (default 0)")
        ->check(CLI::Range(0, kHighestSensorType));
    command->callback(
        [options, &streams, &runner] { runner = [options, &streams] { return runWatch(*options, streams); }; });
}

}  // namespace qx17::cli
