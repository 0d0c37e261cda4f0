#pragma once
// The value texts of the lighting controls: mode names, the parameter lists of
// each mode and the effect names. Mode and effect names are language texts;
// percentages and periods read the same in every language. An index outside a
// list gives an empty text.

#include "settings/SettingsRecord.h"
#include "ui/UiTexts.h"

#include <array>
#include <span>
#include <string_view>

namespace qx17 {

// `ledMode` values; 0 (and any value the lists do not know) leaves the lighting as it is.
enum class LedMode : std::uint8_t { Off = 0, Standard = 1, Respiration = 2, Neon = 3 };

constexpr std::array<std::string_view, 10> kBrightnessTexts = {"5%",  "15%", "25%", "35%", "45%",
                                                               "55%", "65%", "75%", "85%", "100%"};
constexpr std::array<std::string_view, 5> kRespirationPeriodTexts = {"8S", "7S", "6S", "5S", "4S"};
// Index i stands for (i + 1) / 2 seconds.
constexpr std::array<std::string_view, 30> kNeonPeriodTexts = {
    "0.5S",  "1S",  "1.5S",  "2S",  "2.5S",  "3S",  "3.5S",  "4S",  "4.5S",  "5S",
    "5.5S",  "6S",  "6.5S",  "7S",  "7.5S",  "8S",  "8.5S",  "9S",  "9.5S",  "10S",
    "10.5S", "11S", "11.5S", "12S", "12.5S", "13S", "13.5S", "14S", "14.5S", "15S"};

// Name of a `ledMode` value: 0 "Off", 1 "Standard", 2 "Respiration", 3 "Neon".
std::string_view ledModeText(const UiTexts& texts, int ledMode);

// The mode list: "Standard", "Respiration", "Neon"; item i sets `ledMode` i + 1.
std::array<std::string_view, 3> ledModeListTexts(const UiTexts& texts);

// The parameter list of a mode: brightness for Standard, periods for
// Respiration, Neon periods for any other mode (the list the page opens).
std::span<const std::string_view> ledParamList(int ledMode);

// The parameter text of a mode's stored index; empty for modes other than 1..3.
std::string_view ledParamText(int ledMode, int index);

// Name of a `ledEffect` value: 0 "Non-Disolay", 1 "RGB Effect", 2 "RGB Flash", 3 "RGB Fixed On".
std::string_view ledEffectText(const UiTexts& texts, int ledEffect);

// The effect list of a mode: Respiration offers "RGB Effect", "RGB Flash"
// (values 1, 2), Neon "RGB Flash", "RGB Fixed On" (values 2, 3). Standard has
// only "RGB Effect" and opens no list; other modes have none (`count` 0).
struct LedEffectChoices {
    std::array<std::string_view, 2> texts;
    int count;
    int firstValue;  // item i stores firstValue + i
};
LedEffectChoices ledEffectChoices(const UiTexts& texts, int ledMode);

// The three texts beside the lighting lists for the stored record: the mode
// name and that mode's stored parameter and effect.
struct LightingDisplay {
    std::string_view mode, parameter, effect;
};
LightingDisplay lightingDisplay(const UiTexts& texts, const SettingsRecord& record);

}  // namespace qx17
