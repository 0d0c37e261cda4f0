/*
 * Checks how skins are found: which folder names count as skin names, the order of the folders
 * searched, and listing and looking up skins in folders made on disk. The on-disk tests build a
 * user folder and an executable folder, with the user's listed first, plus a folder that does not
 * exist. This covers duplicate names, letter case, plain files and missing folders.
 */
#include "skins/SkinFolders.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qx17 {
namespace {

namespace fs = std::filesystem;

// Only names that could be a single folder entry pass. That rules out the empty name, "." and
// "..", slashes and backslashes, control characters such as NUL, newline or tab, and leading or
// trailing spaces. A name that merely starts with ".." is accepted.
TEST(SkinFoldersTest, OnlyPlainFolderNamesNameASkin) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"Default", true},
        {"Crimson 2", true},
        {"..hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../Default", false},
        {"/etc", false},
        {"Skins/Default", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"a\nLan=RUS", false},
        {" Default", false},
        {"Default ", false},
        {"tab\tname", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainSkinName(c.name), c.plain) << c.name;
}

TEST(SkinFoldersTest, SearchOrderIsUserThenExecutableThenData) {
    // The arguments are the executable's folder, the data folder, the XDG data home and HOME. The
    // result lists the data home's Skins subfolder first, then the executable's, then the data
    // folder's.
    const auto folders = skinSearchFolders({"/opt/vortane/bin", "/usr/share/vortane", "/home/u/.data", "/home/u"});
    EXPECT_EQ(folders, (std::vector<fs::path>{"/home/u/.data/vortane/Skins", "/opt/vortane/bin/Skins",
                                              "/usr/share/vortane/Skins"}));
    // A relative XDG_DATA_HOME is ignored for the default under HOME.
    const auto fallback = skinSearchFolders({"", "/usr/share/vortane", "relative", "/home/u"});
    // An empty executable folder adds no entry.
    EXPECT_EQ(fallback, (std::vector<fs::path>{"/home/u/.local/share/vortane/Skins", "/usr/share/vortane/Skins"}));
}

class SkinFoldersOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // Default and default differ only in case and sit in different folders, which the listing
        // and lookup tests rely on.
        for (const char* dir : {"user/Default", "user/Mine", "exe/default", "exe/Crimson", "exe/Other"})
            fs::create_directories(m_dir / dir);
        // A file is no skin.
        std::ofstream(m_dir.path() / "exe" / "notes.txt") << "x";
    }
    std::vector<fs::path> folders() const { return {m_dir / "user", m_dir / "exe", m_dir / "missing"}; }
    test::TempDir m_dir;
};

TEST_F(SkinFoldersOnDisk, ListsEachNameOnceTheUsersFirst) {
    // Missing folders are skipped and files are not skins. A name already seen in an earlier
    // folder, even in other letter case, is not listed again.
    const auto skins = listSkins(folders());
    std::vector<std::string> names;
    for (const SkinEntry& s : skins) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Mine", "Crimson", "Other"}));
    EXPECT_EQ(skins[0].folder, m_dir / "user" / "Default");
}

TEST_F(SkinFoldersOnDisk, FindsASkinIgnoringLetterCase) {
    EXPECT_EQ(findSkinFolder(folders(), "crimson"), m_dir / "exe" / "Crimson");
    EXPECT_EQ(findSkinFolder(folders(), "Default"), m_dir / "user" / "Default");  // exact match first
    // An exact match anywhere beats a case-insensitive match in an earlier folder, so the
    // lowercase name finds the executable folder's default.
    EXPECT_EQ(findSkinFolder(folders(), "default"), m_dir / "exe" / "default");
    EXPECT_EQ(findSkinFolder(folders(), "MINE"), m_dir / "user" / "Mine");
    EXPECT_TRUE(findSkinFolder(folders(), "Nowhere").empty());
    // Names that are not plain are refused before any search, and a file's name never matches.
    EXPECT_TRUE(findSkinFolder(folders(), "../exe/Crimson").empty());
    EXPECT_TRUE(findSkinFolder(folders(), "notes.txt").empty());
}

}  // namespace
}  // namespace qx17
