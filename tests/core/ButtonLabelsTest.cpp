/*
 * Checks the display texts of the button functions. It covers the function list in FunctionKind
 * order, the factory label of each of the twelve slots, and labels composed from a kind and a
 * detail. English texts serve as literal expectations, and the Russian table checks which texts
 * follow the language.
 */
#include <gtest/gtest.h>

#include "buttons/ButtonLabels.h"
#include "ui/UiTexts.h"

namespace qx17 {
namespace {

const UiTexts& english() { return uiTexts(Language::English); }

TEST(ButtonLabels, FunctionListFollowsTheKinds) {
    const UiTexts& texts = english();
    const std::array<std::string_view, kFunctionKindCount> expected{
        "Left Click", "Right Click", "Mid Click", "Forward",    "Backward",  "Triple-click", "DPI Switch", "RGB On/Off",
        "Windows",    "Multimedia",  "Fire Key",  "Single Key", "Combo Key", "Macro Key",    "Shift",      "Key Off"};
    // Position k of the list is the text of FunctionKind k, so Shift is entry 14 and Key Off is
    // entry 15. Kind 16, past the list, gives an empty text.
    EXPECT_EQ(functionListTexts(texts), expected);
    EXPECT_EQ(functionListText(texts, FunctionKind::Shift), "Shift");
    EXPECT_EQ(functionListText(texts, static_cast<FunctionKind>(16)), "");
}

TEST(ButtonLabels, DefaultLabels) {
    const auto labels = defaultButtonLabels(english());
    const std::array<std::string_view, kButtonSlots> expected{"Left Click", "Right Click", "Mid Click", "Forward",
                                                              "Backward",   "DPI +",       "DPI -",     "Key Off",
                                                              "Key Off",    "Key Off",     "Key Off",   "Key Off"};
    // Slots 5 and 6 carry DPI sub-list texts instead of a function-list text, and slots 7 to 11
    // are Key Off.
    EXPECT_EQ(labels, expected);

    // Other languages translate the list texts; the DPI sub-list texts stay.
    const UiTexts& russian = uiTexts(Language::Russian);
    const auto translated = defaultButtonLabels(russian);
    EXPECT_EQ(translated[0], russian.leftClick);
    EXPECT_EQ(translated[4], russian.backward);
    EXPECT_EQ(translated[5], "DPI +");
    EXPECT_EQ(translated[11], russian.keyOff);
    EXPECT_NE(translated[11], "Key Off");
}

TEST(ButtonLabels, ComposedLabels) {
    const UiTexts& texts = english();
    struct Case {
        std::string_view modifier, first, second, label;
    };
    const Case combos[] = {
        {"Left Ctrl", "A", "B", "Combo Key-Left Ctrl+A+B"},
        {"", "A", "", "Combo Key-A"},
        {"Right Win", "", "F12", "Combo Key-Right Win+F12"},
        {"", "", "Num 0", "Combo Key-Num 0"},
        // Parts whose code is 0 drop out with their "+": unknown names included.
        {"Ctrl", "Application", "C", "Combo Key-C"},
        {"", "", "", "Combo Key-"},
    };
    for (const Case& c : combos) {
        // comboKeyText builds the detail and drops the parts whose code is 0. labelWithDetail then
        // joins the kind's list text and the detail with a hyphen.
        EXPECT_EQ(labelWithDetail(texts, FunctionKind::ComboKey, comboKeyText(c.modifier, c.first, c.second)), c.label)
            << c.modifier << '|' << c.first << '|' << c.second;
    }
    // labelWithDetail keeps an empty or unknown detail as given, so the hyphen stays. Unknown
    // names are dropped only inside comboKeyText.
    EXPECT_EQ(labelWithDetail(texts, FunctionKind::SingleKey, ""), "Single Key-");
    EXPECT_EQ(labelWithDetail(texts, FunctionKind::SingleKey, "Application"), "Single Key-Application");
    EXPECT_EQ(labelWithDetail(texts, FunctionKind::Multimedia, "Vol+"), "Multimedia-Vol+");
}

}  // namespace
}  // namespace qx17
