// qx17ctl over the real Linux device path (hidapi enumeration, the udev
// monitor, our hidraw channels) against the emulated mouse.

#include "cli/CtlRun.h"
#include "common/AtomicFile.h"
#include "device/ChildProcess.h"
#include "device/CommandFrame.h"
#include "device/DeviceNotice.h"
#include "device/EmulatedMouse.h"
#include "device/linux/HidrawNode.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>

namespace qx17 {
namespace {

using test::ChildProcess;
using test::EmulatedMouse;

// Runs qx17ctl against the emulated mouse through the system's own enumeration, udev monitor and
// hidraw channels, and checks its output, its exit status and what the emulated firmware stored.
// Each test makes its own EmulatedMouse, plugged in at construction, so every test starts on fresh
// nodes. settingsFolder writes the files a first start leaves and varies only the report rate
// code, so the stored rate shows which download reached the firmware. Tests call runCtl to get a
// finished result, or start a ChildProcess to wait on its output, signal it or run two at once;
// kWaitMs bounds each of those waits, in milliseconds.
constexpr int kWaitMs = 10000;
// The exact lines watch prints when the mouse is found and when it is gone; they are matched as
// parts of its output, not as whole lines.
const std::string kDetected = "Info: The system detect the gaming mouse.";
const std::string kNotDetected = "Warning: The system did not detect the gaming mouse!";

// A settings folder as a first start leaves it, with the report rate given.
std::string settingsFolder(const test::TempDir& dir, const std::string& name, std::uint8_t reportRateCode = 1) {
    const auto folder = dir / name;
    // create_directories leaves an existing folder as it is, so every caller in one TempDir passes
    // a distinct name to get its own folder.
    std::filesystem::create_directories(folder);
    SettingsRecord record = factoryRecord();
    // Only the report rate differs from the factory record. For example, a folder made with 4 that
    // is applied leaves memory().reportRateCode at 4.
    record.reportRateCode = reportRateCode;
    // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning void. A
    // failed write marks the test failed but still returns the path.
    EXPECT_TRUE(writeFileAtomically(folder / "config.bin", configFileBytes(record, 1)).ok());
    EXPECT_TRUE(writeFileAtomically(folder / "str.ini", factoryLabelFile()).ok());
    return folder.string();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The expected text is built from configNode() and eventNode(), because node numbers change with
// every plug-in. Detect must report both collections at the paths the testbed assigned.
TEST(RealDevicePath, DetectFindsBothNodesThroughTheSystem) {
    EmulatedMouse mouse;
    const CtlRun run = runCtl({"detect"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "VORTANE QX17 detected\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "configuration collection: " + mouse.configNode() + " (usage page 0xFF00"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "event collection: " + mouse.eventNode() + " (usage page 0xFF01")) << run.out;
    EXPECT_TRUE(contains(run.out, "report lengths: feature 9, input 33, output 33")) << run.out;
    EXPECT_TRUE(contains(run.out, "scrambled mode: on")) << run.out;
    EXPECT_TRUE(contains(run.out, "sensor type: 0")) << run.out;
}

// The same apply with report rate 4 runs once on the emulated device and once with --simulate,
// both tracing every exchange, and the two traces must match line for line.
TEST(RealDevicePath, DownloadEqualsTheSimulatedOneExchangeForExchange) {
    test::TempDir dir;
    EmulatedMouse mouse;
    const CtlRun real = runCtl({"apply", "--trace", "--wire", "--config-dir", settingsFolder(dir, "real", 4)});
    ASSERT_EQ(real.status, 0) << real.err;
    const CtlRun simulated = runCtl(
        {"apply", "--simulate", "--trace", "--wire", "--dump-device", "--config-dir", settingsFolder(dir, "sim", 4)});
    ASSERT_EQ(simulated.status, 0) << simulated.err;

    // The simulated run ends with its memory dump; everything before it is
    // the trace.
    std::vector<std::string> trace = simulated.lines;
    ASSERT_FALSE(trace.empty());
    // The simulated run's last line is the JSON from --dump-device. It is parsed and then removed
    // so the remaining lines can be compared with the real trace.
    const auto dumped = nlohmann::json::parse(trace.back());
    trace.pop_back();
    // The size floor keeps two empty or cut-short traces from passing as equal.
    EXPECT_GT(real.lines.size(), 200u);
    EXPECT_EQ(real.lines, trace);

    // The emulated firmware's memory after the real download must hold rate 4 and must agree,
    // field by field, with what the simulated run dumped.
    const MouseMemory memory = mouse.memory();
    EXPECT_EQ(memory.reportRateCode, 4);
    EXPECT_EQ(dumped["reportRateCode"], nlohmann::json(memory.reportRateCode));
    EXPECT_EQ(dumped["lightEffect"], nlohmann::json(memory.lightEffect));
    EXPECT_EQ(dumped["lightParams"], nlohmann::json(memory.lightParams));
    EXPECT_EQ(dumped["dpiBlocks"], nlohmann::json(memory.dpiBlocks));
    EXPECT_EQ(dumped["dpiStages"], nlohmann::json(memory.dpiStages));
    EXPECT_EQ(dumped["keyMatrices"], nlohmann::json(memory.keyMatrices));
    EXPECT_EQ(dumped["macros"], nlohmann::json(memory.macros));
}

TEST(RealDevicePath, PlainModeFirmwareIsTreatedAsAbsent) {
    SimulatedMouseOptions plain;
    // This firmware answers only the plain probe. The tool then counts it as absent, exits with 3
    // and names the node that did not answer.
    plain.answer = ProbeAnswer::PlainOnly;
    EmulatedMouse mouse(plain);
    const CtlRun run = runCtl({"detect"});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(contains(run.err, "connected at " + mouse.configNode() + " but did not answer the probe")) << run.err;
}

TEST(RealDevicePath, ANodeThisUserMayNotOpenGivesTheProgramsOwnMessage) {
    EmulatedMouse mouse;
    mouse.denyAccess();
    // denyAccess leaves the nodes to root with mode 0600, so the child runs unprivileged to be
    // refused. It must exit with 3 and print the program's own permission message.
    ChildProcess detect({QX17CTL_PATH, "detect"}, {.unprivileged = true});
    EXPECT_EQ(detect.wait(kWaitMs), 3) << detect.err();
    // The event node is listed first and is the first to be refused.
    EXPECT_TRUE(contains(detect.err(), linuxhid::permissionMessage(mouse.eventNode()))) << detect.err();
}

// The mouse leaves at one exchange: nothing crashes, the user is told the
// mouse is gone, and once it is back the next run reaches it.
TEST(RealDevicePath, TheMouseMayLeaveAtAnyStep) {
    // Calls on the configuration node (feature ioctls, writes, reads) from
    // the plug-in on: the probe is calls 0..3, apply's sensor read 4..5, and
    // the download starts at 6.
    struct Step {
        // Used in SCOPED_TRACE and as the settings folder name, so each step writes its own
        // folder.
        const char* name;
        // The configuration node call index passed to leaveAtCall; it counts from the first call
        // of that step's run.
        int call;
        // Chooses which message the failed run must print, and whether a detect on the same
        // plug-in must also find nothing.
        bool duringDownload;
    };
    const Step steps[] = {
        {"first request after open", 0, false}, {"plain probe reply", 1, false}, {"scrambled probe request", 2, false},
        {"scrambled probe reply", 3, false},    {"report rate", 6, true},        {"lighting reply", 8, true},
        {"DPI block data", 15, true},           {"DPI block write", 20, true},   {"first macro write", 28, true},
        {"macro read-back", 93, true},
    };
    test::TempDir dir;
    EmulatedMouse mouse;
    // A full apply on a fresh plug-in first measures how many configuration calls a whole run
    // makes. For example, if it took 120 calls, the appended last step leaves at call 119, the
    // last key matrix chunk.
    ASSERT_EQ(runCtl({"apply", "--config-dir", settingsFolder(dir, "whole", 1)}).status, 0);
    const int calls = mouse.configCalls();
    // Every step starts from a fresh plug-in, the state the call indices were counted from.
    mouse.unplug();
    mouse.plugIn();
    std::vector<Step> table(std::begin(steps), std::end(steps));
    table.push_back({"last key matrix chunk", calls - 1, true});
    for (const Step& step : table) {
        SCOPED_TRACE(step.name);
        // From this call on, every configuration call fails, so the run below meets the departure
        // at exactly this step.
        mouse.leaveAtCall(step.call);
        const CtlRun run = runCtl({"apply", "--config-dir", settingsFolder(dir, step.name, 8)});
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_TRUE(
            contains(run.err, step.duringDownload ? "The mouse was unplugged during the download" : "no mouse found"))
            << run.err;
        // If the mouse leaves before the probe is done, the tree is still there but every call
        // fails. A detect on the same plug-in must therefore also report the mouse missing.
        if (!step.duringDownload) {
            const CtlRun detect = runCtl({"detect"});
            EXPECT_EQ(detect.status, 3);
            EXPECT_TRUE(contains(detect.err, "The system did not detect the gaming mouse!")) << detect.err;
        }
        // The departed device stays failed until it is replugged, so the next step gets new nodes.
        mouse.unplug();
        mouse.plugIn();
    }
    // After every failure, a plain run on the last plug-in must succeed and store 2, which shows
    // no step left the mouse unreachable.
    const CtlRun after = runCtl({"apply", "--config-dir", settingsFolder(dir, "after", 2)});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(mouse.memory().reportRateCode, 2);
}

TEST(RealDevicePath, ReplugGivesNewNodesAndTheNextDownloadReachesThem) {
    test::TempDir dir;
    EmulatedMouse mouse;
    const std::string before = mouse.configNode();
    mouse.unplug();
    // Between the unplug and the plug-in, detect finds nothing and exits with 3.
    EXPECT_EQ(runCtl({"detect"}).status, 3);
    mouse.plugIn();
    // Node names are never reused, so the new configuration node must differ, and the detect and
    // apply after it must use the new one.
    ASSERT_NE(mouse.configNode(), before);
    const CtlRun detect = runCtl({"detect"});
    EXPECT_TRUE(contains(detect.out, "configuration collection: " + mouse.configNode())) << detect.out;
    EXPECT_EQ(runCtl({"apply", "--config-dir", settingsFolder(dir, "c", 8)}).status, 0);
    EXPECT_EQ(mouse.memory().reportRateCode, 8);
}

// qx17ctl watch as its own process: every switch notice, unplug and replug,
// switches through the new nodes, and Ctrl+C ends it with status 0.
TEST(RealDevicePath, WatchShowsSwitchesUnplugAndReplugAndEndsCleanlyOnInterrupt) {
    test::TempDir dir;
    EmulatedMouse mouse;
    // watch runs as its own process so it can take SIGINT. Waiting for kDetected first means it
    // has found the mouse before any report is written.
    ChildProcess watch({QX17CTL_PATH, "watch", "--config-dir", settingsFolder(dir, "c")});
    ASSERT_TRUE(watch.waitForOutput(kDetected, kWaitMs)) << watch.out() << watch.err();

    struct Switch {
        std::uint8_t code, value;
        const char* shown;
    };
    // Each switch is paired with the line watch must print; report rate codes 1, 2, 4 and 8 appear
    // as 1000, 500, 250 and 125 Hz.
    const Switch switches[] = {
        {kNoticeReportRate, 1, "Info: Switch report rate into 1000HZ"},
        {kNoticeReportRate, 2, "Info: Switch report rate into 500HZ"},
        {kNoticeReportRate, 4, "Info: Switch report rate into 250HZ"},
        {kNoticeReportRate, 8, "Info: Switch report rate into 125HZ"},
        {kNoticeDpiStage, 1, "Info: Switch DPI into the first stage "},
        {kNoticeDpiStage, 2, "Info: Switch DPI into the second stage "},
        {kNoticeDpiStage, 3, "Info: Switch DPI into the third stage "},
        {kNoticeDpiStage, 4, "Info: Switch DPI into the fourth stage "},
        {kNoticeKeyMatrix, 3, nullptr},  // no such matrix: nothing is shown
        {kNoticeKeyMatrix, 1, "Info: Switch to key matrix 1"},
        {kNoticeKeyMatrix, 2, "Info: Switch to key matrix 2"},
        {kNoticeMacroKey, 5, "Info: Switch to macro key5"},
    };
    for (const Switch& s : switches) {
        mouse.sendSwitch(s.code, s.value);
        // A null line skips the wait. Reports arrive in order, so once the later key matrix 1 line
        // is seen, the report for matrix 3 was already handled, and the check after the loop is
        // meaningful.
        if (s.shown) {
            EXPECT_TRUE(watch.waitForOutput(s.shown, kWaitMs)) << s.shown << "\n" << watch.out();
        }
    }
    EXPECT_FALSE(contains(watch.out(), "matrix 3"));

    // The old event node is kept to show that the switch after the replug arrives through a new
    // node.
    const std::string oldEvent = mouse.eventNode();
    mouse.unplug();
    // Each unplug and each plug-in gives two lines in turn: the notice of the change, then the
    // detection result.
    EXPECT_TRUE(watch.waitForOutput("unplugged: ", kWaitMs)) << watch.out();
    EXPECT_TRUE(watch.waitForOutput(kNotDetected, kWaitMs)) << watch.out();
    mouse.plugIn();
    EXPECT_TRUE(watch.waitForOutput("plugged in: ", kWaitMs)) << watch.out();
    EXPECT_TRUE(watch.waitForOutput(kDetected, kWaitMs)) << watch.out();
    ASSERT_NE(mouse.eventNode(), oldEvent);
    mouse.sendSwitch(kNoticeDpiStage, 1);
    EXPECT_TRUE(watch.waitForOutput("Info: Switch DPI into the first stage ", kWaitMs)) << watch.out();

    // Ctrl+C must end watch with status 0, not with death by the signal.
    watch.sendSignal(SIGINT);
    EXPECT_EQ(watch.wait(kWaitMs), 0) << watch.err();
}

// The command codes of one whole download, as the firmware sees them.
std::vector<std::uint8_t> downloadCommands(std::vector<std::uint8_t> seen) {
    // Drops everything before the first SetReportRate, the command the download starts with, such
    // as the probe and sensor read. With no SetReportRate, find returns end and the result is
    // empty.
    const auto start = std::find(seen.begin(), seen.end(), static_cast<std::uint8_t>(CommandCode::SetReportRate));
    return {start, seen.end()};
}

// One owner of the mouse: while another program holds it, a second one
// waits, says so, and sends nothing until it is free.
TEST(RealDevicePath, ASecondProgramWaitsWhileAnotherHoldsTheMouse) {
    test::TempDir dir;
    EmulatedMouse mouse;
    // Opening the configuration node and holding an exclusive flock on it stands for another
    // program that holds the mouse.
    const int holder = ::open(mouse.configNode().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ChildProcess apply({QX17CTL_PATH, "apply", "--config-dir", settingsFolder(dir, "c", 2)});
    // While the lock is held, the child must print its waiting message and send nothing, so
    // commandsSeen stays empty.
    EXPECT_TRUE(apply.waitForError("another program is sending settings to the mouse; waiting", kWaitMs))
        << apply.err();
    EXPECT_TRUE(mouse.commandsSeen().empty()) << "nothing reaches the mouse while another program holds it";
    ::flock(holder, LOCK_UN);
    ::close(holder);
    // Releasing and closing the lock lets the waiting apply go on to finish with 0 and store its
    // rate 2.
    EXPECT_EQ(apply.wait(kWaitMs), 0) << apply.err();
    EXPECT_EQ(mouse.memory().reportRateCode, 2);
}

TEST(RealDevicePath, TwoProgramsDownloadingAtOnceNeverInterleave) {
    test::TempDir dir;
    EmulatedMouse mouse;
    // A lone apply gives the reference command sequence of one download. More than 30 codes makes
    // an interleaving show up as a mismatch.
    ASSERT_EQ(runCtl({"apply", "--config-dir", settingsFolder(dir, "alone", 1)}).status, 0);
    const std::vector<std::uint8_t> one = downloadCommands(mouse.commandsSeen());
    ASSERT_GT(one.size(), 30u);

    // Commands recorded so far are skipped, so only the two concurrent runs are examined.
    const std::size_t before = mouse.commandsSeen().size();
    ChildProcess first({QX17CTL_PATH, "apply", "--config-dir", settingsFolder(dir, "first", 2)});
    ChildProcess second({QX17CTL_PATH, "apply", "--config-dir", settingsFolder(dir, "second", 4)});
    // 30 seconds each, because one run may wait for the other's whole download before it starts.
    EXPECT_EQ(first.wait(30000), 0) << first.err();
    EXPECT_EQ(second.wait(30000), 0) << second.err();

    // Each download reaches the firmware as one unbroken block.
    const std::vector<std::uint8_t> all = mouse.commandsSeen();
    std::vector<std::uint8_t> rest(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    // Twice: find the next SetReportRate, require the next one.size() codes to equal the
    // reference, then erase through the end of that block. The search then skips the second run's
    // probe and sensor read before its own block.
    for (int block = 0; block < 2; ++block) {
        const auto start = std::find(rest.begin(), rest.end(), static_cast<std::uint8_t>(CommandCode::SetReportRate));
        ASSERT_GE(rest.end() - start, static_cast<std::ptrdiff_t>(one.size())) << "download " << block;
        EXPECT_TRUE(std::equal(one.begin(), one.end(), start)) << "download " << block << " was interleaved";
        rest.erase(rest.begin(), start + static_cast<std::ptrdiff_t>(one.size()));
    }
    // The run that downloaded last decides the stored rate, so either 2 or 4 is accepted.
    const std::uint8_t last = mouse.memory().reportRateCode;
    EXPECT_TRUE(last == 2 || last == 4);
}

}  // namespace
}  // namespace qx17
