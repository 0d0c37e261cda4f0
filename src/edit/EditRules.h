#pragma once
// The one set of editing rules. The window's models, `qx17ctl set`,
// `qx17ctl import` and `qx17ctl apply` all ask here, so every door gives the
// same answer and the same message for the same edit:
//  - buttons: each key configuration keeps a "Left Click"; "Shift" sits on one
//    button at most and in both configurations; the details of a function
//    stay inside their lists (fire speed 5..255, macro 1..12, ...);
//  - DPI: at least one stage stays on, levels stay inside the sensor's scale;
//  - report rate and lighting: only the codes the controls offer.
// Refusals are texts; an empty text means the edit was made.

#include "buttons/ButtonCodes.h"
#include "settings/LabelStore.h"
#include "settings/SettingsRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx17 {

struct UiTexts;

// One place where a record breaks a rule: the field's path inside the record
// as the field table names it ("keyConfig1/functionKind/3", "dpiLevel/0"),
// the rule's message and, after mendRecord, what the byte became.
struct RuleBreak {
    std::string field;
    std::string message;
    std::string mended;

    bool operator==(const RuleBreak&) const = default;
};

// ---------------------------------------------------------------------------
// The rules' messages.
std::string shiftTakenMessage(int config, int slot);  // config 1 or 2, slot 0..11
std::string dpiLevelMessage(int steps);
extern const char* const kFunctionKindMessage;
extern const char* const kDpiActionMessage;
extern const char* const kFireSpeedMessage;
extern const char* const kMacroNumberMessage;
extern const char* const kRepeatModeMessage;
extern const char* const kReportRateMessage;
extern const char* const kStageOnOffMessage;
extern const char* const kOneStageOnMessage;
extern const char* const kLedModeMessage;
extern const char* const kShownConfigMessage;
// The message for a lighting parameter or effect of mode 1..3.
std::string ledParamMessage(int mode);
std::string ledEffectMessage(int mode);

// ---------------------------------------------------------------------------
// Buttons.

// One button's new function as the function list, the DPI sub-list or an
// assignment dialog gives it, with the label the page shows for it.
struct ButtonChoice {
    FunctionKind kind = FunctionKind::LeftClick;
    int dpiAction = 0;   // DPI Switch: 1..4
    int position = 0;    // Windows, Multimedia, Fire Key: the dialog's list position
    int fireSpeed = 32;  // 5..255
    int fireTimes = 1;   // 0..255
    std::uint8_t singleKey = 0;
    std::uint8_t comboModifier = 0, comboKey1 = 0, comboKey2 = 0;
    int macroNumber = 0;      // zero-based, 0..11
    int macroRepeatMode = 0;  // zero-based, 0..2
    std::string label;
};

// True when slot `slot` holds the configuration's only "Left Click" (slots 0..11 count).
bool holdsOnlyLeftClick(const KeyConfig& config, int slot);

// Gives slot 0..6 of key configuration `config` (1 or 2) the choice, as the
// button page does: "Shift" lands in both configurations, a function that
// replaces "Shift" does too (details and label included), a DPI action edits
// the named configuration only. The refusal leaves record and labels as they
// were; the left-click refusal is the interface language's text.
std::string assignButton(SettingsRecord& record, Labels& labels, int config, int slot, const ButtonChoice& choice,
                         const UiTexts& texts);

// ---------------------------------------------------------------------------
// DPI, report rate, lighting.

// How many steps a DPI stage may be set to: what the sensor's column offers to
// clicks, and the widest scale (12) while the sensor is not known.
int dpiStepLimit(std::optional<int> sensorType);

std::string setDpiLevel(SettingsRecord& record, int stage, int step, std::optional<int> sensorType);  // step 1..
std::string setDpiStageEnabled(SettingsRecord& record, int stage, bool on);
std::string setReportRate(SettingsRecord& record, std::uint8_t code);
std::string setLedMode(SettingsRecord& record, int mode);                // 1..3
std::string setLedParam(SettingsRecord& record, int mode, int index);    // mode 1..3
std::string setLedEffect(SettingsRecord& record, int mode, int effect);  // mode 2 or 3

// ---------------------------------------------------------------------------
// A whole record, as loaded from config.bin or read from a document.

// Every rule the record breaks, in record order. The DPI levels are judged
// against the sensor when it is known, else against the widest scale.
std::vector<RuleBreak> checkRecord(const SettingsRecord& record, std::optional<int> sensorType);

// Brings every byte that breaks a rule to what the window shows and the mouse
// gets for it (a level beyond the scale its top step, an unknown function
// "Key Off", ...) and returns what was changed, `mended` filled in.
std::vector<RuleBreak> mendRecord(SettingsRecord& record, std::optional<int> sensorType);

// The breaks of `after` that `before` did not have: what an edit brought in.
std::vector<RuleBreak> newBreaks(const SettingsRecord& before, const SettingsRecord& after,
                                 std::optional<int> sensorType);

}  // namespace qx17
