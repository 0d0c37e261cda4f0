#include "common/AtomicFile.h"
#include "common/FileCommit.h"

#include "settings/AppPaths.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx17 {
namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& path) {
    auto bytes = readWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// A FIFO used to hang the reader and a link to /dev/zero to eat memory until
// the allocation failed; both are refused at once, with a reason.
TEST(ReadWholeFile, OnlyRegularFilesOfBoundedSizeAreRead) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink("/dev/urandom", dir / "urandom");
    fs::create_directory(dir / "folder");
    ASSERT_TRUE(writeFileAtomically(dir / "big", std::string(1001, 'x')));
    ASSERT_TRUE(writeFileAtomically(dir / "fits", std::string(1000, 'x')));

    for (const char* name : {"fifo", "zero", "urandom", "folder"}) {
        const auto read = readWholeFile(dir / name);
        ASSERT_FALSE(read) << name;
        EXPECT_NE(read.error().message.find("not a regular file"), std::string::npos) << read.error().message;
    }
    const auto big = readWholeFile(dir / "big", 1000);
    ASSERT_FALSE(big);
    EXPECT_NE(big.error().message.find("too large"), std::string::npos);
    EXPECT_TRUE(readWholeFile(dir / "fits", 1000));
    EXPECT_EQ(readWholeFile(dir / "missing").error().code, ErrorCode::NotFound);
}

TEST(ReadWholeFile, AStrIniThatIsNoFileGivesTheDefaultsAndTheReason) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "str.ini").c_str(), 0600), 0);
    const LabelStore store(dir / "str.ini");
    Labels labels;
    labels[0] = "old";
    SkinValues skin;
    const auto problem = store.load("Setting-EN", labels, skin);
    ASSERT_TRUE(problem);
    EXPECT_NE(labelFileProblemText(*problem).find("str.ini is not a regular file"), std::string::npos);
    EXPECT_EQ(labels[0], "");
    // Nor is the FIFO replaced by a save.
    EXPECT_FALSE(store.saveLabels("Setting-EN", labels));
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "str.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A save through a symbolic link used to replace the link by a regular file,
// leaving the real file stale, and copied the mode of /dev/null (0666).
TEST(WriteFileAtomically, WritesThroughLinksToTheRealFileAndKeepsItsMode) {
    test::TempDir dir;
    fs::create_directories(dir / "real");
    ASSERT_TRUE(writeFileAtomically(dir / "real" / "str.ini", std::string("old")));
    ::chmod((dir / "real" / "str.ini").c_str(), 0640);
    fs::create_symlink("real/str.ini", dir / "str.ini");            // relative
    fs::create_symlink(dir / "str.ini", dir / "link-to-link.ini");  // absolute, two hops

    ASSERT_TRUE(writeFileAtomically(dir / "link-to-link.ini", std::string("new")));
    EXPECT_TRUE(fs::is_symlink(dir / "str.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-link.ini"));
    EXPECT_EQ(text(dir / "real" / "str.ini"), "new");
    EXPECT_EQ(modeOf(dir / "real" / "str.ini"), 0640u);

    // A dangling link creates its target.
    fs::create_symlink("real/record.ini", dir / "record.ini");
    ASSERT_TRUE(writeFileAtomically(dir / "record.ini", std::string("[m]")));
    EXPECT_EQ(text(dir / "real" / "record.ini"), "[m]");
    EXPECT_TRUE(fs::is_symlink(dir / "record.ini"));
}

TEST(WriteFileAtomically, NeverReplacesADeviceAndNeverMakesAWorldWritableFile) {
    test::TempDir dir;
    fs::create_symlink("/dev/null", dir / "str.ini");
    const auto written = writeFileAtomically(dir / "str.ini", std::string("x"));
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find("not a regular file"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(dir / "str.ini"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    ASSERT_TRUE(writeFileAtomically(dir / "open.ini", std::string("x")));
    ::chmod((dir / "open.ini").c_str(), 0666);
    ASSERT_TRUE(writeFileAtomically(dir / "open.ini", std::string("y")));
    EXPECT_EQ(modeOf(dir / "open.ini"), 0664u);
}

// A save killed between creating its temporary file and the rename leaves
// one behind; the next start, and every save of that file, removes those that
// no living save holds.
TEST(StaleTemporaryFiles, AreRemovedAtStartAndBeforeASaveButNotWhileASaveHoldsThem) {
    test::TempDir dir;
    const fs::path settings = dir / "settings";
    fs::create_directories(settings);
    const std::string killed = temporaryNameStem("config.bin") + "a1B2c3";
    const std::string inProgress = temporaryNameStem("str.ini") + "Zz9999";
    ASSERT_TRUE(writeFileAtomically(settings / "config.bin", std::string("c")));
    ASSERT_TRUE(writeFileAtomically(settings / killed, std::string("killed")));
    ASSERT_TRUE(writeFileAtomically(settings / "notes.tmp-backup", std::string("not ours")));
    ASSERT_TRUE(writeFileAtomically(settings / inProgress, std::string("in progress")));
    // A save in progress holds its temporary file locked.
    const int held = ::open((settings / inProgress).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    PathInputs inputs;
    inputs.configDirOverride = settings;
    ASSERT_TRUE(resolveAppPaths(inputs));
    EXPECT_FALSE(fs::exists(settings / killed));
    EXPECT_TRUE(fs::exists(settings / inProgress));
    EXPECT_TRUE(fs::exists(settings / "notes.tmp-backup"));

    ::close(held);
    ASSERT_TRUE(writeFileAtomically(settings / "str.ini", std::string("d")));
    EXPECT_FALSE(fs::exists(settings / inProgress));
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(settings)) files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"config.bin", "str.ini", "notes.tmp-backup"}));
}

}  // namespace
}  // namespace qx17
