/*
 * Covers the free functions behind the lighting display. ledParamText and ledParamList give
 * per-mode parameter texts with bounds checks, ledModeText and ledEffectText give names in the
 * chosen language, ledEffectChoices gives each mode's effect list with its first stored value, and
 * lightingDisplay combines them for one SettingsRecord.
 */
#include "ui/LightingTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace qx17 {
namespace {

TEST(LightingTexts, ParameterTextsPerModeWithBounds) {
    const struct {
        int mode, index;
        std::string_view text;
    } cases[] = {
        {1, 0, "5%"}, {1, 9, "100%"},   {1, 10, ""},    {2, 0, "8S"}, {2, 4, "4S"}, {2, 5, ""}, {3, 0, "0.5S"},
        {3, 1, "1S"}, {3, 28, "14.5S"}, {3, 29, "15S"}, {3, 30, ""},  {3, -1, ""},  {0, 0, ""}, {4, 0, ""},
    };
    // Indexes past a list, negative indexes and modes without a list all give an empty text
    // instead of failing.
    for (const auto& c : cases) EXPECT_EQ(ledParamText(c.mode, c.index), c.text) << c.mode << "/" << c.index;
    // Neon periods go up in half seconds.
    for (std::size_t i = 0; i < kNeonPeriodTexts.size(); ++i) {
        // Index i is (i+1)/2 seconds: 0 gives 0.5 and 29 gives 15.
        const double seconds = (static_cast<double>(i) + 1) / 2;
        EXPECT_EQ(std::stod(std::string(kNeonPeriodTexts[i])), seconds) << i;
    }
    EXPECT_EQ(ledParamList(0).size(), kNeonPeriodTexts.size());  // other modes open the Neon list
}

TEST(LightingTexts, ModeAndEffectNamesFollowTheLanguage) {
    const UiTexts& english = uiTexts(Language::English);
    const UiTexts& russian = uiTexts(Language::Russian);
    EXPECT_EQ(ledModeText(english, 0), "Off");
    EXPECT_EQ(ledModeText(russian, 3), "Неон");
    EXPECT_EQ(ledModeText(english, 4), "");
    EXPECT_EQ(ledEffectText(english, 0), "Non-Disolay");
    EXPECT_EQ(ledEffectText(russian, 3), "RGB постоянно");
    EXPECT_EQ(ledEffectText(english, 4), "");

    // Respiration offers two effects stored from 1, Neon's list starts at 2, and Standard and Off
    // offer none.
    const LedEffectChoices respiration = ledEffectChoices(english, 2);
    EXPECT_EQ(respiration.count, 2);
    EXPECT_EQ(respiration.texts[1], "RGB Flash");
    EXPECT_EQ(respiration.firstValue, 1);
    const LedEffectChoices neon = ledEffectChoices(english, 3);
    EXPECT_EQ(neon.texts[0], "RGB Flash");
    EXPECT_EQ(neon.firstValue, 2);
    EXPECT_EQ(ledEffectChoices(english, 1).count, 0);
    EXPECT_EQ(ledEffectChoices(english, 0).count, 0);
}

TEST(LightingTexts, DisplayShowsTheStoredValuesOfTheCurrentMode) {
    const UiTexts& english = uiTexts(Language::English);
    SettingsRecord record{};
    // Each mode reads its own byte: Standard index 9 gives "100%", Respiration index 2 gives "6S",
    // Neon index 29 gives "15S".
    record.ledParam = {9, 2, 29};
    record.ledEffect = {1, 2, 3};

    const struct {
        std::uint8_t mode;
        std::string_view text, parameter, effect;
    } cases[] = {
        {1, "Standard", "100%", "RGB Effect"},
        {2, "Respiration", "6S", "RGB Flash"},
        {3, "Neon", "15S", "RGB Fixed On"},
        {0, "Off", "", ""},
        {7, "", "", ""},
    };
    for (const auto& c : cases) {
        record.ledMode = c.mode;
        const LightingDisplay shown = lightingDisplay(english, record);
        EXPECT_EQ(shown.mode, c.text) << int(c.mode);
        EXPECT_EQ(shown.parameter, c.parameter) << int(c.mode);
        EXPECT_EQ(shown.effect, c.effect) << int(c.mode);
    }

    record.ledMode = 2;
    record.ledParam[1] = 200;  // damaged byte: shown empty, never read past the list
    EXPECT_EQ(lightingDisplay(english, record).parameter, "");
}

}  // namespace
}  // namespace qx17
