/*
 * Tests the key lookup tables: key names to usages and back, modifier names to bits, and fire-key
 * positions to codes. Every lookup is an exact match and gives 0, or an empty name, for anything
 * outside its table. The key table must map names and usages one to one over three gap-free usage
 * runs. The tests share no state and call the free lookup functions directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "buttons/KeyTables.h"

namespace qx17 {
namespace {

TEST(KeyTables, KeyNameLookups) {
    struct Case {
        std::string_view name;
        std::uint8_t usage;
    };
    // Cases with usage 0 must be rejected, so the later entries show that a near miss, a trailing
    // space or an embedded NUL never matches.
    const Case cases[] = {
        {"A", 0x04},
        {"Z", 0x1D},
        {"1", 0x1E},
        {"0", 0x27},
        {"Enter", 0x28},
        {"\\", 0x31},
        {"Eurpo(Note 2)", 0x32},
        {"Caps Lock", 0x39},
        {"F1", 0x3A},
        {"F12", 0x45},
        {"Prnt Scrn", 0x46},
        {"Up", 0x52},
        {"Num Lock", 0x53},
        {"Num 0", 0x62},
        {"Num Del", 0x63},
        {"Ctrl", 0xE0},
        {"Left Windows", 0xE3},
        {"Right Windows", 0xE7},
        {"L-Button", 0xF0},
        {"M-Button", 0xF2},
        // No case folding, trimming, partial match or modifier-table names.
        {"a", 0},
        {"enter", 0},
        {"Enter ", 0},
        {"Num", 0},
        {"", 0},
        {"Left Ctrl", 0},
        {"Left Win", 0},
        {"B4-Button", 0},
        {std::string_view("A\0", 2), 0},
    };
    for (const Case& c : cases) {
        // The name is printed in quotes so that a trailing space or an empty name is visible in
        // the failure output.
        EXPECT_EQ(keyUsageOfName(c.name), c.usage) << '"' << c.name << '"';
    }
}

TEST(KeyTables, KeyNameTableIsDistinctAndFollowsUsageRuns) {
    const auto table = keyNameTable();
    // 107 is the sum of the runs checked below: 0x04..0x63 gives 96, 0xE0..0xE7 gives 8 and
    // 0xF0..0xF2 gives 3.
    ASSERT_EQ(table.size(), 107u);
    std::set<std::string_view> names;
    std::set<int> usages;
    for (const KeyNameEntry& entry : table) {
        EXPECT_TRUE(names.insert(entry.name).second) << "duplicate name " << entry.name;
        EXPECT_TRUE(usages.insert(entry.usage).second) << "duplicate usage " << int(entry.usage);
        // Both lookups must round-trip every entry, so a renamed or moved entry breaks one
        // direction here.
        EXPECT_EQ(keyUsageOfName(entry.name), entry.usage) << entry.name;
        EXPECT_EQ(keyNameOfUsage(entry.usage), entry.name) << entry.name;
    }
    // The runs are 0x04..0x63, 0xE0..0xE7 and 0xF0..0xF2 without gaps.
    std::set<int> expected;
    for (int u = 0x04; u <= 0x63; ++u) expected.insert(u);
    for (int u = 0xE0; u <= 0xE7; ++u) expected.insert(u);
    for (int u = 0xF0; u <= 0xF2; ++u) expected.insert(u);
    EXPECT_EQ(usages, expected);
}

TEST(KeyTables, KeyNameOfUnknownUsageIsEmpty) {
    // These usages sit just outside each run, for example 0x03 below 0x04 and 0xE8 past 0xE7.
    for (const int usage : {0x00, 0x03, 0x64, 0xDF, 0xE8, 0xF3, 0xFF}) {
        EXPECT_TRUE(keyNameOfUsage(static_cast<std::uint8_t>(usage)).empty()) << usage;
    }
}

TEST(KeyTables, ModifierLookups) {
    const auto names = modifierNames();
    ASSERT_EQ(names.size(), 8u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name's bit is set by its list position, for example names[3] "Left Win" gives 1u << 3
        // = 0x08.
        EXPECT_EQ(modifierBitOfName(names[i]), 1u << i) << names[i];
    }
    EXPECT_EQ(names[0], "Left Ctrl");
    EXPECT_EQ(names[3], "Left Win");
    EXPECT_EQ(names[7], "Right Win");
    // Names from the key table, such as "Ctrl" and "Left Windows", are not modifier names and give
    // 0.
    for (const std::string_view other : {"", "Ctrl", "Left Windows", "left ctrl", "Right Windows"}) {
        EXPECT_EQ(modifierBitOfName(other), 0) << '"' << other << '"';
    }
}

TEST(KeyTables, FireKeyPositions) {
    ASSERT_EQ(fireKeyList().size(), 61u);
    struct Case {
        int position;
        std::uint8_t code;
        std::string_view name;
    };
    // Positions 54..60 give codes 0xF0..0xF6, past the key table's last usage 0xF2. Positions 38
    // and 39 jump from 0xE2 to 0xE4.
    const Case cases[] = {
        {0, 0x04, "A"},          {25, 0x1D, "Z"},
        {26, 0x1E, "1"},         {35, 0x27, "0"},
        {36, 0xE0, "L-CTRL"},    {38, 0xE2, "L-ALT"},
        {39, 0xE4, "R-CTRL"},    {40, 0xE5, "R-SHIFT"},
        {41, 0xE6, "R-ALT"},     {42, 0x3A, "F1"},
        {53, 0x45, "F12"},       {54, 0xF0, "L-Button"},
        {57, 0xF3, "B4-Button"}, {60, 0xF6, "R-Tilt Wheel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fireKeyCodeAt(c.position), c.code) << c.position;
        EXPECT_EQ(fireKeyList()[static_cast<std::size_t>(c.position)].name, c.name) << c.position;
    }
    // Positions from 61, the list size, upward, and negative positions, all give 0.
    for (const int outside : {61, 62, 255, 1000, -1}) {
        EXPECT_EQ(fireKeyCodeAt(outside), 0) << outside;
    }
}

}  // namespace
}  // namespace qx17
