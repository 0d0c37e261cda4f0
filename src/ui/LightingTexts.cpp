/*
 * Turns stored lighting bytes into display texts. Every lookup goes through at, which returns an
 * empty view for any index outside its list, so an unexpected byte shows as blank instead of
 * reading out of range. Mode and effect names come from the UiTexts passed in, and parameters come
 * from the fixed tables.
 */
#include "ui/LightingTexts.h"

namespace qx17 {
namespace {

template <std::size_t N>
std::string_view at(const std::array<std::string_view, N>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? list[static_cast<std::size_t>(index)]
                                                             : std::string_view{};
}

}  // namespace

std::string_view ledModeText(const UiTexts& texts, int ledMode) {
    // The stored value is the index: 0 gives off and 3 gives neon.
    return at(std::array{texts.off, texts.standard, texts.respiration, texts.neon}, ledMode);
}

std::array<std::string_view, 3> ledModeListTexts(const UiTexts& texts) {
    return {texts.standard, texts.respiration, texts.neon};
}

std::span<const std::string_view> ledParamList(int ledMode) {
    switch (ledMode) {
        case 1: return kBrightnessTexts;
        case 2: return kRespirationPeriodTexts;
        // Mode 0 and unknown modes get the Neon list here, while ledParamText gives them an empty
        // text.
        default: return kNeonPeriodTexts;
    }
}

std::string_view ledParamText(int ledMode, int index) {
    switch (ledMode) {
        case 1: return at(kBrightnessTexts, index);
        case 2: return at(kRespirationPeriodTexts, index);
        case 3: return at(kNeonPeriodTexts, index);
        default: return {};
    }
}

std::string_view ledEffectText(const UiTexts& texts, int ledEffect) {
    return at(std::array{texts.nonDisplay, texts.rgbEffect, texts.rgbFlash, texts.rgbFixedOn}, ledEffect);
}

LedEffectChoices ledEffectChoices(const UiTexts& texts, int ledMode) {
    switch (ledMode) {
        // Fields are texts, count and first stored value.
        case 2: return {{texts.rgbEffect, texts.rgbFlash}, 2, 1};
        case 3: return {{texts.rgbFlash, texts.rgbFixedOn}, 2, 2};
        default: return {{}, 0, 0};
    }
}

LightingDisplay lightingDisplay(const UiTexts& texts, const SettingsRecord& record) {
    const int mode = record.ledMode;
    if (mode < 1 || mode > 3) return {ledModeText(texts, mode), {}, {}};
    // Parameters and effects are kept per mode in slot mode - 1, so Neon (3) reads slot 2.
    const auto slot = static_cast<std::size_t>(mode - 1);
    return {ledModeText(texts, mode), ledParamText(mode, record.ledParam[slot]),
            ledEffectText(texts, record.ledEffect[slot])};
}

}  // namespace qx17
