// qx17ctl against files and streams that are not what they should be.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "CtlRun.h"
#include "cli/Cli.h"
#include "settings/FactorySettings.h"
#include "support/RecordIni.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

// Forwards to runCtl. The returned CtlRun carries the exit status and the text written to stdout
// and stderr.
CtlRun run(const std::vector<std::string>& args) { return runCtl(args); }

// Each test gets a temporary folder holding factory config.bin and str.ini, so a test only has to
// replace the one file it makes hostile.
struct SeededFolder : ::testing::Test {
    SeededFolder() {
        // Binary mode writes the bytes unchanged. The temporary stream is closed at the end of the
        // statement, so the file is complete before the test body runs.
        std::ofstream(dir / "config.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(factoryConfigFile().data()),
                   static_cast<std::streamsize>(factoryConfigFile().size()));
        std::ofstream(dir / "str.ini") << factoryLabelFile();
    }
    // The folder as a string, ready to pass to --config-dir.
    std::string folder() const { return dir.path().string(); }
    test::TempDir dir;
};

// A str.ini that is a FIFO used to hang show and apply for good.
TEST_F(SeededFolder, AStrIniThatIsAFifoIsReportedNotWaitedFor) {
    // mkfifo fails on an existing path, so the regular file is removed first.
    std::filesystem::remove(dir / "str.ini");
    ASSERT_EQ(::mkfifo((dir / "str.ini").c_str(), 0600), 0);
    // If the tool opened the FIFO for reading it would block waiting for a writer. The test would
    // then hang rather than fail, so status 0 here shows the path was checked first.
    const CtlRun shown = run({"show", "--config-dir", folder()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.err.find("str.ini is not a regular file"), std::string::npos) << shown.err;
    // With str.ini unread, the labels are shown with empty values.
    EXPECT_NE(shown.out.find("Item1 = \n"), std::string::npos);
}

TEST_F(SeededFolder, AMacroListThatStopsEarlyIsWarnedAbout) {
    // The nameless "[]" section comes before Jump. Both list and rebuild must warn about it and
    // still exit 0.
    test::writeTextFile(dir / "record.ini", "[]\r\n" + test::macroSection("Jump", "1", {"A   Dn"}));
    for (const char* command : {"list", "rebuild"}) {
        const CtlRun r = run({"macro", command, "--config-dir", folder()});
        EXPECT_EQ(r.status, 0) << command << r.err;
        EXPECT_NE(r.err.find("record.ini holds a section that stops the macro list: []"), std::string::npos)
            << command << ": " << r.err;
    }
}

// Files the tool creates as root in a user's folder would belong to root.
TEST_F(SeededFolder, RunningAsRootInSomeoneElsesFolderIsWarnedAbout) {
    // The test runs only with effective uid 0.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run as root";
    // The folder is handed to another owner, so the root-run tool finds a folder that is not its
    // own.
    ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
    const CtlRun r = run({"show", "--config-dir", folder()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Warning: running as root: files created in " + folder() + " will belong to root"),
              std::string::npos)
        << r.err;
}

// Each case must exit 1 with the quoted text on stderr. For the bad sensor type only the option's
// name is required.
TEST(CliUsage, UnknownCommandsAndSensorTypesAreNamed) {
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"frobnicate"},
         "unknown command \"frobnicate\" (commands: show, macro, detect, watch, apply, pointer, set, export, "
         "import, doctor)"},
        {{"macro", "frob"}, "unknown command \"frob\" (commands: list, show, images, rebuild)"},
        {{"detect", "--simulate", "--sensor", "4"}, "--sensor"},
    };
    for (const auto& c : cases) {
        const CtlRun r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

// Output that cannot be written (a full disk) used to end with status 0.
class FailingBuffer final : public std::streambuf {
protected:
    // Both hooks report failure (eof, or zero characters written), so any write through the stream
    // sets badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(SeededFolder, AFailedWriteToStandardOutputIsAnError) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", "--json", "--config-dir", folder()},
          std::vector<std::string>{"macro", "images", "--config-dir", folder()}, std::vector<std::string>{"--help"}}) {
        FailingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        // Each command writes in its own way (JSON, images, help), and each must return 2 with the
        // message on err.
        EXPECT_EQ(cli::runCli(args, out, err), 2) << args[0];
        EXPECT_NE(err.str().find("qx17ctl: cannot write to standard output"), std::string::npos) << err.str();
    }
}

TEST_F(SeededFolder, TheBuiltToolFailsOnAFullDisk) {
    // stdout goes to /dev/full, where every write fails with no space left, and stderr goes to a
    // file in the folder. The paths are single-quoted for the shell.
    const std::string command = std::string(QX17CTL_PATH) + " show --json --config-dir '" + folder() +
                                "' > /dev/full 2> '" + folder() + "/err'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so normal exit is checked before the exit code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "err");
    std::string line;
    std::getline(err, line);
    // rfind at position 0 returning 0 means the first stderr line starts with the message.
    EXPECT_EQ(line.rfind("qx17ctl: cannot write to standard output", 0), 0u) << line;
}

}  // namespace
}  // namespace qx17
