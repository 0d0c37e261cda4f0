/*
 * Runs the control program's apply command against a simulated mouse and checks what it sends,
 * dumps and saves. The fixture writes a config.bin of flag byte 1 followed by a sample record into
 * a temporary folder. apply() runs the command on that folder with --simulate and extra options.
 * Trace lines are ">" and "<" for 8-byte reports sent and received, ">>" and "<<" for 32-byte bulk
 * reports, and "~ n" for pauses. The last output line of --dump-device is JSON of the device's
 * settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CtlRun.h"
#include "buttons/ButtonCodes.h"
#include "cli/Cli.h"
#include "settings/FactorySettings.h"
#include "settings/SettingsRecord.h"
#include "support/TempDir.h"

namespace qx17 {
namespace {

// The sample record starts from zeroRecord with the button assignments reset, then sets
// distinctive values that the dump and trace checks look for.
SettingsRecord sampleRecord() {
    SettingsRecord r = zeroRecord();
    resetButtonAssignments(r);
    r.reportRateCode = 4;
    r.dpiLevel = {0, 11, 2, 3};
    r.dpiStageEnabled = {1, 1, 1, 0};
    r.dpiStageColor = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0x80, 0x80, 0x80};
    r.ledMode = 3;
    r.ledParam = {0, 0, 2};
    r.ledEffect = {1, 1, 3};
    // Macro bytes are 1 to 128, so the dump check also confirms their order.
    for (std::size_t i = 0; i < 128; ++i) r.macroArea[i] = static_cast<std::uint8_t>(i + 1);
    return r;
}

// "MARK" followed by `count` upper-case hex bytes, each after one space.
bool isHexLine(const std::string& line, std::string_view mark, std::size_t count) {
    // For example, mark ">" with 8 bytes needs exactly 1 + 3 × 8 = 25 characters.
    if (line.size() != mark.size() + 3 * count || line.compare(0, mark.size(), mark) != 0) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = mark.size() + 3 * i;
        if (line[at] != ' ') return false;
        // Only digits and upper-case A to F count, so lower-case hex fails the line.
        for (std::size_t k = 1; k <= 2; ++k)
            if (!std::isdigit(static_cast<unsigned char>(line[at + k])) && (line[at + k] < 'A' || line[at + k] > 'F'))
                return false;
    }
    return true;
}

struct ApplyFixture : ::testing::Test {
    ApplyFixture() {
        // The file is one flag byte followed by the record bytes, the same layout the later tests
        // read back and compare against kConfigFileSize.
        std::ofstream file(dir / "config.bin", std::ios::binary);
        const char flag = 1;
        file.write(&flag, 1);
        file.write(reinterpret_cast<const char*>(record.bytes()), kSettingsRecordSize);
    }
    CtlRun apply(std::vector<std::string> extra) {
        // --simulate replaces the real mouse, and --config-dir points the command at the temporary
        // folder.
        std::vector<std::string> args{"apply", "--config-dir", dir.path().string(), "--simulate"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCtl(args);
    }

    test::TempDir dir;
    SettingsRecord record = sampleRecord();
};

TEST_F(ApplyFixture, TraceShowsProbeSensorReadAndTheDownloadSeriesInOrder) {
    const CtlRun run = apply({"--trace"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GT(run.lines.size(), 8u);

    // The plain probe goes unanswered, the scrambled one is echoed, then the
    // sensor is read.
    const std::vector<std::string> start{
        "> 00 AA DD 3B 62 00 00 DB",
        "~ 5",
        "< 00 00 00 00 00 00 00 00",
        "> 00 AA DD 3B 62 00 00 DB",
        "~ 5",
        "< 00 AA DD 3B 62 00 00 DB",
        "> 83 00 00 00 00 00 00 7C",
        "< 83 00 01 00 00 00 00 7B",
    };
    // The first eight lines must match exactly; everything after them is only classified and
    // counted.
    EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + 8), start);

    int sent = 0, received = 0, chunksOut = 0, chunksIn = 0, pauses2 = 0, pauses3 = 0;
    std::string codes;
    for (std::size_t i = 8; i < run.lines.size(); ++i) {
        const std::string& line = run.lines[i];
        const bool known = isHexLine(line, ">", 8) || isHexLine(line, "<", 8) || isHexLine(line, ">>", 32) ||
                           isHexLine(line, "<<", 32) || line == "~ 2" || line == "~ 3";
        // Any line outside the six known forms fails the test at once and names its index.
        ASSERT_TRUE(known) << "line " << i << ": " << line;
        if (line.rfind(">> ", 0) == 0)
            ++chunksOut;
        else if (line.rfind("<< ", 0) == 0)
            ++chunksIn;
        else if (line.rfind("> ", 0) == 0) {
            ++sent;
            // The first byte after "> " is collected with a trailing space, in sending order, to
            // compare with the expected sequence below.
            codes += line.substr(2, 2) + " ";
        } else if (line.rfind("< ", 0) == 0)
            ++received;
        else if (line == "~ 2")
            ++pauses2;
        else if (line == "~ 3")
            ++pauses3;
    }
    EXPECT_EQ(sent, 40);
    // The 59 outgoing bulk reports match the 59 "~ 3" pauses, and the key matrix block checked
    // below shows each bulk report followed by one such pause.
    EXPECT_EQ(chunksOut, 59);
    EXPECT_EQ(received, 17);
    EXPECT_EQ(chunksIn, 50);
    EXPECT_EQ(pauses2, 36);
    EXPECT_EQ(pauses3, 59);

    // Twelve leading codes, twelve 13s, twelve 93s and four 12s add up to 40, the sent count
    // checked above.
    std::string expected = "01 8D 87 87 90 90 10 10 07 07 0D 11 ";
    for (int i = 0; i < 12; ++i) expected += "13 ";
    for (int i = 0; i < 12; ++i) expected += "93 ";
    for (int i = 0; i < 4; ++i) expected += "12 ";
    EXPECT_EQ(codes, expected);

    // Key matrix 2: its header, exactly two bulk reports of zeros, then the
    // series pause.
    const auto header = std::find(run.lines.begin(), run.lines.end(), "> 12 02 40 00 00 00 00 AB");
    ASSERT_NE(header, run.lines.end());
    std::string zeros = ">>";
    // The expected bulk line is ">>" followed by 32 copies of " 00".
    for (int i = 0; i < 32; ++i) zeros += " 00";
    // The five lines after the header are two zero bulk reports, each followed by "~ 3", and then
    // one "~ 2".
    EXPECT_EQ(std::vector<std::string>(header + 1, header + 6),
              (std::vector<std::string>{zeros, "~ 3", zeros, "~ 3", "~ 2"}));
    // This exact report must appear somewhere in the series; the wire test below looks it up
    // again.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "> 01 04 00 00 00 00 00 FA"), run.lines.end());
}

TEST_F(ApplyFixture, WireShowsTheScrambledBytesBesideThePlainOnes) {
    const CtlRun run = apply({"--trace", "--wire"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With --wire, the plain bytes stand left of "|" and the bytes on the wire right of it. The
    // first probe is identical on both sides, while the second, at index 3 after a pause and an
    // answer, differs.
    EXPECT_EQ(run.lines[0], "> 00 AA DD 3B 62 00 00 DB | 00 AA DD 3B 62 00 00 DB");
    EXPECT_EQ(run.lines[3], "> 00 AA DD 3B 62 00 00 DB | C5 C5 2F 06 13 50 3C 37");
    const auto rate =
        std::find(run.lines.begin(), run.lines.end(), "> 01 04 00 00 00 00 00 FA | C4 D6 27 03 A3 57 0E 4F");
    EXPECT_NE(rate, run.lines.end());
    // Bulk reports carry no wire column.
    for (const auto& line : run.lines) {
        if (line.rfind(">>", 0) == 0 || line.rfind("<<", 0) == 0) {
            EXPECT_EQ(line.find('|'), std::string::npos) << line;
        }
    }
}

TEST_F(ApplyFixture, DumpDeviceShowsEverySettingAsTheMouseStoresIt) {
    // --sensor 1 sets the sensor type the simulated mouse reports, and the dump shows it as
    // sensor[0].
    const CtlRun run = apply({"--sensor", "1", "--dump-device"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.lines.empty());
    // ordered_json keeps the keys in the order they were written, so the key list below checks
    // their order as well.
    const auto j = nlohmann::ordered_json::parse(run.lines.back());
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"reportRateCode", "sensor", "lightEffect", "lightParams", "dpiBlocks",
                                              "dpiStages", "keyMatrices", "macros"}));
    EXPECT_EQ(j["reportRateCode"], 4);
    EXPECT_EQ(j["sensor"][0], 1);
    EXPECT_EQ(j["dpiStages"], nlohmann::ordered_json({0x02, 0x4E, 0x06, 0x87, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(j["lightEffect"][0], 3);
    EXPECT_EQ(j["lightEffect"][1], 3);
    EXPECT_EQ(j["lightParams"][0], nlohmann::ordered_json({3, 5, 5}));
    std::vector<int> colours(record.dpiStageColor.begin(), record.dpiStageColor.end());
    // The dump block is 24 bytes: the record's 12 colour bytes followed by 12 zeros.
    colours.resize(24, 0);
    EXPECT_EQ(j["dpiBlocks"][1], nlohmann::ordered_json(colours));
    const auto matrices = buildKeyMatrices(record);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(j["keyMatrices"][i], nlohmann::ordered_json(matrices[i])) << i;
    // Twelve macros are dumped, and the first holds the sample's 128 bytes.
    EXPECT_EQ(j["macros"].size(), 12u);
    EXPECT_EQ(j["macros"][0],
              nlohmann::ordered_json(std::vector<int>(record.macroArea.begin(), record.macroArea.begin() + 128)));

    // config.bin was saved: flag 1, then the record as loaded.
    std::ifstream file(dir / "config.bin", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), kConfigFileSize);
    EXPECT_EQ(bytes[0], 1);
    // The record bytes follow the flag byte, so saving left the loaded record unchanged.
    EXPECT_TRUE(std::equal(bytes.begin() + 1, bytes.end(), reinterpret_cast<const char*>(record.bytes())));
}

// A damaged config.bin used to leave the record zero, and apply then sent
// "every button Left Click, every DPI stage off" to the mouse.
TEST_F(ApplyFixture, DamagedConfigIsKeptAsideAndTheMouseGetsTheFactorySettings) {
    // The fixture's file is overwritten with 1000 bytes of 0x5A, a size the loader rejects.
    std::ofstream(dir / "config.bin", std::ios::binary | std::ios::trunc) << std::string(1000, '\x5A');
    const CtlRun run = apply({"--dump-device"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("1000 bytes instead of 1986"), std::string::npos) << run.err;
    // The bad file is kept beside the folder's files under a .damaged name, still 1000 bytes long.
    EXPECT_NE(run.err.find("config.bin.damaged"), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::file_size(dir / "config.bin.damaged"), 1000u);

    const SettingsRecord factory = factoryRecord();
    const auto j = nlohmann::ordered_json::parse(run.lines.back());
    EXPECT_EQ(j["reportRateCode"], factory.reportRateCode);
    const auto matrices = buildKeyMatrices(factory);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(j["keyMatrices"][i], nlohmann::ordered_json(matrices[i])) << i;

    std::ifstream file(dir / "config.bin", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), kConfigFileSize);
    // The rewritten config.bin holds the factory record after its flag byte.
    EXPECT_TRUE(std::equal(bytes.begin() + 1, bytes.end(), reinterpret_cast<const char*>(factory.bytes())));
}

// A hand-edited config.bin that breaks the editing rules is never sent as it
// is: each break is named, and the mouse and the saved file get what the
// window makes of such a file when it loads it.
TEST(ApplyRuleBreaks, AHandEditedRecordIsNamedAndMendedBeforeItIsSent) {
    test::TempDir dir;
    SettingsRecord record = sampleRecord();
    // Together with the lines below, these edits break four rules, each of which must be named on
    // stderr.
    record.keyConfig1.functionKind[3] = 99;
    record.keyConfig2.functionKind[1] = 10;
    record.keyConfig2.fireKeySpeed[1] = 0;
    record.dpiStageEnabled = {0, 0, 0, 0};
    record.dpiLevel[1] = 11;  // step 12: beyond the eight steps of sensor type 2
    {
        std::ofstream file(dir / "config.bin", std::ios::binary);
        file.put(1);
        file.write(reinterpret_cast<const char*>(record.bytes()), kSettingsRecordSize);
    }
    const CtlRun run =
        runCtl({"apply", "--config-dir", dir.path().string(), "--simulate", "--sensor", "2", "--dump-device"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* named :
         {"keyConfig1/functionKind/3: must be a function kind from 0 to 15",
          "keyConfig2/fireKeySpeed/1: the fire speed must be a whole number from 5 to 255",
          "dpiStageEnabled: at least one DPI stage stays on", "dpiLevel/1: the level must be a step from 1 to 8"})
        EXPECT_NE(run.err.find(named), std::string::npos) << named << "\n" << run.err;

    // Each broken value is clamped to its nearest bound: kind 99 becomes 15, fire speed 0 becomes
    // 5, all stages off turns the first one on, and level 11 (step 12) becomes level 7 (step 8).
    SettingsRecord mended = record;
    mended.keyConfig1.functionKind[3] = 15;
    mended.keyConfig2.fireKeySpeed[1] = 5;
    mended.dpiStageEnabled = {1, 0, 0, 0};
    mended.dpiLevel[1] = 7;
    const auto j = nlohmann::ordered_json::parse(run.lines.back());
    EXPECT_EQ(j["dpiStages"], nlohmann::ordered_json({0x02, 0xAA, 0x86, 0x88, 0x80, 0x80, 0x80, 0x80}));
    const auto matrices = buildKeyMatrices(mended);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(j["keyMatrices"][i], nlohmann::ordered_json(matrices[i])) << i;

    std::ifstream file(dir / "config.bin", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), kConfigFileSize);
    EXPECT_TRUE(std::equal(bytes.begin() + 1, bytes.end(), reinterpret_cast<const char*>(mended.bytes())))
        << "the mended record is what is saved";
}

TEST_F(ApplyFixture, TheLabelsOfTheInterfaceLanguageAreSavedBackUnchanged) {
    // Language EN is selected and two of its labels are set, so a save that lost or rewrote labels
    // would show up in the output of show.
    std::ofstream(dir / "str.ini") << "[Skins]\nLan=EN\n[Setting-EN]\nItem1=Fire!\nItem13=Mode B first\n";
    const CtlRun run = apply({});
    ASSERT_EQ(run.status, 0) << run.err;
    const CtlRun shown = runCtl({"show", "--config-dir", dir.path().string()});
    EXPECT_NE(shown.out.find("Item1 = Fire!"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Item13 = Mode B first"), std::string::npos) << shown.out;
}

TEST(ApplyCommand, ExitStatusesTellNoMouseFileProblemsAndUsageApart) {
    test::TempDir seeded;
    test::TempDir noConfig;
    // The folder looks in use because of str.ini, yet it has no config.bin, which gives status 2.
    std::ofstream(noConfig / "str.ini") << "[Skins]\n";  // a folder in use, but config.bin is gone
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string stderrHas;
    };
    // Without --simulate no mouse is found (status 3), a missing config.bin gives status 2, and an
    // out-of-range --sensor is a usage error (status 1). Stdout stays empty in all three cases.
    const Case cases[] = {
        {{"apply", "--config-dir", seeded.path().string()}, 3, "no mouse found"},
        {{"apply", "--config-dir", noConfig.path().string(), "--simulate"}, 2, "Config file is not exist."},
        {{"apply", "--simulate", "--sensor", "300"}, 1, "--sensor"},
    };
    for (const auto& c : cases) {
        const CtlRun run = runCtl(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST_F(ApplyFixture, TheBuiltProgramAppliesToTheSimulatedMouse) {
    // The built executable is run through the shell with its output discarded, and the folder path
    // is quoted so spaces in it survive. A status of 0 from std::system means the command exited
    // 0.
    const std::string command =
        std::string(QX17CTL_PATH) + " apply --simulate --config-dir '" + dir.path().string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace qx17
