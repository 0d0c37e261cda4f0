/*
 * Checks LabelStore, which reads and writes one language section of labels plus the Skins section
 * of str.ini. Each test works in its own TempDir: it writes the input with writeFileAtomically,
 * then reads the result back as raw bytes with fileText or parsed with IniFile to check key order,
 * encoding and untouched sections. Loading after each save shows the round trip, and the last test
 * compares inode numbers to tell a rewritten file from one left alone.
 */
#include "settings/LabelStore.h"

#include "common/AtomicFile.h"
#include "settings/TextEncoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace qx17 {
namespace {

// Reads raw bytes with no newline translation, so CRLF endings and encoded text compare exactly. A
// missing file gives an empty string.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each slot a distinct value such as "r0", "r1", so any mix-up of order or slot shows.
Labels numberedLabels(const std::string& word) {
    Labels labels;
    for (std::size_t i = 0; i < kLabelCount; ++i) labels[i] = word + std::to_string(i);
    return labels;
}

// The key names of one section, in file order.
std::vector<std::string> keysInFile(const std::filesystem::path& path, const std::string& section) {
    // Dereferences the load result, so the file must exist and parse.
    return IniFile::load(path)->keyNames(section);
}

TEST(LabelStore, KeyNamesRunInStepsOfTenForTheSecondConfiguration) {
    // Configuration 1 uses Item1 to Item12. Configuration 2 starts at Item13 and steps by ten, so
    // its item 1 is Item23 and its item 11 is Item123.
    EXPECT_EQ(kLabelKeys[labelIndex(1, 0)], "Item1");
    EXPECT_EQ(kLabelKeys[labelIndex(1, 11)], "Item12");
    EXPECT_EQ(kLabelKeys[labelIndex(2, 0)], "Item13");
    EXPECT_EQ(kLabelKeys[labelIndex(2, 1)], "Item23");
    EXPECT_EQ(kLabelKeys[labelIndex(2, 11)], "Item123");
}

TEST(LabelStore, SavesInKeyOrderIntoTheLanguageSectionOnly) {
    test::TempDir dir;
    const auto path = dir / "str.ini";
    // Lan names RUS while only an EN label section exists, so the language code must come from the
    // Skins key.
    const std::string before =
        "[Skins]\r\nLan=RUS\r\nPath=Dark\r\nRColor=1\r\nGColor=2\r\nBColor=3\r\n"
        "[Setting-EN]\r\nItem1=Left Click\r\nItem13=Keep me\r\n";
    ASSERT_TRUE(writeFileAtomically(path, before));
    const LabelStore store(path);

    EXPECT_EQ(store.languageCode(), "RUS");
    ASSERT_TRUE(store.saveLabels("Setting-RUS", numberedLabels("r")));
    const std::string after = fileText(path);
    // The new section goes after all the old bytes, which stay as they were.
    EXPECT_EQ(after.substr(0, before.size()), before);  // other sections untouched
    std::vector<std::string> expectedKeys(kLabelKeys.begin(), kLabelKeys.end());
    EXPECT_EQ(keysInFile(path, "Setting-RUS"), expectedKeys);

    Labels labels;
    SkinValues skin;
    store.load("Setting-EN", labels, skin);
    EXPECT_EQ(labels[0], "Left Click");
    EXPECT_EQ(labels[12], "Keep me");
    EXPECT_EQ(labels[1], "");  // missing key: empty label
    EXPECT_EQ(skin.path, "Dark");
    // Joining the three colours checks R, G and B and their order at once.
    EXPECT_EQ(skin.red + skin.green + skin.blue, "123");

    store.load("Setting-RUS", labels, skin);
    EXPECT_EQ(labels, numberedLabels("r"));
}

TEST(LabelStore, MissingFileReadsEmptyAndSkinValuesAreWritten) {
    test::TempDir dir;
    const LabelStore store(dir / "str.ini");
    Labels labels = numberedLabels("x");
    SkinValues skin{"p", "r", "g", "b"};
    // With no file the load still clears the preset labels and skin values, and saving skin values
    // creates the file.
    store.load("Setting-EN", labels, skin);
    EXPECT_EQ(store.languageCode(), "");
    EXPECT_EQ(labels, Labels{});
    EXPECT_EQ(skin.path, "");

    ASSERT_TRUE(store.saveSkinValues(SkinValues{"Crimson", "10", "20", "30"}));
    // A new Skins section gets the keys in R, G, B, Path order with CRLF endings.
    EXPECT_EQ(fileText(store.file()), "[Skins]\r\nRColor=10\r\nGColor=20\r\nBColor=30\r\nPath=Crimson\r\n");
}

// str.ini in each encoding Windows programs leave it in: the labels read back
// the same, and a rewrite keeps the encoding and the key order.
TEST(LabelStore, EveryEncodingReadsBackAndKeepsItsFormOnRewrite) {
    struct Case {
        const char* language;
        const char* word;  // UTF-8
        IniEncoding encoding;
    };
    const std::vector<Case> cases = {
        {"CHS", "\xE5\xB7\xA6\xE9\x94\xAE", IniEncoding::Gbk},                  // 左键
        {"CHT", "\xE5\xB7\xA6\xE9\x8D\xB5", IniEncoding::Big5},                 // 左鍵
        {"RUS", "\xD0\x9A\xD0\xBD\xD0\xBE\xD0\xBF", IniEncoding::Windows1251},  // Кноп
        {"EN", "Cl\xC3\xADk", IniEncoding::Windows1252},                        // Clík
        {"CHS", "\xE5\xB7\xA6\xE9\x94\xAE", IniEncoding::Utf16Le},
        {"RUS", "\xD0\x9A\xD0\xBD\xD0\xBE\xD0\xBF", IniEncoding::Utf8},
        {"CHT", "\xE5\xB7\xA6\xE9\x8D\xB5", IniEncoding::Utf16Be},
    };
    for (const Case& c : cases) {
        const std::string section = std::string("Setting-") + c.language;
        std::string text = "[Skins]\r\nLan=" + std::string(c.language) + "\r\nPath=Default\r\n[" + section + "]\r\n";
        for (std::size_t i = 0; i < kLabelCount; ++i)
            text += std::string(kLabelKeys[i]) + "=" + c.word + std::to_string(i) + "\r\n";
        // The bytes are built here. Both UTF-16 forms start from the FF FE BOM, and big-endian is
        // made by swapping every byte pair, BOM included. Legacy code pages go through
        // utf8ToLegacy and the result is dereferenced, so each word must be representable in its
        // code page.
        std::string bytes;
        switch (c.encoding) {
            case IniEncoding::Utf8: bytes = text; break;
            case IniEncoding::Utf16Le: bytes = "\xFF\xFE" + utf8ToUtf16Le(text); break;
            case IniEncoding::Utf16Be:
                bytes = "\xFF\xFE" + utf8ToUtf16Le(text);
                for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
                break;
            case IniEncoding::Gbk: bytes = *utf8ToLegacy(text, LegacyCodePage::Gbk); break;
            case IniEncoding::Big5: bytes = *utf8ToLegacy(text, LegacyCodePage::Big5); break;
            case IniEncoding::Windows1251: bytes = *utf8ToLegacy(text, LegacyCodePage::Windows1251); break;
            case IniEncoding::Windows1252: bytes = *utf8ToLegacy(text, LegacyCodePage::Windows1252); break;
        }
        test::TempDir dir;
        const LabelStore store(dir / "str.ini");
        ASSERT_TRUE(writeFileAtomically(store.file(), bytes));

        Labels labels;
        SkinValues skin;
        store.load(section, labels, skin);
        EXPECT_EQ(labels, numberedLabels(c.word)) << section;
        EXPECT_EQ(skin.path, "Default") << section;

        Labels changed = labels;
        // Swapping labels 0 and 23 keeps the same values but changes the content, forcing a
        // rewrite in which any order error would show.
        std::swap(changed[0], changed[23]);
        ASSERT_TRUE(store.saveLabels(section, changed));
        // Parsed again with the label file's code page, so the encoding check sees what a later
        // load would see.
        auto reread = IniFile::load(store.file(), labelFileCodePage());
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->encoding(), c.encoding) << section;
        EXPECT_EQ(reread->keyNames(section), std::vector<std::string>(kLabelKeys.begin(), kLabelKeys.end()));
        store.load(section, labels, skin);
        EXPECT_EQ(labels, changed) << section;
    }
}

// Every OK and Apply saves the labels; labels the file holds already leave
// it as it is (not replaced), a changed one replaces it.
TEST(LabelStore, SavingTheLabelsItHoldsLeavesTheFileAlone) {
    test::TempDir dir;
    const LabelStore store(dir / "str.ini");
    ASSERT_TRUE(writeFileAtomically(store.file(), std::string("[Skins]\r\nLan=EN\r\n")));
    ASSERT_TRUE(store.saveLabels("Setting-EN", numberedLabels("e")));
    // An atomic write puts a new file in place and so changes the inode; an equal inode means the
    // file was not rewritten.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(store.file().c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t written = inode();
    const std::string text = fileText(store.file());

    // Saving the same labels leaves both the inode and the bytes unchanged.
    ASSERT_TRUE(store.saveLabels("Setting-EN", numberedLabels("e")));
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(fileText(store.file()), text);

    Labels changed = numberedLabels("e");
    changed[3] = "Changed";
    ASSERT_TRUE(store.saveLabels("Setting-EN", changed));
    EXPECT_NE(inode(), written);
    Labels labels;
    SkinValues skin;
    store.load("Setting-EN", labels, skin);
    EXPECT_EQ(labels, changed);
}

}  // namespace
}  // namespace qx17
