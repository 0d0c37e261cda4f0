/*
 * Drives resolveAppPaths with PathInputs built over a temporary root, and checks three things: the
 * settings folder it picks, the files it seeds into that folder, and the skins folder it reports.
 * The positional PathInputs fields are, in order, the executable folder, an optional folder
 * override, XDG_CONFIG_HOME, HOME and the installed share folder. The last test loads a freshly
 * seeded folder through loadConfigFile and IniFile::load to show that the factory files form a
 * usable first run.
 */
#include "settings/AppPaths.h"

#include "settings/ConfigFile.h"
#include "settings/FactorySettings.h"
#include "settings/IniFile.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace qx17 {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because the atomic write only writes the file itself. A failed
// ASSERT here ends only this helper, not the calling test.
void touch(const fs::path& path, const std::string& text = "x") {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(writeFileAtomically(path, text));
}

TEST(AppPaths, ChoosesTheFolderInOrderOfPrecedence) {
    test::TempDir root;
    const fs::path exe = root / "bin";
    fs::create_directories(exe);
    const fs::path home = root / "home";

    // Every case below shares these inputs. Each setUp changes them further and the files it
    // creates stay, so the cases build on each other and their order is the precedence being
    // tested.
    PathInputs inputs{exe, std::nullopt, "", home.string(), root / "share"};
    struct Case {
        const char* name;
        std::function<void(PathInputs&)> setUp;
        fs::path expected;
        bool portable;
    };
    // Trace: home alone gives home/.config/vortane, and an absolute XDG folder wins over it. The
    // relative "rel" replaces that XDG value and falls back to home. A config.bin beside the
    // executable then makes the executable folder portable, and an override finally beats even
    // that portable file.
    const std::vector<Case> cases = {
        {"home default", [](PathInputs&) {}, home / ".config" / "vortane", false},
        {"xdg", [&](PathInputs& in) { in.xdgConfigHome = (root / "xdg").string(); }, root / "xdg" / "vortane", false},
        {"relative xdg ignored", [](PathInputs& in) { in.xdgConfigHome = "rel"; }, home / ".config" / "vortane", false},
        {"portable", [&](PathInputs&) { touch(exe / "config.bin"); }, exe, true},
        {"override beats portable", [&](PathInputs& in) { in.configDirOverride = root / "mine"; }, root / "mine",
         false},
    };
    for (const Case& c : cases) {
        c.setUp(inputs);
        auto paths = resolveAppPaths(inputs);
        ASSERT_TRUE(paths) << c.name << ": " << paths.error().message;
        EXPECT_EQ(paths->settingsDir, c.expected) << c.name;
        EXPECT_EQ(paths->portable, c.portable) << c.name;
        EXPECT_EQ(paths->configFile(), c.expected / "config.bin") << c.name;
        EXPECT_EQ(paths->labelFile(), c.expected / "str.ini") << c.name;
        EXPECT_EQ(paths->macroFile(), c.expected / "record.ini") << c.name;
        // Resolving creates config.bin in a new folder. In the portable case, the file touched by
        // setUp already exists.
        EXPECT_TRUE(fs::exists(paths->configFile())) << c.name;
    }
    // The portable folder was used as it is, nothing added.
    EXPECT_FALSE(fs::exists(exe / "str.ini"));
}

TEST(AppPaths, SeedsOnlyAMissingOrEmptyFolder) {
    test::TempDir root;
    // The override points at root/chosen, and XDG and HOME are empty. Because bin is never
    // created, nothing in this test is portable.
    PathInputs inputs{root / "bin", root / "chosen", "", "", root / "share"};

    fs::create_directories(root / "chosen");  // empty: seeded
    ASSERT_TRUE(resolveAppPaths(inputs));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / "chosen")) names.insert(entry.path().filename());
    // Seeding writes exactly these two files; record.ini is not among them.
    EXPECT_EQ(names, (std::set<std::string>{"config.bin", "str.ini"}));

    // A folder with something in it is left alone, even without config.bin.
    inputs.configDirOverride = root / "used";
    touch(root / "used" / "record.ini");
    ASSERT_TRUE(resolveAppPaths(inputs));
    EXPECT_FALSE(fs::exists(root / "used" / "config.bin"));

    inputs.configDirOverride = root / "used" / "record.ini";  // a file, not a folder
    // A path that exists as a regular file cannot serve as the folder, so resolution fails instead
    // of seeding.
    EXPECT_FALSE(resolveAppPaths(inputs));
    inputs.configDirOverride.reset();  // no HOME, no XDG_CONFIG_HOME, not portable
    EXPECT_FALSE(resolveAppPaths(inputs));
}

TEST(AppPaths, SkinsBesideTheExecutableElseInstalled) {
    test::TempDir root;
    PathInputs inputs{root / "bin", root / "cfg", "", "", root / "share"};
    // Without bin/Skins, the installed share/Skins is reported even though that folder does not
    // exist here.
    EXPECT_EQ(resolveAppPaths(inputs)->skinsDir, root / "share" / "Skins");
    fs::create_directories(root / "bin" / "Skins");
    EXPECT_EQ(resolveAppPaths(inputs)->skinsDir, root / "bin" / "Skins");
}

TEST(FactorySettings, SeededFolderLoadsAsAUsableFirstRun) {
    test::TempDir root;
    auto paths = resolveAppPaths(PathInputs{root / "bin", root / "cfg", "", "", root / "share"});
    ASSERT_TRUE(paths);

    SettingsState state;
    test::RecordingMessageSink messages;
    ASSERT_EQ(loadConfigFile(paths->configFile(), state, messages), ConfigLoad::Loaded);
    EXPECT_EQ(state.firstRunFlag, 0);  // the first run writes the labels
    const SettingsRecord& r = state.record;

    // The button arrays are compared with a zero record after resetButtonAssignments, not with
    // literal bytes.
    SettingsRecord expectedButtons = zeroRecord();
    resetButtonAssignments(expectedButtons);
    EXPECT_EQ(r.keyConfig1, expectedButtons.keyConfig1);
    EXPECT_EQ(r.keyConfig2, expectedButtons.keyConfig2);
    EXPECT_EQ(r.dpiAction1, expectedButtons.dpiAction1);
    EXPECT_EQ(r.pointerSpeed, 6);
    EXPECT_EQ(r.wheelScrollLines, 3);
    EXPECT_EQ(r.doubleClickSpeed, 6);
    EXPECT_EQ(r.reportRateCode, 1);
    EXPECT_EQ(r.dpiStageEnabled, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(std::set<std::uint8_t>(r.dpiLevel.begin(), r.dpiLevel.end()).size(), 4u);
    for (std::uint8_t level : r.dpiLevel) EXPECT_LT(level, 8);  // inside every sensor's table
    // Each stage colour is three bytes starting at 3*s, so stage 2 reads bytes 6 to 8. The set
    // must end up with four distinct triples.
    std::set<std::array<std::uint8_t, 3>> colours;
    for (std::size_t s = 0; s < 4; ++s)
        colours.insert({r.dpiStageColor[3 * s], r.dpiStageColor[3 * s + 1], r.dpiStageColor[3 * s + 2]});
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_GE(r.ledMode, 1);
    EXPECT_LE(r.ledMode, 3);
    EXPECT_EQ(r.ledEffect[0], 1);
    EXPECT_TRUE(messages.messages.empty());

    auto ini = IniFile::load(paths->labelFile());
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->read("Skins", "Lan"), "EN");
    EXPECT_EQ(ini->read("Skins", "Path"), "Default");
    // The colour keys only need to be present and non-empty.
    for (const char* key : {"RColor", "GColor", "BColor"}) EXPECT_FALSE(ini->read("Skins", key).empty());
}

}  // namespace
}  // namespace qx17
