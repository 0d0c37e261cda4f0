#pragma once
// What assistive technology says about the drawn controls, in the four
// interface languages: the names of controls that show no text of their own
// (title-bar buttons, page arrows, sliders, tick boxes, colour swatches) and
// the patterns that combine a control's caption with its current value.
// Patterns take Qt-style "%1", "%2", "%3" places.

#include "ui/UiTexts.h"

#include <string_view>

namespace qx17 {

struct AccessibleTexts {
    // Title bar and page arrows.
    std::string_view skins, hide, close, previousPage, nextPage;
    // "Button %1: %2" — number and function of a button box.
    std::string_view buttonBox;
    // "Report rate: %1 Hz".
    std::string_view reportRate;
    // "DPI stage %1: %2, %3" — number, DPI value, on or off.
    std::string_view dpiStage;
    std::string_view on, off;
    // "DPI stage %1 on" (the tick box) and "DPI stage %1 colour" (the swatch).
    std::string_view dpiStageEnabled, dpiStageColour;
    // "%1: %2" — a caption and the value shown beside it.
    std::string_view captionValue;
    // The key dialogs' capture fields: "Key" (single key), "Key 1", "Key 2", "Modifier".
    std::string_view key, key1, key2, modifier;
};

const AccessibleTexts& accessibleTexts(Language language);

}  // namespace qx17
