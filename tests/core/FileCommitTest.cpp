// Replacing files: a change of several files lands whole or leaves every file
// as it was, whichever write, flush or rename fails; temporary names fit any
// target name; writers of one file in several processes never trip over
// each other's temporary files.

#include "common/AtomicFile.h"
#include "common/FileCommit.h"
#include "support/ChildWriters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <map>
#include <string>

namespace qx17 {
namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& path) {
    auto bytes = readWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

std::size_t entriesIn(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

// Fails the `failAt`-th call (counted from 0) of one kind with ENOSPC (write,
// fsync) or EIO (rename), and counts the calls of every kind.
class FailingOps final : public FileOps {
public:
    enum Kind { Write, Sync, Rename };
    FailingOps(Kind kind, int failAt) : m_kind(kind), m_failAt(failAt) {}
    std::map<Kind, int> calls;

    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (fails(Write)) return errno = ENOSPC, -1;
        return FileOps::write(fd, data, size);
    }
    int fsync(int fd) override {
        if (fails(Sync)) return errno = ENOSPC, -1;
        return FileOps::fsync(fd);
    }
    int rename(const char* from, const char* to) override {
        if (fails(Rename)) return errno = EIO, -1;
        return FileOps::rename(from, to);
    }

private:
    bool fails(Kind kind) { return calls[kind]++ == m_failAt && kind == m_kind; }
    Kind m_kind;
    int m_failAt;
};

TEST(ReplaceFiles, AFailedWriteFlushOrRenameLeavesEveryFileAsItWas) {
    test::TempDir dir;
    const fs::path real = dir / "real";
    fs::create_directories(real);
    const auto setUpOld = [&] {
        ASSERT_TRUE(writeFileAtomically(dir / "config.bin", std::string(1986, 'o')));
        ASSERT_TRUE(writeFileAtomically(real / "str.ini", std::string("[Skins]\nLan=EN\n")));
        fs::remove(dir / "record.ini");
    };
    setUpOld();
    fs::create_symlink(real / "str.ini", dir / "str.ini");
    const std::vector<FileReplacement> change{{dir / "config.bin", std::string(1986, 'n')},
                                              {dir / "str.ini", std::string("[Skins]\nLan=RUS\n")},
                                              {dir / "record.ini", std::string("[Jump]\nItemCount=0\n")}};
    const std::size_t entriesBefore = entriesIn(dir.path()) + entriesIn(real);

    // A clean run tells how many calls of each kind a commit makes.
    FailingOps counter(FailingOps::Write, -1);
    ASSERT_TRUE(replaceFiles(change, counter));
    EXPECT_EQ(text(dir / "str.ini"), "[Skins]\nLan=RUS\n");
    EXPECT_TRUE(fs::is_symlink(dir / "str.ini"));
    EXPECT_EQ(text(dir / "record.ini"), "[Jump]\nItemCount=0\n");
    ASSERT_EQ(counter.calls[FailingOps::Rename], 3);

    for (const auto kind : {FailingOps::Write, FailingOps::Sync, FailingOps::Rename}) {
        for (int at = 0; at < counter.calls[kind]; ++at) {
            SCOPED_TRACE("failing call " + std::to_string(at) + " of kind " + std::to_string(kind));
            setUpOld();
            FailingOps ops(kind, at);
            const auto result = replaceFiles(change, ops);
            ASSERT_FALSE(result);
            EXPECT_NE(result.error().message.find("cannot"), std::string::npos) << result.error().message;
            EXPECT_EQ(text(dir / "config.bin"), std::string(1986, 'o'));
            EXPECT_EQ(text(dir / "str.ini"), "[Skins]\nLan=EN\n");
            EXPECT_TRUE(fs::is_symlink(dir / "str.ini"));
            EXPECT_FALSE(fs::exists(dir / "record.ini"));
            // No temporary file or kept old content is left behind.
            EXPECT_EQ(entriesIn(dir.path()) + entriesIn(real), entriesBefore);
        }
    }
}

TEST(ReplaceFiles, NothingIsWrittenWhenOneTargetIsNoRegularFile) {
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir / "config.bin", std::string("old")));
    fs::create_directory(dir / "str.ini");
    const auto result = replaceFiles({{dir / "config.bin", "new"}, {dir / "str.ini", "labels"}});
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("it is a folder"), std::string::npos);
    EXPECT_EQ(text(dir / "config.bin"), "old");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

// The temporary name must fit the 255 bytes a file name may have, and two
// long names with the same start must not share temporary names.
TEST(ReplaceFiles, LongestFileNamesSaveAndKeepTheirTemporariesApart) {
    test::TempDir dir;
    const std::string longest(255, 'a');
    const std::string sibling = std::string(254, 'a') + "b";
    ASSERT_TRUE(writeFileAtomically(dir / longest, std::string("one")));
    ASSERT_TRUE(writeFileAtomically(dir / sibling, std::string("two")));
    EXPECT_EQ(text(dir / longest), "one");
    EXPECT_EQ(text(dir / sibling), "two");
    EXPECT_LE(temporaryNameStem(longest).size() + 6, 255u);
    EXPECT_NE(temporaryNameStem(longest), temporaryNameStem(sibling));
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

// Each save first clears stale temporaries of the file; a fresh temporary of
// another process must never be taken for one.
TEST(ReplaceFiles, WritersOfOneFileInSeveralProcessesAllSucceed) {
    test::TempDir dir;
    const fs::path file = dir / "config.bin";
    ASSERT_TRUE(writeFileAtomically(file, std::string(1986, '0')));
    constexpr int kWriters = 3;
    constexpr int kRounds = 200;
    ASSERT_NO_FATAL_FAILURE(test::runInChildProcesses(
        kWriters,
        [&](int w) {
            int failures = 0;
            for (int round = 0; round < kRounds; ++round)
                if (!writeFileAtomically(file, std::string(1986, static_cast<char>('1' + w)))) ++failures;
            return failures;
        },
        "saves failed in one writer"));
    const std::string last = text(file);
    ASSERT_EQ(last.size(), 1986u);
    EXPECT_EQ(last, std::string(1986, last[0]));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace qx17
