// Saves that are interrupted, refused or run out of space never leave a
// damaged file: a child process saves config.bin, str.ini (one folder per
// encoding) and record.ini in a loop and is killed at random moments; saves
// into a full file system and a read-only folder fail cleanly.

#include "common/AtomicFile.h"
#include "common/FileCommit.h"
#include "macros/MacroStore.h"
#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/LabelStore.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>

namespace qx17 {
namespace {

namespace fs = std::filesystem;
using test::RecordingMessageSink;
using test::TempDir;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::size_t temporaryFilesIn(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
}

std::string utf16(std::u16string_view text) {
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

Labels labelSet(std::string_view stem) {
    Labels labels;
    for (std::size_t i = 0; i < kLabelCount; ++i) labels[i] = std::string(stem) + std::to_string(i);
    return labels;
}

// One saved file and the two versions the loop alternates between.
struct SavedFile {
    fs::path path;
    std::string initial;
    std::function<void(int version)> save;  // version 0 or 1
    std::set<std::string> whole;            // every byte content it may have
};

// The files of the loop: config.bin, str.ini in UTF-8, UTF-16LE and GBK, and
// record.ini, each in a folder of its own.
class SaveSet {
public:
    explicit SaveSet(const fs::path& root) {
        const std::string utf8Labels = "[Skins]\r\nLan=EN\r\nPath=Default\r\n[Setting-EN]\r\nItem1=Left\r\n";
        const std::string gbkLabels = "[Skins]\r\nLan=CHS\r\n[Setting-CHS]\r\nItem1=\xD7\xF3\xBC\xFC\r\n";
        const std::u16string utf16Labels = u"[Skins]\r\nLan=CHT\r\n[Setting-CHT]\r\nItem1=\u5DE6\u9375\r\n";

        addConfig(root / "config");
        addLabels(root / "utf8", utf8Labels, "Setting-EN", {labelSet("Button "), labelSet("Taste ")});
        addLabels(root / "utf16", utf16(utf16Labels), "Setting-CHT",
                  {labelSet("\xE5\xB7\xA6\xE9\x8D\xB5 "), labelSet("Key ")});
        addLabels(root / "gbk", gbkLabels, "Setting-CHS", {labelSet("\xE5\xB7\xA6\xE9\x94\xAE"), labelSet("Btn")});
        addMacros(root / "macros");
    }

    // Writes the first versions and works out every whole content a file
    // can reach from there by any series of saves (a legacy file whose text
    // became plain ASCII reads as UTF-8 afterwards, so there can be more than
    // three); each must be reached in a few steps.
    void prepare() {
        for (SavedFile& f : files) {
            f.whole = {f.initial};
            std::vector<std::string> open{f.initial};
            while (!open.empty()) {
                const std::string from = open.back();
                open.pop_back();
                for (int version = 0; version < 2; ++version) {
                    writeBytes(f.path, from);
                    f.save(version);
                    if (f.whole.insert(readBytes(f.path)).second) open.push_back(readBytes(f.path));
                }
                ASSERT_LE(f.whole.size(), 6u) << f.path << ": saves do not settle";
            }
            writeBytes(f.path, f.initial);
        }
    }

    void saveAll(int version) {
        for (SavedFile& f : files) f.save(version);
    }

    std::vector<SavedFile> files;

private:
    void addConfig(const fs::path& folder) {
        fs::create_directories(folder);
        SettingsRecord a = factoryRecord();
        SettingsRecord b = factoryRecord();
        b.reportRateCode = 8;
        b.dpiLevel = {1, 2, 3, 4};
        std::fill(b.macroArea.begin(), b.macroArea.end(), std::uint8_t{0x77});
        const Bytes initial = factoryConfigFile();
        const fs::path path = folder / kConfigFileName;
        files.push_back({path, std::string(initial.begin(), initial.end()), [path, a, b](int version) {
                             NullMessageSink sink;
                             saveConfigFile(path, version == 0 ? a : b, sink);
                         }});
    }

    void addLabels(const fs::path& folder, std::string initial, const std::string& section,
                   const std::array<Labels, 2>& sets) {
        fs::create_directories(folder);
        const fs::path path = folder / "str.ini";
        files.push_back({path, std::move(initial), [path, section, sets](int version) {
                             (void)LabelStore(path).saveLabels(section, sets[static_cast<std::size_t>(version)]);
                         }});
    }

    void addMacros(const fs::path& folder) {
        fs::create_directories(folder);
        const fs::path path = folder / "record.ini";
        const std::string initial =
            "[Jump]\r\nMacroLoopTimes=1\r\nItemCount=2\r\nItem0=A   Dn\r\nItem1=A   Up\r\n"
            "[Other]\r\nMacroLoopTimes=3\r\nItemCount=1\r\nItem0=B   Dn\r\n";
        std::vector<std::string> longMacro;
        for (int i = 0; i < 60; ++i) longMacro.push_back(i % 2 ? std::to_string(i * 10) + " ms" : "F1   Dn");
        files.push_back({path, initial, [path, longMacro](int version) {
                             MacroStore store(path);
                             if (version == 0)
                                 (void)store.saveMacro("Jump", "2", {"A   Dn", "50 ms", "A   Up"});
                             else
                                 (void)store.saveMacro("Jump", "65535", longMacro);
                         }});
    }
};

TEST(CrashSafeSave, KilledAtRandomMomentsEveryFileIsOldOrNewAndWhole) {
    TempDir dir;
    SaveSet set(dir.path());
    set.prepare();
    if (::testing::Test::HasFatalFailure()) return;

    // How long one round of saves takes here, so kills spread over a few rounds.
    const auto start = std::chrono::steady_clock::now();
    set.saveAll(0);
    set.saveAll(1);
    const auto round =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 2;

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_int_distribution<long> delay(0, std::max<long>(3 * round.count(), 200));

    constexpr int kKills = 300;
    int leftTemporaryFiles = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int version = 0;; version ^= 1) set.saveAll(version);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself";

        for (const SavedFile& f : set.files) {
            const std::string bytes = readBytes(f.path);
            ASSERT_TRUE(f.whole.count(bytes))
                << f.path << " is damaged after kill " << kill << " (" << bytes.size() << " bytes)";
            // The next start clears what the killed save left behind, and only that.
            const fs::path folder = f.path.parent_path();
            leftTemporaryFiles += static_cast<int>(temporaryFilesIn(folder));
            removeStaleTemporaryFiles(folder);
            EXPECT_EQ(temporaryFilesIn(folder), 0u);
            EXPECT_EQ(readBytes(f.path), bytes);
        }
    }
    // Not every kill lands inside a write, but hundreds of them do some.
    RecordProperty("temporary_files_left", leftTemporaryFiles);
    EXPECT_GT(leftTemporaryFiles, 0) << "no kill landed inside a write; the test proved nothing";
}

// Only the temporary names of the one file are touched: a user's look-alikes,
// temporaries of another file and anything that is not a regular file stay.
TEST(CrashSafeSave, StaleTemporaryFilesOfTheOneFileAreRemovedAndNothingElse) {
    TempDir dir;
    const std::string stem = temporaryNameStem("config.bin");
    for (const std::string& name : {stem + "a1B2c3", stem + "000000"}) writeBytes(dir / name, "partial");
    const std::set<std::string> kept{
        "config.bin",     "notes.tmp-backup", "config.bin.tmp-a1B2c3", temporaryNameStem("str.ini") + "XyZ987",
        stem + "1234567", stem + "abc",       stem + "ab-cde",         ".tmp-abcdef"};
    for (const std::string& name : kept) writeBytes(dir / name, "keep");
    fs::create_directory(dir / (stem + "sub123"));
    removeStaleTemporaryFilesOf(dir / "config.bin");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.insert(entry.path().filename().string());
    std::set<std::string> expected = kept;
    expected.insert(stem + "sub123");
    EXPECT_EQ(left, expected);
    removeStaleTemporaryFilesOf(dir / "missing" / "config.bin");  // no folder: nothing happens
    // At start the whole folder is cleared of our own temporaries, and of nothing else.
    removeStaleTemporaryFiles(dir.path());
    left.clear();
    for (const auto& entry : fs::directory_iterator(dir.path())) left.insert(entry.path().filename().string());
    expected.erase(temporaryNameStem("str.ini") + "XyZ987");
    EXPECT_EQ(left, expected);
}

// A small tmpfs of our own (root only), unmounted when done.
class TinyFileSystem {
public:
    explicit TinyFileSystem(const fs::path& where, const char* options) : m_path(where) {
        fs::create_directories(where);
        m_mounted = ::geteuid() == 0 && ::mount("qx17test", where.c_str(), "tmpfs", 0, options) == 0;
    }
    ~TinyFileSystem() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool remountReadOnly() {
        return ::mount("qx17test", m_path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path m_path;
    bool m_mounted = false;
};

// Every save of the program into `folder`, which refuses them: the old files
// stay as they were, config.bin's failure reaches the user, the others return
// the error to their callers, and no temporary file is left.
void expectEverySaveRefusedCleanly(const fs::path& folder, const SaveSet& originals) {
    RecordingMessageSink messages;
    const fs::path config = folder / kConfigFileName;
    EXPECT_FALSE(saveConfigFile(config, factoryRecord(), messages));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, kSaveFailedCaption);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.messages[0].text.rfind("Error Code is: ", 0), 0u) << messages.messages[0].text;

    const auto labels = LabelStore(folder / "str.ini").saveLabels("Setting-EN", labelSet("New "));
    EXPECT_FALSE(labels.ok());
    const auto macro = MacroStore(folder / "record.ini").saveMacro("Jump", "9", {"C   Dn"});
    EXPECT_FALSE(macro.ok());

    for (const SavedFile& f : originals.files)
        EXPECT_EQ(readBytes(folder / f.path.filename()), f.initial) << f.path.filename();
    EXPECT_EQ(temporaryFilesIn(folder), 0u);
}

// config.bin, the UTF-8 str.ini and record.ini of the set, copied into `folder`.
void copyOriginals(SaveSet& set, const fs::path& folder) {
    std::vector<SavedFile> kept;
    for (const SavedFile& f : set.files) {
        const fs::path source = f.path.parent_path().filename();
        if (source != "config" && source != "utf8" && source != "macros") continue;
        writeBytes(folder / f.path.filename(), f.initial);
        kept.push_back(f);
    }
    set.files = kept;
}

TEST(CrashSafeSave, FullFileSystemLeavesTheOldFilesAndReportsTheFailure) {
    TempDir dir;
    TinyFileSystem tiny(dir / "full", "size=64k,mode=0755");
    if (!tiny.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    SaveSet set(dir / "sources");
    copyOriginals(set, dir / "full");
    {
        // Take every free block.
        std::ofstream filler(dir / "full" / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    expectEverySaveRefusedCleanly(dir / "full", set);
}

TEST(CrashSafeSave, ReadOnlyFolderLeavesTheOldFilesAndReportsTheFailure) {
    TempDir dir;
    SaveSet set(dir / "sources");
    fs::path folder = dir / "readonly";
    TinyFileSystem mounted(folder, "size=64k,mode=0755");
    copyOriginals(set, folder);
    if (mounted.mounted()) {
        // Root writes into any folder; a read-only mount stops it too.
        ASSERT_TRUE(mounted.remountReadOnly());
    } else if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
        GTEST_SKIP() << "running as root without mount rights: a folder cannot be made read-only";
    }
    expectEverySaveRefusedCleanly(folder, set);
    if (!mounted.mounted()) fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
}  // namespace qx17
