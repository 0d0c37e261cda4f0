/*
 * Turns a settings record's per-button function choices into button codes and lays them out in key
 * matrices, and maps the assignment dialogs' list positions to usage codes and list texts.
 * encodeSlot picks a key config and slot, and encodeKind builds the code from the slot's function
 * kind and that slot's stored parameters. storeEntry writes each code at its entry's offset.
 * buildKeyMatrices repeats this for both key configs and adds two fixed entries.
 */
#include "buttons/ButtonCodes.h"

#include "ui/UiTexts.h"

namespace qx17 {
namespace {

constexpr ButtonCode kNoFunction{0, 0, 0, 0};

// A mouse-button code puts its action in the third byte, after the type, with the other bytes
// zero.
constexpr ButtonCode mouseButton(std::uint8_t action) { return {CodeType::MouseButton, 0, action, 0}; }

// Multimedia list positions 0..6: next, previous, stop, play/pause, mute, volume up, volume down.
constexpr std::array<std::uint16_t, kMultimediaEntries> kMultimediaUsages{
    0x00B5, 0x00B6, 0x00B7, 0x00CD, 0x00E2, 0x00E9, 0x00EA,
};

// Windows-function list positions 0..10: four application launches
// (media player, mail, calculator, local machine browser), then seven
// browser controls (search, home, back, forward, stop, refresh, bookmarks).
constexpr std::array<std::uint16_t, kWindowsFunctionEntries> kWindowsFunctionUsages{
    0x0183, 0x018A, 0x0192, 0x0194, 0x0221, 0x0223, 0x0224, 0x0225, 0x0226, 0x0227, 0x022A,
};

// `s` indexes the per-slot arrays of the same key config, while dpiAction comes from the record's
// separate DPI table for that config.
ButtonCode encodeKind(std::uint8_t kind, const KeyConfig& config, std::uint8_t dpiAction, std::size_t s) {
    switch (static_cast<FunctionKind>(kind)) {
        case FunctionKind::LeftClick: return mouseButton(MouseAction::Left);
        case FunctionKind::RightClick: return mouseButton(MouseAction::Right);
        case FunctionKind::MidClick: return mouseButton(MouseAction::Middle);
        case FunctionKind::Forward: return mouseButton(MouseAction::Forward);
        case FunctionKind::Backward: return mouseButton(MouseAction::Back);
        case FunctionKind::TripleClick:
            // A left click fired three times at speed 34.
            return {CodeType::Fire, MouseAction::Left, 0x22, 0x03};
        // The last byte is 1 only for the ShiftDpi action and 0 for every other DPI action.
        case FunctionKind::DpiSwitch:
            return {CodeType::Dpi, 0, dpiAction,
                    static_cast<std::uint8_t>(dpiAction == static_cast<std::uint8_t>(DpiAction::ShiftDpi) ? 1 : 0)};
        case FunctionKind::RgbOnOff: return {CodeType::DeviceFunction, 0, 0x03, 0};
        case FunctionKind::Windows: return {CodeType::Consumer, 0, config.windowsCode[s], config.windowsClass[s]};
        // Multimedia entries leave the last byte 0, while Windows functions send their class
        // there.
        case FunctionKind::Multimedia: return {CodeType::Consumer, 0, config.mediaCode[s], 0};
        case FunctionKind::FireKey:
            return {CodeType::Fire, config.fireKeyCode[s], config.fireKeySpeed[s], config.fireKeyTimes[s]};
        case FunctionKind::SingleKey: return {CodeType::Keyboard, 0, config.singleKeyCode[s], 0};
        case FunctionKind::ComboKey:
            return {CodeType::Keyboard, config.comboModifier[s], config.comboKey1[s], config.comboKey2[s]};
        case FunctionKind::MacroKey:
            // The record keeps the macro number zero-based; the mouse counts from 1.
            return {CodeType::Macro, config.macroRepeatMode[s], static_cast<std::uint8_t>(config.macroNumber[s] + 1),
                    0};
        case FunctionKind::Shift: return {CodeType::DeviceFunction, 0, 0x02, 0};
        case FunctionKind::KeyOff: return kNoFunction;
    }
    // Kinds 16..255 only come from a damaged config.bin: no function.
    return kNoFunction;
}

void storeEntry(KeyMatrix& matrix, int entry, const ButtonCode& code) {
    // Entries lie back to back: with a code of n bytes, entry k starts at byte k*n, so a four-byte
    // code puts entry 14 at byte 56.
    const auto offset = static_cast<std::size_t>(entry) * code.size();
    for (std::size_t i = 0; i < code.size(); ++i) {
        matrix[offset + i] = code[i];
    }
}

}  // namespace

ButtonCode encodeSlot(const SettingsRecord& record, int keyConfig, int slot) {
    // An out-of-range slot encodes as no function instead of reading past the per-slot arrays.
    if (slot < 0 || slot >= static_cast<int>(kButtonSlots)) {
        return kNoFunction;
    }
    const auto s = static_cast<std::size_t>(slot);
    const KeyConfig& config = record.keyConfig(keyConfig);
    return encodeKind(config.functionKind[s], config, record.dpiAction(keyConfig)[s], s);
}

std::array<KeyMatrix, kKeyMatrixCount> buildKeyMatrices(const SettingsRecord& record) {
    std::array<KeyMatrix, kKeyMatrixCount> matrices{};  // 2 and 4 stay zero
    // Key config 1 fills matrix 0 and key config 2 fills matrix 2, and only the first
    // kSentButtonSlots slots are encoded.
    for (const int keyConfig : {1, 2}) {
        KeyMatrix& matrix = matrices[keyConfig == 1 ? 0 : 2];
        for (int slot = 0; slot < static_cast<int>(kSentButtonSlots); ++slot) {
            storeEntry(matrix, slot, encodeSlot(record, keyConfig, slot));
        }
        // Entries 8..13 stay zero; 14 and 15 carry fixed mouse actions.
        storeEntry(matrix, 14, mouseButton(MouseAction::FixedEntry14));
        storeEntry(matrix, 15, mouseButton(MouseAction::FixedEntry15));
    }
    return matrices;
}

// The order must follow FunctionKind's numbering, because functionListText indexes this array by
// the kind's value.
std::array<std::string_view, kFunctionKindCount> functionListTexts(const UiTexts& t) {
    return {t.leftClick, t.rightClick, t.midClick, t.forward,   t.backward, t.tripleClick, t.dpiSwitch, t.rgbOnOff,
            t.windows,   t.multimedia, t.fireKey,  t.singleKey, t.comboKey, t.macroKey,    t.shift,     t.keyOff};
}

// A kind outside the list gives an empty text instead of an out-of-range index.
std::string_view functionListText(const UiTexts& texts, FunctionKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kFunctionKindCount ? functionListTexts(texts)[index] : std::string_view{};
}

// Positions outside the table answer 0, which is also what no function uses.
std::uint16_t multimediaUsageAt(int position) {
    if (position < 0 || position >= kMultimediaEntries) {
        return 0;
    }
    return kMultimediaUsages[static_cast<std::size_t>(position)];
}

std::uint16_t windowsFunctionUsageAt(int position) {
    if (position < 0 || position >= kWindowsFunctionEntries) {
        return 0;
    }
    return kWindowsFunctionUsages[static_cast<std::size_t>(position)];
}

// Only the low byte of the usage is kept, so position 4 with usage 0x0221 gives code 0x21.
std::uint8_t windowsFunctionCodeAt(int position) {
    return static_cast<std::uint8_t>(windowsFunctionUsageAt(position) & 0xFF);
}

// Supplies the high byte that windowsFunctionCodeAt drops: 1 for positions 0..3 (usages 0x01xx), 2
// for 4..10 (0x02xx), and 0 for anything else.
std::uint8_t windowsFunctionClassAt(int position) {
    if (position < 0) {
        return 0;
    }
    if (position <= 3) {
        return 1;
    }
    return position <= 10 ? 2 : 0;
}

}  // namespace qx17
