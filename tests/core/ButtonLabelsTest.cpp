#include "buttons/ButtonLabels.h"

#include "ui/UiTexts.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

// English function list texts, set member by member so that a member taken
// for the wrong kind shows.
UiTexts englishFunctionTexts() {
    UiTexts t{};
    t.leftClick = "Left Click";
    t.rightClick = "Right Click";
    t.midClick = "Mid Click";
    t.forward = "Forward";
    t.backward = "Backward";
    t.tripleClick = "Triple-click";
    t.dpiSwitch = "DPI Switch";
    t.rgbOnOff = "RGB On/Off";
    t.windows = "Windows";
    t.multimedia = "Multimedia";
    t.fireKey = "Fire Key";
    t.singleKey = "Single Key";
    t.comboKey = "Combo Key";
    t.macroKey = "Macro Key";
    t.shift = "Shift";
    t.keyOff = "Key Off";
    t.reportRateSwitch = "Report Rate Switch";  // in the tables, but no function kind
    return t;
}

TEST(ButtonLabels, FunctionListFollowsTheKinds) {
    const UiTexts texts = englishFunctionTexts();
    const std::array<std::string_view, kFunctionKindCount> expected{
        "Left Click", "Right Click", "Mid Click",  "Forward",    "Backward",  "Triple-click",
        "DPI Switch", "RGB On/Off",  "Windows",    "Multimedia", "Fire Key",  "Single Key",
        "Combo Key",  "Macro Key",   "Shift",      "Key Off"};
    EXPECT_EQ(functionListTexts(texts), expected);
    EXPECT_EQ(functionListText(texts, FunctionKind::Shift), "Shift");
    EXPECT_EQ(functionListText(texts, static_cast<FunctionKind>(16)), "");
}

TEST(ButtonLabels, DefaultLabels) {
    const auto labels = defaultButtonLabels(englishFunctionTexts());
    const std::array<std::string_view, kButtonSlots> expected{
        "Left Click", "Right Click", "Mid Click", "Forward", "Backward", "DPI +",
        "DPI -",      "Key Off",     "Key Off",   "Key Off", "Key Off",  "Key Off"};
    EXPECT_EQ(labels, expected);
}

TEST(ButtonLabels, ComposedLabels) {
    const UiTexts texts = englishFunctionTexts();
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
        EXPECT_EQ(labelWithDetail(texts, FunctionKind::ComboKey, comboKeyText(c.modifier, c.first, c.second)),
                  c.label)
            << c.modifier << '|' << c.first << '|' << c.second;
    }
    EXPECT_EQ(labelWithDetail(texts, FunctionKind::SingleKey, ""), "Single Key-");
    EXPECT_EQ(labelWithDetail(texts, FunctionKind::SingleKey, "Application"), "Single Key-Application");
    EXPECT_EQ(labelWithDetail(texts, FunctionKind::Multimedia, "Vol+"), "Multimedia-Vol+");
}

} // namespace
} // namespace qx17
