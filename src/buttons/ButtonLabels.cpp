#include "buttons/ButtonLabels.h"

#include "buttons/KeyTables.h"
#include "ui/UiTexts.h"

namespace qx17 {

std::array<std::string_view, kButtonSlots> defaultButtonLabels(const UiTexts& texts) {
    // The labels of the default kinds: the five mouse buttons, DPI + and DPI -
    // on slots 5 and 6 (the sub-list texts, not "DPI Switch"), "Key Off" after.
    const auto list = functionListTexts(texts);
    const auto keyOff = list[static_cast<std::size_t>(FunctionKind::KeyOff)];
    return {list[0], list[1], list[2], list[3], list[4], kDpiActionTexts[0], kDpiActionTexts[1],
            keyOff,  keyOff,  keyOff,  keyOff,  keyOff};
}

std::string labelWithDetail(const UiTexts& texts, FunctionKind kind, std::string_view detail) {
    std::string label(functionListText(texts, kind));
    label += '-';
    label += detail;
    return label;
}

std::string comboKeyText(std::string_view modifierName, std::string_view firstKey, std::string_view secondKey) {
    std::string text;
    const auto append = [&text](std::string_view part) {
        if (!text.empty()) {
            text += '+';
        }
        text += part;
    };
    if (modifierBitOfName(modifierName) != 0) {
        append(modifierName);
    }
    if (keyUsageOfName(firstKey) != 0) {
        append(firstKey);
    }
    if (keyUsageOfName(secondKey) != 0) {
        append(secondKey);
    }
    return text;
}

}  // namespace qx17
