/*
 * Checks the pure mappings between the program's pointer levels and each desktop's scale. It also
 * checks how a backend is chosen from facts about the session, and the sentence that names the
 * settings a desktop lacks. kSpeedTable is the reference that each speed mapping is checked
 * against in both directions.
 */
#include "desktop/pointer/PointerDesktop.h"
#include "desktop/pointer/PointerLevels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace qx17 {
namespace {

// Every slider level, the speed it applies and what the desktops get for it.
struct SpeedRow {
    int level;
    int speed;
    double unit;        // GNOME, KDE and libinput
    int coreNumerator;  // X core pointer factor, over 10
};
// Speed is 1 at level 1 and twice the level less one above it. Unit speed is (speed - 10) / 9 up
// to 10 and (speed - 10) / 10 above, and the core numerator is 10 plus the speed. So level 3 is
// speed 4, unit -6/9 and 14/10.
constexpr std::array<SpeedRow, 11> kSpeedTable{{
    {1, 1, -1.0, 11},
    {2, 2, -8.0 / 9, 12},
    {3, 4, -6.0 / 9, 14},
    {4, 6, -4.0 / 9, 16},
    {5, 8, -2.0 / 9, 18},
    {6, 10, 0.0, 20},
    {7, 12, 0.2, 22},
    {8, 14, 0.4, 24},
    {9, 16, 0.6, 26},
    {10, 18, 0.8, 28},
    {11, 20, 1.0, 30},
}};

TEST(PointerDesktopMapping, EverySpeedLevelMapsToTheDesktopScalesAndBackExactly) {
    for (const SpeedRow& row : kSpeedTable) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(pointerSpeedOfLevel(row.level), row.speed);
        EXPECT_DOUBLE_EQ(unitSpeedOfPointerSpeed(row.speed), row.unit);
        // libinput keeps the speed as a 32-bit float.
        const float stored = static_cast<float>(unitSpeedOfPointerSpeed(row.speed));
        EXPECT_EQ(levelOfPointerSpeed(pointerSpeedOfUnitSpeed(stored)), row.level);

        for (bool precision : {false, true}) {
            // Precision does not change the factor, so both settings must give the same numerator
            // and still read back as themselves.
            const CorePointerControl control = corePointerControlOf(precision, row.speed);
            EXPECT_EQ(control.numerator, row.coreNumerator);
            EXPECT_EQ(control.denominator, 10);
            EXPECT_EQ(precisionOfCorePointer(control), precision);
            EXPECT_EQ(levelOfPointerSpeed(speedOfCorePointer(control)), row.level);
        }
    }
}

TEST(PointerDesktopMapping, ForeignDesktopValuesReadAsTheNearestSpeed) {
    // Above zero the unit scale spans 10 speeds, so 0.5 is 10 + 5 = 15. Out-of-range values are
    // held to 1 and 20, and NaN reads as the default 10.
    EXPECT_EQ(pointerSpeedOfUnitSpeed(0.5), 15);
    EXPECT_EQ(pointerSpeedOfUnitSpeed(-0.5), 6);  // 5.5 rounds away from zero
    EXPECT_EQ(pointerSpeedOfUnitSpeed(7.0), 20);
    EXPECT_EQ(pointerSpeedOfUnitSpeed(-3.0), 1);
    EXPECT_EQ(pointerSpeedOfUnitSpeed(std::nan("")), 10);
    // Speeds from levels outside the slider are held to the scale.
    EXPECT_DOUBLE_EQ(unitSpeedOfPointerSpeed(pointerSpeedOfLevel(40)), 1.0);
    EXPECT_DOUBLE_EQ(unitSpeedOfPointerSpeed(-5), -1.0);

    // The X server's own default (2/1 past 4 pixels) is precision on at speed 10.
    EXPECT_TRUE(precisionOfCorePointer({2, 1, 4}));
    EXPECT_EQ(speedOfCorePointer({2, 1, 4}), 10);
    // "xset m 2 0": accelerated everywhere.
    EXPECT_TRUE(precisionOfCorePointer({2, 1, 0}));
    // No acceleration, or a broken reply: off, default speed.
    for (CorePointerControl flat : {CorePointerControl{1, 1, 4}, CorePointerControl{3, 0, 4}}) {
        // A ratio of 1 is no acceleration, and a zero denominator is no ratio at all; both read as
        // precision off at speed 10.
        EXPECT_FALSE(precisionOfCorePointer(flat));
        EXPECT_EQ(speedOfCorePointer(flat), 10);
    }
}

TEST(PointerDesktopMapping, DoubleClickTimesAreHeldToWhatADesktopCanUse) {
    // Times are held to at most 5000 ms, and 0 becomes 500.
    EXPECT_EQ(heldDoubleClickMs(550), 550u);
    EXPECT_EQ(heldDoubleClickMs(0), 500u);
    EXPECT_EQ(heldDoubleClickMs(doubleClickMsOfLevel(20)), 5000u);  // 900 - 70 * 19 wraps below zero
    EXPECT_EQ(heldDoubleClickMs(9000), 5000u);
}

TEST(PointerBackendChoice, DesktopFirstThenWhatIsThere) {
    struct Case {
        const char* desktop;
        const char* session;
        bool wayland, x11, schema, kdeTools;
        PointerBackendKind expected;
    };
    using K = PointerBackendKind;
    const Case cases[] = {
        {"GNOME", "wayland", true, true, true, false, K::GSettings},
        {"ubuntu:GNOME", "x11", false, true, true, false, K::GSettings},
        {"Budgie:GNOME", "x11", false, true, true, true, K::GSettings},
        {"GNOME", "x11", false, true, false, false, K::X11},  // schema missing
        {"GNOME", "wayland", true, true, false, false, K::Nothing},
        {"KDE", "wayland", true, true, true, true, K::Kde},
        {"kde", "x11", false, true, false, false, K::X11},  // no kreadconfig/kwriteconfig
        {"XFCE", "x11", false, true, true, true, K::X11},
        {"MATE", "", false, true, true, false, K::X11},
        {"", "", false, true, false, false, K::X11},              // a bare window manager
        {"sway", "wayland", true, true, true, true, K::Nothing},  // Xwayland does not reach sway
        {"Hyprland", "", true, false, false, false, K::Nothing},
        {"", "tty", false, false, true, true, K::Nothing},
        {"GNOMEISH", "x11", false, false, true, false, K::Nothing},  // names match whole
    };
    // Desktop names are a colon-separated list matched whole and without regard to case. GNOME
    // with its schema wins even under Wayland, and KDE needs its tools. X11 is the fallback only
    // where it is present and the session is not Wayland.
    for (const Case& c : cases) {
        PointerDesktopFacts facts{c.desktop, c.session, c.wayland, c.x11, c.schema, c.kdeTools};
        EXPECT_EQ(choosePointerBackend(facts), c.expected) << c.desktop << " / " << c.session;
    }
}

TEST(PointerUnsupportedMessage, NamesTheSettingsInOneSentence) {
    using S = PointerSetting;
    // No missing settings gives an empty message.
    EXPECT_EQ(unsupportedPointerSettingsMessage({}), "");
    const std::array one{S::WheelLines};
    // Names are joined with commas and a final or; with all four missing the sentence changes to
    // say none were applied.
    EXPECT_EQ(unsupportedPointerSettingsMessage(one),
              "This desktop has no setting for wheel scroll lines; the other pointer settings were applied.");
    const std::array two{S::WheelLines, S::DoubleClick};
    EXPECT_EQ(unsupportedPointerSettingsMessage(two),
              "This desktop has no setting for wheel scroll lines or double-click time; the other pointer "
              "settings were applied.");
    const std::array three{S::Precision, S::Speed, S::DoubleClick};
    EXPECT_EQ(unsupportedPointerSettingsMessage(three),
              "This desktop has no setting for pointer precision, pointer speed or double-click time; the other "
              "pointer settings were applied.");
    const std::array all{S::Precision, S::Speed, S::WheelLines, S::DoubleClick};
    EXPECT_EQ(unsupportedPointerSettingsMessage(all),
              "This desktop has no pointer settings that this program can change; none were applied.");
}

}  // namespace
}  // namespace qx17
