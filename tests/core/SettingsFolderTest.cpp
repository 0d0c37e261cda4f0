// The settings folder's lock: writers in separate processes take turns, so
// no read-modify-write is lost and files changed together stay together; a
// writer that cannot get the lock in time is told why.

#include "common/AtomicFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolder.h"
#include "support/ChildWriters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <string>

namespace qx17 {
namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& path) {
    auto bytes = readWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// One read-modify-write: the counter in config.bin goes up by one, and
// str.ini records the same number in the same change.
bool increment(const SettingsFolder& folder) {
    auto held = folder.lock();
    if (!held) return false;
    const int count = std::stoi(text(folder.configFile()));
    auto labels = IniFile::load(folder.labelFile());
    if (!labels) return false;
    labels->write("Count", "Value", std::to_string(count + 1));
    SettingsFolder::Change change;
    change.config = std::to_string(count + 1);
    change.labels = &*labels;
    return folder.commit(*held, change).ok();
}

TEST(SettingsFolder, ConcurrentWritersInSeparateProcessesLoseNoUpdate) {
    test::TempDir dir;
    const SettingsFolder folder(dir.path());
    ASSERT_TRUE(writeFileAtomically(folder.configFile(), std::string("0")));
    ASSERT_TRUE(writeFileAtomically(folder.labelFile(), std::string("[Count]\r\nValue=0\r\n")));
    constexpr int kWriters = 4;
    constexpr int kRounds = 150;
    ASSERT_NO_FATAL_FAILURE(test::runInChildProcesses(
        kWriters,
        [&](int) {
            int failures = 0;
            for (int round = 0; round < kRounds; ++round) failures += increment(folder) ? 0 : 1;
            return failures;
        },
        "a writer failed"));
    EXPECT_EQ(text(folder.configFile()), std::to_string(kWriters * kRounds));
    auto labels = IniFile::load(folder.labelFile());
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->read("Count", "Value"), std::to_string(kWriters * kRounds));
}

TEST(SettingsFolder, AWriterThatCannotGetTheLockInTimeIsToldWhy) {
    test::TempDir dir;
    const SettingsFolder folder(dir.path());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        auto held = folder.lock();
        char c = held ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    const auto busy = folder.lock(std::chrono::milliseconds(100));
    ASSERT_FALSE(busy);
    EXPECT_NE(busy.error().message.find(dir.path().string()), std::string::npos) << busy.error().message;
    EXPECT_NE(busy.error().message.find("busy"), std::string::npos) << busy.error().message;

    ::kill(holder, SIGKILL);  // the lock goes with the process
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(folder.lock(std::chrono::milliseconds(1000)));
    ::close(ready[0]);
    ::close(ready[1]);

    const auto missing = SettingsFolder(dir / "missing").lock();
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("cannot lock the settings folder"), std::string::npos);
}

}  // namespace
}  // namespace qx17
