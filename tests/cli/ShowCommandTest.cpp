/*
 * Runs the `show` command in process through cli::runCli with string streams, and checks its JSON
 * and text output against the raw bytes of config.bin and str.ini. Random 1986-byte files, one
 * flag byte plus a 1985-byte record, check every field offset, while crafted files check the text
 * report. Other tests cover files of the wrong size being moved aside, labels read from a UTF-16LE
 * str.ini, one-line failures with their exit status, the `--debug` load trace, and the built
 * program run through popen on a folder it must create.
 */
#include "cli/Cli.h"

#include "common/AtomicFile.h"
#include "settings/FactorySettings.h"
#include "settings/TextEncoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <sstream>

namespace qx17 {
namespace {

using nlohmann::json;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Captures output from ostringstreams rather than a child process, so a test sees stdout and
// stderr separately and in full.
CliRun qx17ctl(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Fills a correctly sized file with bytes from a fixed seed, so every field holds an arbitrary but
// repeatable value.
Bytes randomConfig(unsigned seed) {
    std::mt19937 rng(seed);
    Bytes bytes(1986);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// Names of the sixteen arrays of a key configuration, in their order in the file.
const std::vector<std::string> kKeyArrays = {"functionKind", "mediaIndex",   "mediaCode",     "windowsIndex",
                                             "windowsCode",  "windowsClass", "fireKeyIndex",  "fireKeyCode",
                                             "fireKeySpeed", "fireKeyTimes", "singleKeyCode", "comboModifier",
                                             "comboKey1",    "comboKey2",    "macroNumber",   "macroRepeatMode"};

TEST(ShowCommand, JsonReportsEveryFieldOfAnArbitraryFile) {
    test::TempDir dir;
    const Bytes file = randomConfig(1234);
    ASSERT_TRUE(writeFileAtomically(dir / "config.bin", file));
    // Offsets below are those of the record; the file has the flag in front.
    auto at = [&](std::size_t recordOffset) { return static_cast<int>(file[1 + recordOffset]); };

    const CliRun run = qx17ctl({"show", "--config-dir", dir.path().string(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = json::parse(run.out);

    // at() reads from the record, not the file: at(1925) is file byte 1926.
    EXPECT_EQ(j["firstRunFlag"], file[0]);
    EXPECT_EQ(j["reportRateCode"], at(1925));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(j["dpiLevel"][i], at(1927 + i));
        EXPECT_EQ(j["dpiStageEnabled"][i], at(1931 + i));
        for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(j["dpiStageColor"][i][c], at(1935 + 3 * i + c));
    }
    EXPECT_EQ(j["ledMode"], at(1947));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(j["ledParam"][i], at(1948 + i));
        EXPECT_EQ(j["ledEffect"][i], at(1951 + i));
    }
    const std::vector<std::pair<const char*, std::size_t>> singles = {
        {"pointerPrecision", 1955}, {"wheelPageScroll", 1956},  {"pointerSpeed", 1957},
        {"wheelScrollLines", 1958}, {"doubleClickSpeed", 1959}, {"shownKeyConfig", 1960}};
    for (const auto& [name, offset] : singles) EXPECT_EQ(j[name], at(offset)) << name;
    for (std::size_t slot = 0; slot < 12; ++slot) {
        for (std::size_t a = 0; a < kKeyArrays.size(); ++a) {
            // Each of the 16 arrays holds 12 slots, so array a, slot s is at 12a + s. keyConfig1
            // therefore spans 192 bytes, and keyConfig2 starts at 192.
            EXPECT_EQ(j["keyConfig1"][kKeyArrays[a]][slot], at(12 * a + slot)) << kKeyArrays[a];
            EXPECT_EQ(j["keyConfig2"][kKeyArrays[a]][slot], at(192 + 12 * a + slot)) << kKeyArrays[a];
        }
        EXPECT_EQ(j["dpiAction1"][slot], at(1961 + slot));
        EXPECT_EQ(j["dpiAction2"][slot], at(1973 + slot));
    }
    // The reserved bytes are not contiguous: 1920–1924, 1926 and 1954 lie between the named
    // fields.
    EXPECT_EQ(j["reserved"], json({at(1920), at(1921), at(1922), at(1923), at(1924), at(1926), at(1954)}));
    for (std::size_t m = 0; m < 12; ++m)
        EXPECT_EQ(j["macros"][m]["loopCount"], at(384 + 128 * m) << 8 | at(384 + 128 * m + 1));
    EXPECT_EQ(j["languageCode"], "");  // no str.ini
    // 24 labels means 12 slots for each of the two configurations.
    EXPECT_EQ(j["labels"].size(), 24u);
}

// A file of the wrong size used to show (and later send) an all-zero record.
TEST(ShowCommand, WrongSizeFilesAreMovedAsideAndTheFactorySettingsShown) {
    const SettingsRecord factory = factoryRecord();
    // The sizes are one byte short and one byte over. Each file is moved aside whole, and the
    // factory record, with flag 0, is shown.
    for (std::size_t size : {1985u, 1987u}) {
        test::TempDir dir;
        Bytes file = randomConfig(static_cast<unsigned>(size));
        file.resize(size);
        ASSERT_TRUE(writeFileAtomically(dir / "config.bin", file));
        const CliRun run = qx17ctl({"show", "--config-dir", dir.path().string(), "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("config.bin is damaged (" + std::to_string(size) + " bytes instead of 1986)"),
                  std::string::npos)
            << run.err;
        const json j = json::parse(run.out);
        EXPECT_EQ(j["reportRateCode"], factory.reportRateCode);
        EXPECT_EQ(j["firstRunFlag"], 0);
        EXPECT_EQ(j["dpiStageColor"][3],
                  json({factory.dpiStageColor[9], factory.dpiStageColor[10], factory.dpiStageColor[11]}));
        EXPECT_EQ(std::filesystem::file_size(dir / "config.bin.damaged"), size);
    }
}

TEST(ShowCommand, LabelsComeFromTheLanguageSectionInAnyEncoding) {
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir / "config.bin", randomConfig(1)));
    std::string ini = "[Skins]\r\nLan=CHT\r\n[Setting-EN]\r\nItem1=English\r\n[Setting-CHT]\r\n";
    ini += "Item1=\xE5\xB7\xA6\xE9\x8D\xB5\r\nItem123=last\r\n";  // 左鍵
    // The FF FE byte-order mark marks the file as UTF-16LE. Lan=CHT picks [Setting-CHT], so the
    // English Item1 must not appear.
    ASSERT_TRUE(writeFileAtomically(dir / "str.ini", "\xFF\xFE" + utf8ToUtf16Le(ini)));

    const CliRun run = qx17ctl({"show", "--config-dir", dir.path().string(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = json::parse(run.out);
    EXPECT_EQ(j["languageCode"], "CHT");
    std::vector<std::string> labels(24);
    labels[0] = "\xE5\xB7\xA6\xE9\x8D\xB5";
    // Item1 lands at index 0 and Item123 at index 23. Every label the section lacks stays empty.
    labels[23] = "last";
    EXPECT_EQ(j["labels"], json(labels));
}

TEST(ShowCommand, TextListsSlotsWithTheParametersTheirKindUses) {
    test::TempDir dir;
    Bytes file(1986, 0);
    // r points at the record, past the flag, so the offsets below match the record offsets used
    // above.
    std::uint8_t* r = file.data() + 1;
    r[1925] = 2;                                                  // 500 Hz
    // singleKeyCode is array 10, so its slot 8 is at 120 + 8.
    r[8] = 11, r[120 + 8] = 0x04;                                 // keyConfig1 slot 8: Single Key "A"
    // macroNumber is array 14 (offset 168) and macroRepeatMode array 15 (offset 180), both within
    // keyConfig2 at 192. Stored macro number 4 is reported as "macro 5".
    r[192 + 3] = 13, r[192 + 168 + 3] = 4, r[192 + 180 + 3] = 2;  // keyConfig2 slot 3: macro 5, mode 2
    r[192 + 5] = 6, r[1973 + 5] = 3;                              // keyConfig2 slot 5: DPI Loop
    r[0] = 20;                                                    // no such kind
    // Macro 2: loop count 258; a short press, a long release, a short press.
    const Bytes macro = {0x01, 0x02, 0x05, 0x04, 0xAD, 0x04, 0x17, 0x03, 0x00, 0x05};
    // 384 + 128 is the second macro, reported under "2:".
    std::copy(macro.begin(), macro.end(), r + 384 + 128);
    ASSERT_TRUE(writeFileAtomically(dir / "config.bin", file));

    const CliRun run = qx17ctl({"show", "--config-dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"Report rate: 500 Hz (code 2)\n", "  slot 8: Single Key: A (0x04) (not sent)\n",
                             "  slot 3: Macro Key: macro 5, repeat mode 2\n", "  slot 5: DPI Switch: DPI Loop\n",
                             "  slot 0: no function (kind 20)\n", "  2: loop count 258, 3 entries\n",
                             "Language: (none), labels in [Setting-EN]\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin:\n" << run.out;
}

TEST(ShowCommand, FailuresGiveOneLineAndTheirExitStatus) {
    test::TempDir dir;
    // record.ini is not empty, so the folder is not seeded, and the missing config.bin gives
    // status 2.
    ASSERT_TRUE(writeFileAtomically(dir / "record.ini", std::string("[M]\r\n")));  // not empty: not seeded
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // A missing or unusable folder gives status 2, and a bad or incomplete option gives status 1.
    // Each case must print exactly one stderr line and nothing on stdout.
    const std::vector<Case> cases = {
        {{"show", "--config-dir", dir.path().string()}, 2, "Config file is not exist.\n"},
        {{"show", "--config-dir", (dir / "record.ini").string()}, 2, ""},
        {{"show", "--bogus"}, 1, ""},
        {{"show", "--config-dir"}, 1, ""},
    };
    for (const Case& c : cases) {
        const CliRun run = qx17ctl(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(run.out, "");
    }
}

TEST(ShowCommand, DebugPrintsTheLoadTrace) {
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir / "config.bin", randomConfig(5)));
    const CliRun run = qx17ctl({"show", "--config-dir", dir.path().string(), "--json", "--debug"});
    ASSERT_EQ(run.status, 0);
    // A 1986-byte file reports a read size of 1985: the record after the flag byte.
    EXPECT_NE(run.err.find("Read Size is: 1985"), std::string::npos) << run.err;
}

// The built program, on a fresh folder it sets up itself.
TEST(ShowCommand, BuiltProgramSeedsAFreshFolderAndShowsIt) {
    test::TempDir dir;
    // dir/"fresh" does not exist beforehand, so the program must create it and seed the factory
    // files.
    const std::string command =
        std::string(QX17CTL_PATH) + " show --json --config-dir '" + (dir / "fresh").string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, so the whole output is collected before pclose waits for the
    // child.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, which must be decoded before the exit code can be compared.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const json j = json::parse(out);
    EXPECT_EQ(j["reportRateCode"], 1);
    EXPECT_EQ(j["firstRunFlag"], 0);
    EXPECT_EQ(j["languageCode"], "EN");
    EXPECT_TRUE(std::filesystem::exists(dir / "fresh" / "str.ini"));
}

}  // namespace
}  // namespace qx17
