// The desktop backends against the real thing: GNOME's installed schemas
// through a GLib keyfile in a temporary folder, KDE's own config tools in a
// temporary config folder, and a private X server. None of them touches the
// settings of whoever runs the tests.

#include "desktop/pointer/PointerLevels.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include "support/PrivateXServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>

namespace qx17 {
namespace {

// Result of a shell line: its exit status, -1 when it could not run or did not exit normally, and
// its standard output.
struct Shell {
    int status;
    std::string out;
};

// Runs a shell line and gives its exit status and output without the last newline.
Shell shell(const std::string& line) {
    Shell result{-1, {}};
    // Standard error is dropped, so the tools' warnings do not mix into the output that tests
    // compare.
    FILE* pipe = ::popen((line + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.out += buffer;
    // pclose waits for the shell and gives its wait status, which WIFEXITED and WEXITSTATUS turn
    // into an exit code. Only trailing newlines are stripped afterwards, so a multi-line answer
    // keeps its inner breaks.
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!result.out.empty() && result.out.back() == '\n') result.out.pop_back();
    return result;
}

// command -v exits 0 only when the shell finds the program, so tests can skip instead of failing
// where a tool is absent.
bool onPath(const char* program) { return shell(std::string("command -v ") + program).status == 0; }

// Maps a read to its slider level, or -1 when the backend gave nothing, so one EXPECT_EQ catches
// both a missing value and a wrong level.
int speedLevel(std::optional<int> speed) { return speed ? levelOfPointerSpeed(*speed) : -1; }
int doubleClickLevel(std::optional<unsigned> ms) { return ms ? levelOfDoubleClickMs(*ms) : -1; }

// --- GSettings ------------------------------------------------------------------

class GSettingsBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips rather than fails on machines without the GNOME mouse schema or the gsettings
        // tool.
        if (!gnomeMouseSchemaInstalled()) GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
        if (!onPath("gsettings")) GTEST_SKIP() << "the gsettings tool is not installed";
    }
    // A new backend reads the keyfile as it is now.
    std::unique_ptr<PointerSettings> open() {
        // Builds a new object on each call, so a read after a write comes from the file and not
        // from an object that did the writing.
        return makeGSettingsPointerSettings((m_home / "glib-2.0/settings/keyfile").string());
    }
    // The gsettings tool on the same keyfile, as GSETTINGS_BACKEND=keyfile finds it.
    Shell gsettings(const std::string& verb, const std::string& keyAndValue) {
        // XDG_CONFIG_HOME points at the temporary folder, so the tool uses the same
        // glib-2.0/settings/keyfile under m_home that open() gives the backend.
        return shell("GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME='" + m_home.path().string() + "' gsettings " + verb +
                     " org.gnome.desktop.peripherals.mouse " + keyAndValue);
    }
    test::TempDir m_home;
};

TEST_F(GSettingsBackend, EveryLevelWrittenIsWhatGsettingsReadsAndReadsBackAsTheLevel) {
    auto settings = open();
    ASSERT_TRUE(settings);
    for (int level = 1; level <= 11; ++level) {
        SCOPED_TRACE(level);
        // Each level goes out as its pointer speed and double-click time and is then checked
        // twice. First as gsettings prints it: the speed on the unit scale within 1e-12 and the
        // time as a whole number. Then as a fresh backend reads it back to the same level.
        ASSERT_EQ(settings->writeSpeed(pointerSpeedOfLevel(level)), PointerWrite::Done);
        ASSERT_EQ(settings->writeDoubleClickMs(doubleClickMsOfLevel(level)), PointerWrite::Done);
        EXPECT_NEAR(std::strtod(gsettings("get", "speed").out.c_str(), nullptr),
                    unitSpeedOfPointerSpeed(pointerSpeedOfLevel(level)), 1e-12);
        EXPECT_EQ(gsettings("get", "double-click").out, std::to_string(doubleClickMsOfLevel(level)));
        EXPECT_EQ(speedLevel(open()->readSpeed()), level);
        EXPECT_EQ(doubleClickLevel(open()->readDoubleClickMs()), level);
    }
    ASSERT_EQ(settings->writePrecision(true), PointerWrite::Done);
    // gsettings prints enum values quoted, so precision on is 'adaptive' and off is 'flat'.
    EXPECT_EQ(gsettings("get", "accel-profile").out, "'adaptive'");
    ASSERT_EQ(settings->writePrecision(false), PointerWrite::Done);
    EXPECT_EQ(gsettings("get", "accel-profile").out, "'flat'");
}

TEST_F(GSettingsBackend, ValuesSetWithGsettingsReadAsTheLevels) {
    // Nothing written yet: GNOME's defaults.
    auto fresh = open();
    EXPECT_EQ(fresh->readPrecision(), true);  // "default" is libinput's adaptive profile
    EXPECT_EQ(speedLevel(fresh->readSpeed()), 6);
    EXPECT_EQ(doubleClickLevel(fresh->readDoubleClickMs()), 8);  // 400 ms

    // Speed 0 on the unit scale is speed 10, level 6; 500 ms reads as level 6; and the flat
    // profile reads as precision off.
    ASSERT_EQ(gsettings("set", "speed 0").status, 0);
    ASSERT_EQ(gsettings("set", "double-click 500").status, 0);
    ASSERT_EQ(gsettings("set", "accel-profile flat").status, 0);
    auto settings = open();
    EXPECT_EQ(speedLevel(settings->readSpeed()), 6);
    EXPECT_EQ(doubleClickLevel(settings->readDoubleClickMs()), 6);
    EXPECT_EQ(settings->readPrecision(), false);

    // -1, the slow end of the unit scale, reads as level 1.
    ASSERT_EQ(gsettings("set", "speed -1").status, 0);
    EXPECT_EQ(speedLevel(open()->readSpeed()), 1);
    ASSERT_EQ(gsettings("set", "accel-profile adaptive").status, 0);
    EXPECT_EQ(open()->readPrecision(), true);
}

TEST_F(GSettingsBackend, WheelLinesAreNotAGnomeSettingAndStrayValuesAreHeld) {
    auto settings = open();
    EXPECT_FALSE(settings->supports(PointerSetting::WheelLines));
    EXPECT_EQ(settings->writeWheelLines(3), PointerWrite::Unsupported);
    EXPECT_EQ(settings->readWheelLines(), std::nullopt);
    // A level far off the slider neither crashes GIO (which aborts on
    // out-of-range values) nor leaves GNOME without a usable setting.
    EXPECT_EQ(settings->writeSpeed(pointerSpeedOfLevel(200)), PointerWrite::Done);
    // Level 200's speed is held to the top of the unit scale, 1.0, and its double-click time to
    // 5000 ms.
    EXPECT_EQ(gsettings("get", "speed").out, "1.0");
    EXPECT_EQ(settings->writeDoubleClickMs(doubleClickMsOfLevel(200)), PointerWrite::Done);
    EXPECT_EQ(gsettings("get", "double-click").out, "5000");
}

TEST_F(GSettingsBackend, AKeyfileThatCannotBeWrittenIsAFailure) {
    // The keyfile's folder is a file: nothing can be stored.
    test::TempDir dir;
    {
        // A plain file named blocked stands where the keyfile's folder would have to be created.
        FILE* f = std::fopen((dir / "blocked").c_str(), "w");
        std::fclose(f);
    }
    auto settings = makeGSettingsPointerSettings((dir / "blocked" / "keyfile").string());
    // The backend is still made; only the write finds that the path cannot be used.
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->writeSpeed(4), PointerWrite::Failed);
}

// --- KDE Plasma -------------------------------------------------------------------

class KdeBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // The KDE backend works through these two programs, so without them the tests skip.
        if (!onPath("kreadconfig5") || !onPath("kwriteconfig5"))
            GTEST_SKIP() << "kreadconfig5/kwriteconfig5 (libkf5config-bin) are not installed";
        // Names the tools by bare name and gives the temporary folder as the config home, so every
        // file the backend writes lands under m_home.
        KdeConfigTools tools{"kreadconfig5", "kwriteconfig5", false, false, m_home.path().string()};
        m_settings = makeKdePointerSettings(tools);
    }
    Shell kreadconfig(const std::string& fileGroupKey) {
        return shell("XDG_CONFIG_HOME='" + m_home.path().string() + "' kreadconfig5 " + fileGroupKey);
    }
    // Returns the whole file as text without its last newline, so tests can compare exact
    // contents.
    std::string config(const char* file) { return shell("cat '" + (m_home / file).string() + "'").out; }
    test::TempDir m_home;
    std::unique_ptr<PointerSettings> m_settings;
};

TEST_F(KdeBackend, EveryLevelRoundTripsThroughPlasmasFiles) {
    // Wheel lines are written as the level itself, so the loop covers 1 to 11 lines.
    for (int level = 1; level <= 11; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(m_settings->writeSpeed(pointerSpeedOfLevel(level)), PointerWrite::Done);
        ASSERT_EQ(m_settings->writeWheelLines(level), PointerWrite::Done);
        ASSERT_EQ(m_settings->writeDoubleClickMs(doubleClickMsOfLevel(level)), PointerWrite::Done);
        EXPECT_EQ(speedLevel(m_settings->readSpeed()), level);
        EXPECT_EQ(m_settings->readWheelLines(), level);
        EXPECT_EQ(doubleClickLevel(m_settings->readDoubleClickMs()), level);
    }
    ASSERT_EQ(m_settings->writeSpeed(10), PointerWrite::Done);
    ASSERT_EQ(m_settings->writePrecision(false), PointerWrite::Done);
    ASSERT_EQ(m_settings->writeDoubleClickMs(550), PointerWrite::Done);
    // Speed 10 is 0 on the unit scale, so the acceleration key is 0; WheelScrollLines=11 remains
    // from the loop's last level.
    EXPECT_EQ(config("kcminputrc"), "[Mouse]\nXLbInptAccelProfileFlat=true\nXLbInptPointerAcceleration=0");
    EXPECT_EQ(config("kdeglobals"), "[KDE]\nDoubleClickInterval=550\nWheelScrollLines=11");
    ASSERT_EQ(m_settings->writePrecision(true), PointerWrite::Done);
    EXPECT_EQ(m_settings->readPrecision(), true);
}

TEST_F(KdeBackend, PlasmasDefaultsAndHandWrittenValuesReadAsLevels) {
    // Nothing written: what Plasma takes without a config.
    EXPECT_EQ(m_settings->readPrecision(), true);
    EXPECT_EQ(speedLevel(m_settings->readSpeed()), 6);
    EXPECT_EQ(m_settings->readWheelLines(), 3);
    EXPECT_EQ(doubleClickLevel(m_settings->readDoubleClickMs()), 8);

    const std::string home = "XDG_CONFIG_HOME='" + m_home.path().string() + "' kwriteconfig5 ";
    ASSERT_EQ(shell(home + "--file kdeglobals --group KDE --key DoubleClickInterval 500").status, 0);
    // The -- ends kwriteconfig5's options, so -1 is taken as the value and not as a flag.
    ASSERT_EQ(shell(home + "--file kcminputrc --group Mouse --key XLbInptPointerAcceleration -- -1").status, 0);
    // 500 ms reads as level 6 and unit speed -1 as level 1.
    EXPECT_EQ(doubleClickLevel(m_settings->readDoubleClickMs()), 6);
    EXPECT_EQ(speedLevel(m_settings->readSpeed()), 1);

    // Values a hand-edited file may hold: no level, the page keeps its own.
    ASSERT_EQ(shell(home + "--file kdeglobals --group KDE --key WheelScrollLines lots").status, 0);
    ASSERT_EQ(shell(home + "--file kdeglobals --group KDE --key DoubleClickInterval -- -5").status, 0);
    // A non-number and a negative time both read as nothing rather than as a level.
    EXPECT_EQ(m_settings->readWheelLines(), std::nullopt);
    EXPECT_EQ(m_settings->readDoubleClickMs(), std::nullopt);
}

TEST_F(KdeBackend, PageScrollIsRefusedAndMissingToolsFail) {
    ASSERT_EQ(m_settings->writeWheelLines(5), PointerWrite::Done);
    // -1 means page scroll, which this backend refuses; the 5 lines written before stay stored.
    EXPECT_EQ(m_settings->writeWheelLines(-1), PointerWrite::Unsupported);
    EXPECT_EQ(m_settings->readWheelLines(), 5);

    // With tool paths that do not exist, the speed write reports Failed and the speed read gives
    // nothing.
    auto broken = makeKdePointerSettings(
        {"/nonexistent/kreadconfig", "/nonexistent/kwriteconfig", false, false, m_home.path().string()});
    EXPECT_EQ(broken->writeSpeed(10), PointerWrite::Failed);
    EXPECT_EQ(broken->readSpeed(), std::nullopt);
}

// --- X11 --------------------------------------------------------------------------

class X11Backend : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty display name means the private X server did not start, so the tests skip.
        if (m_server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
        m_settings = makeX11PointerSettings(m_server.display());
        ASSERT_TRUE(m_settings) << "cannot open " << m_server.display();
    }
    // "acceleration:  22/10    threshold:  4" from xset's report.
    std::string xsetPointer() {
        const Shell q = shell("DISPLAY=" + m_server.display() + " xset q | grep acceleration");
        std::string out;
        // Drops leading spaces and collapses each run of spaces to one; the loop below then trims
        // the one space a trailing run leaves, so the comparison ignores xset's column padding.
        for (std::size_t i = 0; i < q.out.size(); ++i)
            if (q.out[i] != ' ' || (!out.empty() && out.back() != ' ')) out += q.out[i];
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    test::PrivateXServer m_server;
    std::unique_ptr<PointerSettings> m_settings;
};

TEST_F(X11Backend, PrecisionAndSpeedGoToTheCorePointerAsXsetShows) {
    EXPECT_EQ(m_settings->backendName(), "X11 (core pointer)");
    // The X server's default, 2/1 past 4 pixels: precision on at speed 10.
    EXPECT_EQ(m_settings->readPrecision(), true);
    EXPECT_EQ(speedLevel(m_settings->readSpeed()), 6);

    for (int level = 1; level <= 11; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(m_settings->writeSpeed(pointerSpeedOfLevel(level)), PointerWrite::Done);
        EXPECT_EQ(speedLevel(m_settings->readSpeed()), level);
        // Writing the speed alone keeps acceleration on at every level.
        EXPECT_EQ(m_settings->readPrecision(), true);
    }
    ASSERT_EQ(m_settings->writeSpeed(pointerSpeedOfLevel(2)), PointerWrite::Done);
    if (onPath("xset")) {
        // Level 2 is speed 2, so the factor is 10 + 2 over 10 and the threshold stays at the
        // default 4.
        EXPECT_EQ(xsetPointer(), "acceleration: 12/10 threshold: 4");
    }
    ASSERT_EQ(m_settings->writePrecision(false), PointerWrite::Done);
    EXPECT_EQ(m_settings->readPrecision(), false);
    EXPECT_EQ(speedLevel(m_settings->readSpeed()), 2);
    if (onPath("xset")) {
        // Precision off keeps the factor and raises the threshold to 10000, and the speed still
        // reads as level 2.
        EXPECT_EQ(xsetPointer(), "acceleration: 12/10 threshold: 10000");
    }

    // The core pointer has no double-click or wheel setting, so those writes answer Unsupported.
    EXPECT_FALSE(m_settings->supports(PointerSetting::DoubleClick));
    EXPECT_EQ(m_settings->writeDoubleClickMs(500), PointerWrite::Unsupported);
    EXPECT_EQ(m_settings->writeWheelLines(3), PointerWrite::Unsupported);
}

TEST_F(X11Backend, SettingsMadeWithXsetReadAsLevels) {
    if (!onPath("xset")) GTEST_SKIP() << "xset (x11-xserver-utils) is not installed";
    // xset m 3/1 2 is a factor of 30/10, which reads as speed 20, the top of the scale.
    ASSERT_EQ(shell("DISPLAY=" + m_server.display() + " xset m 3/1 2").status, 0);
    EXPECT_EQ(m_settings->readPrecision(), true);
    EXPECT_EQ(m_settings->readSpeed(), 20);
    // A factor of 1 means no acceleration: precision off and the default speed 10.
    ASSERT_EQ(shell("DISPLAY=" + m_server.display() + " xset m 1 1").status, 0);
    EXPECT_EQ(m_settings->readPrecision(), false);
    EXPECT_EQ(m_settings->readSpeed(), 10);
}

// Display 4095 has no server here, so the factory gives nullptr instead of a backend.
TEST(X11BackendDisplay, NoDisplayGivesNoBackend) { EXPECT_EQ(makeX11PointerSettings(":4095"), nullptr); }

}  // namespace
}  // namespace qx17
