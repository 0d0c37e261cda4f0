/*
 * Runs the detect and watch commands in-process through cli::runCli and compares their exit status
 * and full printed text. The simulated runs use --simulate, so their output is fixed and is
 * compared whole. The detect run without --simulate skips itself when a mouse answers; otherwise
 * it expects status 3 and an explanation on stderr. The local CliRun keeps stdout and stderr as
 * single strings and does not split them into lines.
 */
#include "cli/Cli.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qx17 {
namespace {

// The result of one in-process run: status is what cli::runCli returned, and out and err are the
// whole texts written to the two streams.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Passes string streams in place of stdout and stderr, so a test can compare the exact text
// without starting a process.
CliRun runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(DetectCommand, SimulatedMouseShowsNodesLengthsModeAndSensor) {
    const CliRun run = runCli({"detect", "--simulate", "--sensor", "3"});
    // stderr is printed on failure to show why the command did not succeed.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "VORTANE QX17 detected (simulated)\n"
              "configuration collection: /dev/hidraw-sim1 (usage page 0xFF00, usage 0xFF00)\n"
              "  report lengths: feature 9, input 33, output 33\n"
              "event collection: /dev/hidraw-sim0 (usage page 0xFF01, usage 0xFF01)\n"
              "  report lengths: feature 0, input 8, output 0\n"
              "scrambled mode: on\n"
              "sensor type: 3 (sensor bytes 03 01 00 00)\n");
}

TEST(DetectCommand, NoMouseOnThisMachineExitsThreeWithAClearMessage) {
    const CliRun run = runCli({"detect"});
    // A status of 0 means a real mouse was found, so none of the no-mouse expectations below can
    // hold.
    if (run.status == 0) GTEST_SKIP() << "a mouse is connected";
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.out.empty());
    // Either nothing is there or it is there and may not be opened; both say so.
    const bool missing = run.err.find("did not detect the gaming mouse") != std::string::npos;
    // A node that exists but cannot be opened is reported with text that mentions a udev rule, not
    // with the not-detected warning.
    const bool forbidden = run.err.find("udev rule") != std::string::npos;
    EXPECT_TRUE(missing || forbidden) << run.err;
}

TEST(WatchCommand, SimulatedScriptShowsEachSwitchUnplugAndReplug) {
    test::TempDir dir;
    // A fresh temporary folder keeps the watch run away from the user's own settings. The
    // simulated script then plays the switches, an unplug and a replug, and the output below must
    // list each of them in that order.
    const CliRun run = runCli({"watch", "--simulate", "--config-dir", dir.path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The factory record's DPI levels put stage 3 at 1500 and stage 1 at 500
    // on the default scale; key matrix 3 shows nothing.
    EXPECT_EQ(run.out,
              "Info: The system detect the gaming mouse.\n"
              "Info: Switch report rate into 500HZ\n"
              "Info: Switch DPI into the third stage 1500\n"
              "Info: Switch to key matrix 2\n"
              "Info: Switch to macro key5\n"
              "unplugged: /dev/hidraw-sim0\n"
              "unplugged: /dev/hidraw-sim1\n"
              "Warning: The system did not detect the gaming mouse!\n"
              "plugged in: /dev/hidraw-sim0\n"
              "plugged in: /dev/hidraw-sim1\n"
              "Info: The system detect the gaming mouse.\n"
              "Info: Switch DPI into the first stage 500\n");
}

}  // namespace
}  // namespace qx17
