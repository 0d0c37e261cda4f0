/*
 * Tests how the settings loader and saver treat config.bin, which holds a first-run flag byte
 * followed by the settings record. A good file loads, and saving it back writes the same bytes
 * with the flag set to 1. A file of the wrong size, a folder, a link, a FIFO or an unreadable file
 * is renamed aside to config.bin.damaged, or to a numbered name when that exists, and a factory
 * file takes its place, with one message to the user. A file that cannot be moved stays where it
 * is. Missing files are reported and never created, and failed saves keep the old file and say
 * why.
 */
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"

#include "support/RecordingDebugLog.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <random>

namespace qx17 {
namespace {

// The same size and seed always give the same bytes, so a test can rebuild a file's expected
// content, as the unmovable-file test does.
Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// A file that cannot be read compares as empty instead of throwing, so a missing file just fails
// the comparison.
Bytes fileBytes(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path);
    return bytes ? *bytes : Bytes{};
}

TEST(ConfigFile, LoadThenSaveGivesTheSameBytesWithFlagOne) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    // kConfigFileSize is 1986 here: one flag byte and a 1985-byte record, as the messages and log
    // lines below show.
    Bytes original = randomBytes(kConfigFileSize, 7);
    // The first byte is the first-run flag. Setting it to 0 lets the test see the save turn it
    // into 1.
    original[0] = 0;
    ASSERT_TRUE(writeFileAtomically(path, original));

    SettingsState state;
    test::RecordingMessageSink messages;
    test::RecordingDebugLog log;
    ASSERT_EQ(loadConfigFile(path, state, messages, log), ConfigLoad::Loaded);
    EXPECT_EQ(state.firstRunFlag, 0);
    // The loaded record holds every byte after the flag, unchanged.
    EXPECT_EQ(Bytes(state.record.bytes(), state.record.bytes() + kSettingsRecordSize),
              Bytes(original.begin() + 1, original.end()));

    ASSERT_TRUE(saveConfigFile(path, state.record, messages, log));
    Bytes expected = original;
    expected[0] = 1;
    EXPECT_EQ(fileBytes(path), expected);  // slots 8..11 and reserved bytes included
    EXPECT_TRUE(messages.messages.empty());
    // The log lines are compared verbatim, including their exact spelling.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Prpgram First Run Flag:0\nRead Size is: 1985",
                                                   "Data num:1 BYTE -1985 BYTE\n Struct size:1985 BYTE"}));
}

// An unusable config.bin must not become an all-zero record that the next
// save would send to the mouse: factory settings, the file kept aside as
// config.bin.damaged, a factory file in its place, one message.
TEST(ConfigFile, UnusableFileIsMovedAsideAndTheFactorySettingsAreUsed) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* said;
    };
    const std::vector<Case> cases{
        {"empty", [](const auto& p) { ASSERT_TRUE(writeFileAtomically(p, Bytes{})); }, "0 bytes instead of 1986"},
        {"one short", [](const auto& p) { ASSERT_TRUE(writeFileAtomically(p, randomBytes(kConfigFileSize - 1, 1))); },
         "1985 bytes"},
        {"1,000 bytes", [](const auto& p) { ASSERT_TRUE(writeFileAtomically(p, randomBytes(1000, 2))); }, "1000 bytes"},
        {"folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }, "is a folder"},
        {"link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto path = dir / "config.bin";
        c.make(path);
        SettingsState state;
        // Starting at 1 shows that a damaged load sets the flag to 0, as the factory file has it.
        state.firstRunFlag = 1;
        test::RecordingMessageSink messages;
        EXPECT_EQ(loadConfigFile(path, state, messages), ConfigLoad::Damaged);
        EXPECT_EQ(state.record, factoryRecord());
        EXPECT_EQ(state.firstRunFlag, 0);
        ASSERT_EQ(messages.messages.size(), 1u);
        // Each message must name what was wrong, such as the size found or the kind of entry.
        EXPECT_NE(messages.messages[0].text.find(c.said), std::string::npos) << messages.messages[0].text;
        EXPECT_NE(messages.messages[0].text.find("config.bin.damaged"), std::string::npos);
        // The old entry is kept as it was; a factory file is ready for the next save.
        std::error_code ec;
        // symlink_status looks at the entry itself, so a moved symbolic link counts as present
        // whatever it points to.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "config.bin.damaged", ec)));
        EXPECT_EQ(fileBytes(path), factoryConfigFile());

        // A second start loads the factory file without a word.
        SettingsState again;
        test::RecordingMessageSink quiet;
        // The factory file written in the old file's place has the right size, so the next load
        // succeeds.
        EXPECT_EQ(loadConfigFile(path, again, quiet), ConfigLoad::Loaded);
        EXPECT_TRUE(quiet.messages.empty());
    }
}

// An existing damaged copy is kept, and the new one takes the next free name, ending in -2.
TEST(ConfigFile, AnOlderDamagedCopyIsNeverReplaced) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    ASSERT_TRUE(writeFileAtomically(dir / "config.bin.damaged", std::string("first")));
    ASSERT_TRUE(writeFileAtomically(path, std::string("second")));
    SettingsState state;
    test::RecordingMessageSink messages;
    EXPECT_EQ(loadConfigFile(path, state, messages), ConfigLoad::Damaged);
    EXPECT_EQ(fileBytes(dir / "config.bin.damaged"), Bytes({'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(fileBytes(dir / "config.bin.damaged-2"), Bytes({'s', 'e', 'c', 'o', 'n', 'd'}));
}

TEST(ConfigFile, UnreadableFileIsMovedAsideToo) {
    // Root ignores mode bits, so the read would succeed and the test would check nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    test::TempDir dir;
    const auto path = dir / "config.bin";
    const Bytes old = randomBytes(kConfigFileSize, 5);
    ASSERT_TRUE(writeFileAtomically(path, old));
    ::chmod(path.c_str(), 0);
    SettingsState state;
    test::RecordingMessageSink messages;
    EXPECT_EQ(loadConfigFile(path, state, messages), ConfigLoad::Damaged);
    EXPECT_EQ(state.record, factoryRecord());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("Permission denied"), std::string::npos);
    ::chmod((dir / "config.bin.damaged").c_str(), 0600);
    EXPECT_EQ(fileBytes(dir / "config.bin.damaged"), old);
}

TEST(ConfigFile, FileThatCannotBeMovedAsideStaysAndTheFactorySettingsAreUsed) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    test::TempDir dir;
    const auto path = dir / "config.bin";
    ASSERT_TRUE(writeFileAtomically(path, randomBytes(10, 6)));
    ::chmod(dir.path().c_str(), 0555);
    SettingsState state;
    test::RecordingMessageSink messages;
    const ConfigLoad outcome = loadConfigFile(path, state, messages);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(outcome, ConfigLoad::Unreadable);
    EXPECT_EQ(state.record, factoryRecord());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("could not be moved aside"), std::string::npos);
    // The same size and seed rebuild the ten bytes written earlier, which shows the file was left
    // untouched.
    EXPECT_EQ(fileBytes(path), randomBytes(10, 6));
}

TEST(ConfigFile, MissingFileIsReportedAndNeverCreated) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    SettingsState state;
    // A non-factory value shows that loading a missing file still resets the record.
    state.record.reportRateCode = 4;
    test::RecordingMessageSink messages;

    EXPECT_EQ(loadConfigFile(path, state, messages), ConfigLoad::Missing);
    EXPECT_EQ(state.record, factoryRecord());
    // Saving refuses to create the file and repeats the same message, so two messages are expected
    // in all.
    EXPECT_FALSE(saveConfigFile(path, state.record, messages));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(messages.messages.size(), 2u);
    for (const Message& m : messages.messages) {
        EXPECT_EQ(m.text, "Config file is not exist.");
        EXPECT_EQ(m.caption, "");
    }
}

TEST(ConfigFile, FailedSaveKeepsTheOldFileAndSaysSo) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    // A folder in the file's place cannot be replaced, whoever runs the test.
    std::filesystem::create_directories(path / "inside");
    test::RecordingMessageSink messages;
    EXPECT_FALSE(saveConfigFile(path, zeroRecord(), messages));
    ASSERT_EQ(messages.messages.size(), 1u);
    // The message starts with the errno value, here EISDIR, and then says why the path cannot be
    // replaced.
    EXPECT_EQ(messages.messages[0].text,
              "Error Code is: " + std::to_string(EISDIR) + " \nCannot replace " + path.string() + ": it is a folder.");
    EXPECT_EQ(messages.messages[0].caption, "NULL ==fp ");
    // The folder and its contents survive the failed save.
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
}

TEST(ConfigFile, SaveIntoReadOnlyFolderLeavesOldFileIntact) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    test::TempDir dir;
    const auto path = dir / "config.bin";
    const Bytes old = randomBytes(kConfigFileSize, 3);
    ASSERT_TRUE(writeFileAtomically(path, old));
    ::chmod(dir.path().c_str(), 0555);
    test::RecordingMessageSink messages;
    const bool saved = saveConfigFile(path, zeroRecord(), messages);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Error Code is: " + std::to_string(EACCES) +
                                             " \nCannot create a temporary file for " + path.string() +
                                             ": Permission denied.");
    // The old bytes are still in place after the refused save.
    EXPECT_EQ(fileBytes(path), old);
}

// Random files of the right size and of sizes around it never crash the loader.
TEST(ConfigFileFuzz, AnyBytesLoadOrAreIgnored) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    std::mt19937 rng(99);
    for (int round = 0; round < 50; ++round) {
        // Sizes run from two below kConfigFileSize to two above it, which gives four wrong sizes
        // and the right one.
        const std::size_t size = kConfigFileSize - 2 + rng() % 5;
        const Bytes bytes = randomBytes(size, rng());
        // A plain truncating write replaces whatever the last round left at the path, including
        // the factory file a damaged load writes there.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SettingsState state;
        test::RecordingMessageSink messages;
        const ConfigLoad outcome = loadConfigFile(path, state, messages);
        // Only the exact size loads. Every other size must come back as Damaged.
        EXPECT_EQ(outcome, size == kConfigFileSize ? ConfigLoad::Loaded : ConfigLoad::Damaged);
        if (outcome == ConfigLoad::Loaded) {
            // configFileBytes rebuilds the file from the loaded record and flag, and the result
            // must match the random bytes exactly.
            EXPECT_EQ(configFileBytes(state.record, state.firstRunFlag), bytes);
        }
    }
}

}  // namespace
}  // namespace qx17
