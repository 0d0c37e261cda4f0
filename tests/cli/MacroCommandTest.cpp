/*
 * Tests the `macro` subcommands `list`, `show`, `images` and `rebuild` against a fixed record.ini
 * and the golden images.txt in the test data folder. Each fixture test starts from a config.bin
 * whose flag byte is 1 and whose other bytes are 0x5A, so any byte that `rebuild` writes stands
 * out. `run` appends `--config-dir` and clears both captured streams, so each call's output can be
 * compared on its own. `expectedSlots` turns the golden file into what `images` should print over
 * that fill. The last test compares the built executable's stdout with images.txt byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/Cli.h"
#include "settings/SettingsRecord.h"
#include "support/RecordIni.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

// The path is formed by joining the string literals, so QX17_TEST_DATA_DIR must expand to a string
// literal.
const std::filesystem::path kData = QX17_TEST_DATA_DIR "/macros";
constexpr std::size_t kMacroAreaStart = 1 + 384;  // in config.bin, after the flag byte
// The bytes in [kMacroAreaStart, kMacroAreaEnd) are the only ones `rebuild` may change; the
// rebuild test compares everything outside this range.
constexpr std::size_t kMacroAreaEnd = kMacroAreaStart + kMacroSlots * kMacroImageSize;

class MacroCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every byte is set to 0x5A so that slots `rebuild` leaves alone can be told apart from
        // written ones; byte 0 is then set to 1 as the flag byte.
        std::string config(kConfigFileSize, static_cast<char>(0x5A));
        config[0] = 1;
        test::writeTextFile(m_dir / "config.bin", config);
        std::filesystem::copy_file(kData / "record.ini", m_dir / "record.ini");
    }

    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--config-dir", m_dir.path().string()});
        // Clearing both streams here keeps text from an earlier call in the same test from being
        // compared with the next one.
        m_out.str({});
        m_err.str({});
        return cli::runCli(args, m_out, m_err);
    }

    // images.txt as the slots of a config.bin whose other slots hold 0x5A.
    std::vector<std::string> expectedSlots() const {
        // Each line of images.txt is one slot, written as space-separated two-digit hex bytes. The
        // file needs at least kMacroSlots lines for the indexing below.
        std::istringstream golden(test::readTextFile(kData / "images.txt"));
        std::vector<std::string> slots;
        for (std::string line; std::getline(golden, line);) slots.push_back(line);
        // This builds the line for a slot made entirely of fill bytes, in the same format `images`
        // prints: with an image size of 3 it would be "5A 5A 5A".
        const std::string untouched = [] {
            std::string line = "5A";
            for (std::size_t i = 1; i < kMacroImageSize; ++i) line += " 5A";
            return line;
        }();
        // images.txt matches the zero-filled config.bin of the last test. Here the slots after the
        // seven macros keep the fixture's 0x5A fill, so those lines are replaced.
        for (std::size_t slot = 7; slot < kMacroSlots; ++slot) slots[slot] = untouched;  // after the seven macros
        return slots;
    }

    test::TempDir m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(MacroCommandTest, ImagesPrintsTheSlotsAConfirmWouldBuild) {
    ASSERT_EQ(run({"macro", "images"}), 0) << m_err.str();
    std::istringstream printed(m_out.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    EXPECT_EQ(lines, expectedSlots());
    // The seventh macro, "Full", does not fit, and `images` must name it on stderr while still
    // exiting 0.
    EXPECT_NE(m_err.str().find("\"Full\""), std::string::npos);  // the overflow is told

    ASSERT_EQ(run({"macro", "images", "--json"}), 0) << m_err.str();
    const nlohmann::json slots = nlohmann::json::parse(m_out.str());
    ASSERT_EQ(slots.size(), kMacroSlots);
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
        ASSERT_EQ(slots[slot].size(), kMacroImageSize);
        std::string line;
        for (std::size_t i = 0; i < kMacroImageSize; ++i) {
            char hex[4];
            // Rebuilds each JSON slot into the text format, so both outputs can be checked against
            // the same golden lines. For the first byte the format has no leading space, and hex
            // holds a space, two digits and the terminator.
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", slots[slot][i].get<int>());
            line += hex;
        }
        EXPECT_EQ(line, expectedSlots()[slot]) << "slot " << slot;
    }
}

TEST_F(MacroCommandTest, RebuildWritesOnlyTheMacroSlotsOfConfigBin) {
    const std::string before = test::readTextFile(m_dir / "config.bin");
    ASSERT_EQ(run({"macro", "rebuild"}), 0) << m_err.str();
    const std::string after = test::readTextFile(m_dir / "config.bin");
    ASSERT_EQ(after.size(), kConfigFileSize);
    // The bytes before and after the macro area must be unchanged.
    EXPECT_EQ(after.substr(0, kMacroAreaStart), before.substr(0, kMacroAreaStart));
    EXPECT_EQ(after.substr(kMacroAreaEnd), before.substr(kMacroAreaEnd));

    // The images printed after the first rebuild are captured. A second rebuild must then leave
    // both the file and the printed images exactly as they were.
    ASSERT_EQ(run({"macro", "images"}), 0);  // a second rebuild changes nothing more
    std::string printedAfter = m_out.str();
    ASSERT_EQ(run({"macro", "rebuild"}), 0);
    EXPECT_EQ(test::readTextFile(m_dir / "config.bin"), after);
    ASSERT_EQ(run({"macro", "images"}), 0);
    EXPECT_EQ(m_out.str(), printedAfter);
}

TEST_F(MacroCommandTest, ListAndShow) {
    ASSERT_EQ(run({"macro", "list"}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), "Jump\nLongDelay\nEdges\nMouse\nLoopOnly\nBadLoop\nFull\n");

    // Lookup ignores case, so "JUMP" finds Jump. The output gives the position, the loop count,
    // then one line per step.
    ASSERT_EQ(run({"macro", "show", "JUMP"}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), "Jump\nposition: 1\nloop count: 1 (stored as \"1\")\nA   Dn\n50 ms\nA   Up\n");
    ASSERT_EQ(run({"macro", "show", "BadLoop"}), 0);
    // A stored loop count of "70000" is shown with the effective count 1 and the stored text
    // beside it.
    EXPECT_NE(m_out.str().find("loop count: 1 (stored as \"70000\")"), std::string::npos);

    // An unknown macro name is a usage error, and the name is echoed on stderr.
    EXPECT_EQ(run({"macro", "show", "Nothing"}), cli::kExitUsage);
    EXPECT_NE(m_err.str().find("Nothing"), std::string::npos);
}

TEST_F(MacroCommandTest, WithoutRecordIniNothingIsListedOrRebuilt) {
    // With no record.ini, `list` prints nothing and `rebuild` leaves config.bin byte for byte
    // unchanged, and both still exit 0.
    std::filesystem::remove(m_dir / "record.ini");
    const std::string before = test::readTextFile(m_dir / "config.bin");
    ASSERT_EQ(run({"macro", "list"}), 0);
    EXPECT_EQ(m_out.str(), "");
    ASSERT_EQ(run({"macro", "rebuild"}), 0);
    EXPECT_EQ(test::readTextFile(m_dir / "config.bin"), before);
}

TEST(MacroCommandProgram, ImagesFromTheBuiltExecutable) {
    test::TempDir dir;
    // A zero-filled config.bin is used, so the expected output is images.txt as it stands, with no
    // slots replaced.
    test::writeTextFile(dir / "config.bin", std::string(kConfigFileSize, '\0'));
    std::filesystem::copy_file(kData / "record.ini", dir / "record.ini");
    const std::string command =
        std::string(QX17CTL_PATH) + " macro images --config-dir '" + dir.path().string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until fread returns 0, whether at end of output or on error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // pclose returns the child's wait status, and 0 means it exited normally with status 0.
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(output, test::readTextFile(kData / "images.txt"));
}

}  // namespace
}  // namespace qx17
