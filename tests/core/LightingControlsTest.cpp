/*
 * Exercises LightingControls, which drives the mode, parameter and effect lists over a
 * SettingsRecord. The fixture's record is passed in as m_record, and tests edit it directly to see
 * the controls follow. A list must be opened with clickHeader before choose takes an item, and a
 * successful choice closes it. display() turns the current mode's stored bytes into texts.
 */
#include "ui/LightingControls.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

using Entries = std::vector<std::string_view>;

class LightingControlsTest : public ::testing::Test {
protected:
    // Mode 3 with a different byte stored for each mode, so a test can tell whose byte is shown or
    // written.
    LightingControlsTest() {
        m_record.ledMode = 3;
        m_record.ledParam = {4, 2, 9};
        m_record.ledEffect = {1, 2, 3};
    }
    // Open, choose, closed: the three steps a successful choice needs.
    void choose(LightingList list, int item) {
        m_controls.clickHeader(list);
        ASSERT_TRUE(m_controls.isOpen(list));
        EXPECT_TRUE(m_controls.choose(list, item));
        EXPECT_FALSE(m_controls.isOpen(list));
    }
    // Declared before m_controls so it is initialised first, before the controls are given it.
    SettingsRecord m_record = zeroRecord();
    LightingControls m_controls{m_record, uiTexts(Language::English)};
};

TEST_F(LightingControlsTest, AHeaderTogglesItsList) {
    m_controls.clickHeader(LightingList::Mode);
    EXPECT_TRUE(m_controls.isOpen(LightingList::Mode));
    EXPECT_EQ(m_controls.entries(LightingList::Mode), (Entries{"Standard", "Respiration", "Neon"}));
    m_controls.clickHeader(LightingList::Mode);
    EXPECT_FALSE(m_controls.isOpen(LightingList::Mode));
}

TEST_F(LightingControlsTest, EachModeShowsTheValuesStoredForIt) {
    // Under mode 3, parameter byte 9 is Neon index 9, i.e. (9+1)/2 = 5 s, and effect byte 3 is
    // "RGB Fixed On".
    EXPECT_EQ(m_controls.display().parameter, "5S");
    EXPECT_EQ(m_controls.display().effect, "RGB Fixed On");
    // The stored mode is the list index plus one. Respiration's byte 2 is the third entry of
    // 8S..4S, which gives "6S".
    choose(LightingList::Mode, 1);
    EXPECT_EQ(m_record.ledMode, 2);
    EXPECT_EQ(m_controls.display().mode, "Respiration");
    EXPECT_EQ(m_controls.display().parameter, "6S") << "Respiration's own period, not Neon's";
    EXPECT_EQ(m_controls.display().effect, "RGB Flash");
    EXPECT_EQ(m_record.ledParam, (std::array<std::uint8_t, 3>{4, 2, 9}));
}

TEST_F(LightingControlsTest, ParameterAndEffectChoicesWriteTheByteOfTheMode) {
    struct Case {
        int mode;
        LightingList list;
        int item;
        std::size_t field;  // 0..2 of ledParam, 3..5 of ledEffect
        std::uint8_t value;
        std::string_view shown;
    };
    // Parameter items are stored as the index itself. Effect items are stored as index plus the
    // mode's first value: index 1 under Respiration stores 2, and index 0 under Neon stores 2.
    const Case cases[] = {
        {1, LightingList::Parameter, 9, 0, 9, "100%"},      {2, LightingList::Parameter, 4, 1, 4, "4S"},
        {3, LightingList::Parameter, 29, 2, 29, "15S"},     {2, LightingList::Effect, 1, 4, 2, "RGB Flash"},
        {2, LightingList::Effect, 0, 4, 1, "RGB Effect"},   {3, LightingList::Effect, 0, 5, 2, "RGB Flash"},
        {3, LightingList::Effect, 1, 5, 3, "RGB Fixed On"},
    };
    for (const Case& c : cases) {
        m_record.ledMode = static_cast<std::uint8_t>(c.mode);
        choose(c.list, c.item);
        const std::uint8_t stored = c.field < 3 ? m_record.ledParam[c.field] : m_record.ledEffect[c.field - 3];
        EXPECT_EQ(stored, c.value) << c.mode << " " << c.item;
        const LightingDisplay shown = m_controls.display();
        EXPECT_EQ(c.list == LightingList::Parameter ? shown.parameter : shown.effect, c.shown);
    }
    // The mode is still 3 after the loop, so this is Neon's list of 30 entries.
    EXPECT_EQ(m_controls.entries(LightingList::Parameter).size(), 30u);
    m_record.ledMode = 2;
    EXPECT_EQ(m_controls.entries(LightingList::Parameter), (Entries{"8S", "7S", "6S", "5S", "4S"}));
}

TEST_F(LightingControlsTest, StandardHasNoEffectListAndAlwaysShowsRgbEffect) {
    m_record.ledEffect[0] = 0;  // as a fresh record holds it
    // Choosing Standard writes 1 to its zero effect byte.
    choose(LightingList::Mode, 0);
    EXPECT_EQ(m_record.ledEffect[0], 1);
    EXPECT_EQ(m_controls.display().effect, "RGB Effect");
    m_record.ledEffect[0] = 3;
    // Under Standard the effect header reports a redraw but opens no list, and the text stays "RGB
    // Effect" whatever the byte holds.
    EXPECT_TRUE(m_controls.clickHeader(LightingList::Effect)) << "the text is redrawn";
    EXPECT_FALSE(m_controls.isOpen(LightingList::Effect));
    EXPECT_EQ(m_controls.display().effect, "RGB Effect");
}

TEST_F(LightingControlsTest, WithoutAModeNoParameterOrEffectListOpens) {
    // Neither list opens for mode 0 or for values past the last mode, and the record stays as it
    // was.
    for (std::uint8_t mode : {0, 4, 255}) {
        m_record.ledMode = mode;
        const SettingsRecord before = m_record;
        EXPECT_FALSE(m_controls.clickHeader(LightingList::Parameter));
        EXPECT_FALSE(m_controls.clickHeader(LightingList::Effect));
        EXPECT_FALSE(m_controls.isOpen(LightingList::Parameter));
        EXPECT_FALSE(m_controls.isOpen(LightingList::Effect));
        EXPECT_EQ(m_record, before);
        EXPECT_EQ(m_controls.display().parameter, "");
    }
    m_record.ledMode = 0;
    EXPECT_EQ(m_controls.display().mode, "Off");
}

TEST_F(LightingControlsTest, ChoicesOutsideTheListOrOnAClosedListAreIgnored) {
    const SettingsRecord before = m_record;
    EXPECT_FALSE(m_controls.choose(LightingList::Mode, 0)) << "closed";
    m_controls.clickHeader(LightingList::Effect);
    // Effect under Neon has entries 0 and 1, so 2 and -1 are both outside the list.
    EXPECT_FALSE(m_controls.choose(LightingList::Effect, 2));
    EXPECT_FALSE(m_controls.choose(LightingList::Effect, -1));
    EXPECT_EQ(m_record, before);
}

TEST_F(LightingControlsTest, StoredValuesOutsideTheListsShowEmpty) {
    // 30 is one past Neon's last index and 7 is past every effect. Both show empty, and the stored
    // bytes are left as they are.
    m_record.ledParam[2] = 30;
    m_record.ledEffect[2] = 7;
    EXPECT_EQ(m_controls.display().parameter, "");
    EXPECT_EQ(m_controls.display().effect, "");
    EXPECT_EQ(m_record.ledParam[2], 30);
}

}  // namespace
}  // namespace qx17
