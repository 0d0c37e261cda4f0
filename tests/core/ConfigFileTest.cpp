#include "settings/ConfigFile.h"

#include "support/RecordingDebugLog.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qx17 {
namespace {

Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

Bytes fileBytes(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path);
    return bytes ? *bytes : Bytes{};
}

TEST(ConfigFile, LoadThenSaveGivesTheSameBytesWithFlagOne) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    Bytes original = randomBytes(kConfigFileSize, 7);
    original[0] = 0;
    ASSERT_TRUE(writeFileAtomically(path, original));

    SettingsState state;
    test::RecordingMessageSink messages;
    test::RecordingDebugLog log;
    ASSERT_EQ(loadConfigFile(path, state, messages, log), ConfigLoad::Loaded);
    EXPECT_EQ(state.firstRunFlag, 0);
    EXPECT_EQ(Bytes(state.record.bytes(), state.record.bytes() + kSettingsRecordSize),
              Bytes(original.begin() + 1, original.end()));

    ASSERT_TRUE(saveConfigFile(path, state.record, messages, log));
    Bytes expected = original;
    expected[0] = 1;
    EXPECT_EQ(fileBytes(path), expected);  // slots 8..11 and reserved bytes included
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Prpgram First Run Flag:0\nRead Size is: 1985",
                                                   "Data num:1 BYTE -1985 BYTE\n Struct size:1985 BYTE"}));
}

TEST(ConfigFile, WrongSizeIsIgnoredSilently) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    for (std::size_t size : {std::size_t{0}, kConfigFileSize - 1, kConfigFileSize + 1, std::size_t{100000}}) {
        ASSERT_TRUE(writeFileAtomically(path, randomBytes(size, static_cast<unsigned>(size))));
        SettingsState state;
        test::RecordingMessageSink messages;
        EXPECT_EQ(loadConfigFile(path, state, messages), ConfigLoad::WrongSize) << size;
        EXPECT_EQ(state.record, zeroRecord()) << size;
        EXPECT_EQ(state.firstRunFlag, 0) << size;
        EXPECT_TRUE(messages.messages.empty()) << size;
    }
}

TEST(ConfigFile, MissingFileIsReportedAndNeverCreated) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    SettingsState state;
    state.record.reportRateCode = 4;
    test::RecordingMessageSink messages;

    EXPECT_EQ(loadConfigFile(path, state, messages), ConfigLoad::Missing);
    EXPECT_FALSE(saveConfigFile(path, state.record, messages));
    EXPECT_EQ(state.record.reportRateCode, 4);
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
    EXPECT_EQ(messages.messages[0].text, "Error Code is: " + std::to_string(EISDIR) + " \n");
    EXPECT_EQ(messages.messages[0].caption, "NULL ==fp ");
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));

    SettingsState state;
    EXPECT_EQ(loadConfigFile(path, state, messages), ConfigLoad::Unreadable);
    EXPECT_EQ(state.record, zeroRecord());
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
    EXPECT_EQ(messages.messages[0].text, "Error Code is: " + std::to_string(EACCES) + " \n");
    EXPECT_EQ(fileBytes(path), old);
}

// Random files of the right size and of sizes around it never crash the loader.
TEST(ConfigFileFuzz, AnyBytesLoadOrAreIgnored) {
    test::TempDir dir;
    const auto path = dir / "config.bin";
    std::mt19937 rng(99);
    for (int round = 0; round < 50; ++round) {
        const std::size_t size = kConfigFileSize - 2 + rng() % 5;
        const Bytes bytes = randomBytes(size, rng());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SettingsState state;
        test::RecordingMessageSink messages;
        const ConfigLoad outcome = loadConfigFile(path, state, messages);
        EXPECT_EQ(outcome, size == kConfigFileSize ? ConfigLoad::Loaded : ConfigLoad::WrongSize);
        if (outcome == ConfigLoad::Loaded) {
            EXPECT_EQ(configFileBytes(state.record, state.firstRunFlag), bytes);
        }
    }
}

} // namespace
} // namespace qx17
