// qx17ctl beside other writers and beside the user's own files: concurrent
// `set`s in separate processes all succeed and lose nothing; a failed `set`
// or `import` leaves every file as it was; `export` removes nothing of the
// user's in the folder it writes to.

#include "CtlRun.h"
#include "common/AtomicFile.h"
#include "common/FileCommit.h"
#include "settings/ConfigFile.h"
#include "settings/IniFile.h"
#include "support/ChildWriters.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <functional>
#include <set>

namespace qx17 {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    auto bytes = readWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

SettingsRecord recordIn(const fs::path& folder) {
    SettingsState state;
    test::RecordingMessageSink ignored;
    loadConfigFile(folder / "config.bin", state, ignored);
    return state.record;
}

// Each writer owns one DPI stage and counts its blue byte up; a lost update
// turns one back, a failed save makes its writer fail.
TEST(SharedFolder, ConcurrentSetsInSeparateProcessesAllLand) {
    test::TempDir dir;
    const std::string folder = dir.path().string();
    ASSERT_EQ(runCtl({"show", "--config-dir", folder}).status, 0);  // the factory folder
    constexpr int kWriters = 3;
    constexpr int kRounds = 80;
    ASSERT_NO_FATAL_FAILURE(test::runInChildProcesses(
        kWriters,
        [&](int w) {
            int failures = 0;
            for (int round = 1; round <= kRounds; ++round) {
                char colour[16];
                std::snprintf(colour, sizeof colour, "#0000%02x", round);
                const std::string field = "dpi." + std::to_string(w + 1) + ".color=" + colour;
                failures += runCtl({"set", "--config-dir", folder, field}).status == 0 ? 0 : 1;
            }
            return failures;
        },
        "sets failed"));
    const SettingsRecord record = recordIn(dir.path());
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(record.dpiStageColor[static_cast<std::size_t>(w * 3 + 2)], kRounds) << "stage " << w + 1;
}

// A change that fails on one file (str.ini a folder, or a legacy str.ini
// that would have to become Unicode but holds bytes its code page cannot
// read) leaves config.bin, str.ini and record.ini as they were.
TEST(SharedFolder, AFailedSetOrImportLeavesEveryFileAsItWas) {
    test::TempDir source;
    ASSERT_EQ(runCtl({"show", "--config-dir", source.path().string()}).status, 0);
    ASSERT_EQ(runCtl({"set", "--config-dir", source.path().string(), "report-rate=250"}).status, 0);
    ASSERT_TRUE(writeProfileString(source / "str.ini", "Setting-CHS", "Item1", "宏键"));
    const fs::path document = source / "mouse.json";
    ASSERT_EQ(runCtl({"export", "--config-dir", source.path().string(), document.string()}).status, 0);

    const auto folderLabels = [](const fs::path& dir) {
        fs::remove(dir / "str.ini");
        fs::create_directory(dir / "str.ini");
    };
    const auto unconvertibleLabels = [](const fs::path& dir) {
        ASSERT_TRUE(writeFileAtomically(dir / "str.ini", std::string("[Skins]\r\nLan=EN\r\n[Notes]\r\nx=\x81\r\n")));
    };
    struct Case {
        const char* name;
        std::vector<std::string> command;
        std::function<void(const fs::path&)> spoilLabels;
    };
    const std::vector<Case> cases{
        {"set, str.ini a folder", {"set", "report-rate=500"}, folderLabels},
        {"import, str.ini a folder", {"import", document.string()}, folderLabels},
        {"import, str.ini not convertible", {"import", document.string()}, unconvertibleLabels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        ASSERT_EQ(runCtl({"show", "--config-dir", dir.path().string()}).status, 0);
        ASSERT_TRUE(writeFileAtomically(dir / "record.ini", std::string("[Old]\r\nMacroLoopTimes=1\r\n")));
        c.spoilLabels(dir.path());
        const std::string config = bytesOf(dir / "config.bin");
        const std::string labels = bytesOf(dir / "str.ini");

        std::vector<std::string> args{c.command.front(), "--config-dir", dir.path().string()};
        args.insert(args.end(), c.command.begin() + 1, c.command.end());
        const CtlRun run = runCtl(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("str.ini"), std::string::npos) << run.err;
        EXPECT_EQ(bytesOf(dir / "config.bin"), config);
        EXPECT_EQ(bytesOf(dir / "str.ini"), labels);
        EXPECT_EQ(bytesOf(dir / "record.ini"), "[Old]\r\nMacroLoopTimes=1\r\n");
    }
}

TEST(SharedFolder, ExportBesideTheUsersFilesRemovesOnlyItsOwnStaleTemporaries) {
    test::TempDir settings, docs;
    ASSERT_EQ(runCtl({"show", "--config-dir", settings.path().string()}).status, 0);
    const std::set<std::string> users{"notes.tmp-backup", "mouse.json.tmp-abc123", "mouse.json.tmp-",
                                      ".mouse.json.tmp-Ab12Cd", "report.qx17.tmp-Ab12Cd"};
    for (const std::string& name : users) ASSERT_TRUE(writeFileAtomically(docs / name, std::string("mine")));
    const std::string stale = temporaryNameStem("mouse.json") + "Ab12Cd";
    ASSERT_TRUE(writeFileAtomically(docs / stale, std::string("left by a killed export")));

    const CtlRun run = runCtl({"export", "--config-dir", settings.path().string(), (docs / "mouse.json").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(docs.path())) left.insert(entry.path().filename().string());
    std::set<std::string> expected = users;
    expected.insert("mouse.json");
    EXPECT_EQ(left, expected);
    for (const std::string& name : users) EXPECT_EQ(bytesOf(docs / name), "mine") << name;
}

}  // namespace
}  // namespace qx17
