/*
 * Keeps a SettingsRecord within the rules the mouse and its pages accept. Each set* function and
 * assignButton checks one edit, then either changes the record and returns an empty string, or
 * leaves it as it was and returns the refusal text. Review walks every rule over a whole record in
 * a fixed order: key configurations 1 and 2, then DPI, then report rate and lighting. checkRecord
 * runs Review on a copy and only reports, while mendRecord runs it in place and also repairs.
 * newBreaks compares two checks to find the breaks an edit introduced.
 */
#include "edit/EditRules.h"

#include "buttons/KeyTables.h"
#include "settings/RecordLayout.h"
#include "ui/DpiScale.h"
#include "ui/LightingTexts.h"
#include "ui/UiTexts.h"

#include <algorithm>
#include <array>

namespace qx17 {

// Shared by the setters and Review, so a refused edit and a broken record name the same problem in
// the same words.
const char* const kFunctionKindMessage = "must be a function kind from 0 to 15";
const char* const kDpiActionMessage = "must be a DPI action from 1 to 4";
const char* const kFireSpeedMessage = "the fire speed must be a whole number from 5 to 255";
const char* const kMacroNumberMessage = "must be a macro from 0 to 11 (the mouse holds 12 macros)";
const char* const kRepeatModeMessage = "must be a repeat mode from 0 to 2";
const char* const kReportRateMessage = "must be a report-rate code: 1 (1000 Hz), 2 (500 Hz), 4 (250 Hz) or 8 (125 Hz)";
const char* const kStageOnOffMessage = "must be 0 (off) or 1 (on)";
const char* const kOneStageOnMessage = "at least one DPI stage stays on";
const char* const kLedModeMessage = "must be a lighting mode from 0 to 3 (0 = off)";
const char* const kShownConfigMessage = "must be 0 (Mode A) or 1 (Mode B)";

namespace {

constexpr int kEditableSlots = 7;  // the button page edits slots 0..6
constexpr std::uint8_t kLeftClick = static_cast<std::uint8_t>(FunctionKind::LeftClick);
constexpr std::uint8_t kShift = static_cast<std::uint8_t>(FunctionKind::Shift);
constexpr std::uint8_t kKeyOff = static_cast<std::uint8_t>(FunctionKind::KeyOff);
constexpr std::array<std::uint8_t, 4> kReportRateCodes{1, 2, 4, 8};

// Callers pass only indexes they have already checked as non-negative.
std::size_t at(int index) { return static_cast<std::size_t>(index); }
// Any config value other than 2 is named Mode A.
std::string modeName(int config) { return config == 2 ? "Mode B" : "Mode A"; }
std::string n(std::size_t value) { return std::to_string(value); }

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// The number of entries of a lighting mode's parameter list.
int ledParamCount(int mode) { return static_cast<int>(ledParamList(mode).size()); }
// The effects a lighting mode offers: Respiration 1..2, Neon 2..3.
int firstLedEffect(int mode) { return mode == 3 ? 2 : 1; }

// The details of a choice: the refusal when one lies outside its list.
std::string checkDetails(const ButtonChoice& c) {
    // An empty string means the details are acceptable; kinds without a case have no details to
    // check.
    switch (c.kind) {
        case FunctionKind::DpiSwitch: return inRange(c.dpiAction, 1, 4) ? "" : kDpiActionMessage;
        case FunctionKind::Windows:
            return inRange(c.position, 0, kWindowsFunctionEntries - 1) ? "" : "no such application key";
        case FunctionKind::Multimedia:
            return inRange(c.position, 0, kMultimediaEntries - 1) ? "" : "no such multimedia key";
        case FunctionKind::FireKey:
            if (!inRange(c.position, 0, static_cast<int>(fireKeyList().size()) - 1)) return "no such fire key";
            if (!inRange(c.fireSpeed, 5, 255)) return kFireSpeedMessage;
            return inRange(c.fireTimes, 0, 255) ? "" : "the times must be a whole number from 0 to 255";
        case FunctionKind::MacroKey:
            if (!inRange(c.macroNumber, 0, static_cast<int>(kMacroSlots) - 1)) return kMacroNumberMessage;
            return inRange(c.macroRepeatMode, 0, kMacroRepeatModeCount - 1) ? "" : kRepeatModeMessage;
        default: return {};
    }
}

// Writes the arrays that the choice's dialog fills.
void writeDetails(KeyConfig& k, std::size_t s, const ButtonChoice& c) {
    // Only the arrays of the chosen kind are written; the slot's bytes in other kinds' arrays keep
    // their old values, and kinds without a case write nothing.
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    switch (c.kind) {
        case FunctionKind::Windows:
            k.windowsIndex[s] = byte(c.position);
            k.windowsCode[s] = windowsFunctionCodeAt(c.position);
            k.windowsClass[s] = windowsFunctionClassAt(c.position);
            break;
        case FunctionKind::Multimedia:
            k.mediaIndex[s] = byte(c.position);
            // Only the low byte of the usage is kept: 0x1234 would store 0x34.
            k.mediaCode[s] = static_cast<std::uint8_t>(multimediaUsageAt(c.position) & 0xFF);
            break;
        case FunctionKind::FireKey:
            k.fireKeyIndex[s] = byte(c.position);
            k.fireKeyCode[s] = fireKeyCodeAt(c.position);
            k.fireKeySpeed[s] = byte(c.fireSpeed);
            k.fireKeyTimes[s] = byte(c.fireTimes);
            break;
        case FunctionKind::SingleKey: k.singleKeyCode[s] = c.singleKey; break;
        case FunctionKind::ComboKey:
            k.comboModifier[s] = c.comboModifier;
            k.comboKey1[s] = c.comboKey1;
            k.comboKey2[s] = c.comboKey2;
            break;
        case FunctionKind::MacroKey:
            k.macroNumber[s] = byte(c.macroNumber);
            k.macroRepeatMode[s] = byte(c.macroRepeatMode);
            break;
        default: break;
    }
}

// Walks every rule over the record; with `mend` set, each broken byte is set
// right as it is found.
class Review {
public:
    // Holds the record by reference; checkRecord hands in a copy so that the caller's record is
    // not touched.
    Review(SettingsRecord& record, std::optional<int> sensorType, bool mend)
        : m_r(record), m_sensor(sensorType), m_mend(mend) {}

    // Mending happens during the walk, so a later rule sees bytes an earlier one already mended.
    // For example, a functionKind above the range has become KeyOff before the Shift and Left
    // Click checks run.
    std::vector<RuleBreak> run() {
        for (int which : {1, 2}) keyConfig(which);
        dpi();
        rateAndLighting();
        return std::move(m_breaks);
    }

private:
    // Without m_mend the byte stays as it is and the break's mended text stays empty.
    void report(std::string field, std::string message, std::uint8_t& byte, std::uint8_t mended) {
        std::string mendedText;
        if (m_mend) {
            byte = mended;
            mendedText = "set to " + n(mended);
        }
        m_breaks.push_back({std::move(field), std::move(message), std::move(mendedText)});
    }

    void keyConfig(int which) {
        KeyConfig& k = m_r.keyConfig(which);
        const std::string name(keyConfigName(which));
        const auto path = [&](const char* array, std::size_t slot) { return name + "/" + array + "/" + n(slot); };
        // Every kButtonSlots slot is range-checked, but Shift and details are checked only over
        // the kSentButtonSlots the mouse gets.
        for (std::size_t s = 0; s < kButtonSlots; ++s) {
            if (k.functionKind[s] >= kFunctionKindCount)
                report(path("functionKind", s), kFunctionKindMessage, k.functionKind[s], kKeyOff);
        }
        // One Shift among the buttons the mouse knows.
        std::optional<std::size_t> shift;
        // The first Shift found wins; each later one is reported against it and mended to KeyOff.
        for (std::size_t s = 0; s < kSentButtonSlots; ++s) {
            if (k.functionKind[s] != kShift) continue;
            if (!shift)
                shift = s;
            else
                report(path("functionKind", s), shiftTakenMessage(which, static_cast<int>(*shift)), k.functionKind[s],
                       kKeyOff);
        }
        // Left Click may sit on any slot, including those not sent. When none is found, slot 0 is
        // mended to Left Click.
        if (std::find(k.functionKind.begin(), k.functionKind.end(), kLeftClick) == k.functionKind.end())
            report(name + "/functionKind", std::string(uiTexts(Language::English).leftKeyMustBeSelected),
                   k.functionKind[0], kLeftClick);
        // The details of the functions the mouse gets.
        for (std::size_t s = 0; s < kSentButtonSlots; ++s) {
            switch (static_cast<FunctionKind>(k.functionKind[s])) {
                case FunctionKind::DpiSwitch: {
                    // The DPI action is kept in a per-configuration array outside KeyConfig.
                    std::uint8_t& action = m_r.dpiAction(which)[s];
                    if (!inRange(action, 1, 4))
                        report("dpiAction" + n(static_cast<std::size_t>(which)) + "/" + n(s), kDpiActionMessage, action,
                               1);
                    break;
                }
                case FunctionKind::FireKey:
                    // Only the floor needs checking, because a byte cannot exceed the 255 ceiling.
                    if (k.fireKeySpeed[s] < 5) report(path("fireKeySpeed", s), kFireSpeedMessage, k.fireKeySpeed[s], 5);
                    break;
                case FunctionKind::MacroKey:
                    // A macro the mouse does not hold: the button does nothing rather than another macro.
                    if (k.macroNumber[s] >= kMacroSlots)
                        report(path("macroNumber", s), kMacroNumberMessage, k.functionKind[s], kKeyOff);
                    else if (k.macroRepeatMode[s] >= kMacroRepeatModeCount)
                        report(path("macroRepeatMode", s), kRepeatModeMessage, k.macroRepeatMode[s], 0);
                    break;
                default: break;
            }
        }
    }

    void dpi() {
        const int steps = dpiStepLimit(m_sensor);
        for (std::size_t i = 0; i < kDpiStages; ++i) {
            // dpiLevel holds step − 1. With a limit of 10 steps, bytes 0..9 pass and anything
            // higher is mended to 9.
            if (m_r.dpiLevel[i] >= steps)
                report("dpiLevel/" + n(i), dpiLevelMessage(steps), m_r.dpiLevel[i],
                       static_cast<std::uint8_t>(steps - 1));
        }
        for (std::size_t i = 0; i < kDpiStages; ++i) {
            if (m_r.dpiStageEnabled[i] > 1)
                report("dpiStageEnabled/" + n(i), kStageOnOffMessage, m_r.dpiStageEnabled[i], 1);
        }
        // Runs after the per-stage mend, so a byte above 1 counts as on. When all stages are 0,
        // the first one is switched on.
        if (std::none_of(m_r.dpiStageEnabled.begin(), m_r.dpiStageEnabled.end(), [](std::uint8_t on) { return on; }))
            report("dpiStageEnabled", kOneStageOnMessage, m_r.dpiStageEnabled[0], 1);
    }

    void rateAndLighting() {
        if (std::find(kReportRateCodes.begin(), kReportRateCodes.end(), m_r.reportRateCode) == kReportRateCodes.end())
            report("reportRateCode", kReportRateMessage, m_r.reportRateCode, 1);  // the page lights 1000 Hz
        if (m_r.ledMode > 3) report("ledMode", kLedModeMessage, m_r.ledMode, 0);  // the mouse's lighting stays as it is
        // ledParam and ledEffect are indexed by mode − 1, so mode 1 uses index 0.
        for (int mode = 1; mode <= 3; ++mode) {
            std::uint8_t& param = m_r.ledParam[at(mode - 1)];
            if (param >= ledParamCount(mode)) report("ledParam/" + n(at(mode - 1)), ledParamMessage(mode), param, 0);
        }
        // Standard's effect byte is not sent; Respiration's and Neon's are.
        for (int mode = 2; mode <= 3; ++mode) {
            std::uint8_t& effect = m_r.ledEffect[at(mode - 1)];
            // Respiration allows effects 1..2 and Neon 2..3; a bad byte is mended to the first of
            // the pair.
            const int first = firstLedEffect(mode);
            if (!inRange(effect, first, first + 1))
                report("ledEffect/" + n(at(mode - 1)), ledEffectMessage(mode), effect,
                       static_cast<std::uint8_t>(first));
        }
        if (m_r.shownKeyConfig > 1) report("shownKeyConfig", kShownConfigMessage, m_r.shownKeyConfig, 1);
    }

    SettingsRecord& m_r;
    std::optional<int> m_sensor;
    bool m_mend;
    std::vector<RuleBreak> m_breaks;
};

}  // namespace

// slot is 0-based and shown 1-based: config 2, slot 2 reads "button 3 of Mode B".
std::string shiftTakenMessage(int config, int slot) {
    return "Shift is already on button " + std::to_string(slot + 1) + " of " + modeName(config);
}

std::string dpiLevelMessage(int steps) {
    return "the level must be a step from 1 to " + std::to_string(steps) + " (dpiLevel 0 to " +
           std::to_string(steps - 1) + ")";
}

// Mode 3, and any other value, falls to the Neon text.
std::string ledParamMessage(int mode) {
    switch (mode) {
        case 1: return "must be a brightness from 0 to 9";
        case 2: return "must be a Respiration period from 0 to 4";
        default: return "must be a Neon period from 0 to 29";
    }
}

std::string ledEffectMessage(int mode) {
    return mode == 2 ? "must be 1 (RGB Effect) or 2 (RGB Flash)" : "must be 2 (RGB Flash) or 3 (RGB Fixed On)";
}

// True only when the slot holds Left Click and no other of all kButtonSlots slots does; an
// out-of-range slot gives false.
bool holdsOnlyLeftClick(const KeyConfig& config, int slot) {
    if (slot < 0 || at(slot) >= kButtonSlots || config.functionKind[at(slot)] != kLeftClick) return false;
    for (std::size_t other = 0; other < kButtonSlots; ++other)
        if (other != at(slot) && config.functionKind[other] == kLeftClick) return false;
    return true;
}

// Every refusal is checked before anything is written, so a refused choice leaves both the record
// and the labels unchanged.
std::string assignButton(SettingsRecord& record, Labels& labels, int config, int slot, const ButtonChoice& choice,
                         const UiTexts& texts) {
    if (config != 1 && config != 2) return "no key configuration " + std::to_string(config) + " (A or B)";
    if (slot < 0 || slot >= kEditableSlots) return "no button " + std::to_string(slot + 1) + " (buttons 1..7)";
    if (static_cast<int>(choice.kind) >= kFunctionKindCount) return kFunctionKindMessage;
    if (std::string refusal = checkDetails(choice); !refusal.empty()) return refusal;

    const int otherConfig = config == 1 ? 2 : 1;
    const std::size_t s = at(slot);
    KeyConfig& shown = record.keyConfig(config);
    KeyConfig& other = record.keyConfig(otherConfig);

    // The only "Left Click" of a configuration stays. Shift also lands in the
    // other configuration, so there it must not take the last one either.
    if (choice.kind != FunctionKind::LeftClick &&
        (holdsOnlyLeftClick(shown, slot) || (choice.kind == FunctionKind::Shift && holdsOnlyLeftClick(other, slot))))
        return std::string(texts.leftKeyMustBeSelected);

    if (choice.kind == FunctionKind::Shift) {
        // Choosing Shift where it already is changes nothing, labels included.
        if (shown.functionKind[s] == kShift) return {};  // already there
        // One Shift per configuration among the buttons the mouse knows; it
        // goes into both, so neither may hold one on another button.
        for (int which : {config, otherConfig}) {
            const KeyConfig& k = record.keyConfig(which);
            for (std::size_t i = 0; i < kSentButtonSlots; ++i)
                if (i != s && k.functionKind[i] == kShift) return shiftTakenMessage(which, static_cast<int>(i));
        }
        shown.functionKind[s] = kShift;
        other.functionKind[s] = kShift;
        labels[labelIndex(config, slot)] = choice.label;
        labels[labelIndex(otherConfig, slot)] = choice.label;
        return {};
    }

    const auto kind = static_cast<std::uint8_t>(choice.kind);
    labels[labelIndex(config, slot)] = choice.label;
    if (choice.kind == FunctionKind::DpiSwitch) {
        // The DPI sub-list edits the named configuration only, also where it held Shift.
        shown.functionKind[s] = kind;
        record.dpiAction(config)[s] = static_cast<std::uint8_t>(choice.dpiAction);
        return {};
    }
    // Details are written before functionKind changes, because the check below needs the old kind
    // to know whether a Shift is being replaced.
    writeDetails(shown, s, choice);
    if (shown.functionKind[s] == kShift) {
        // Shift lives in both configurations, and so does what replaces it:
        // its details too, or the other mode's label would name one key while
        // the mouse sends another.
        writeDetails(other, s, choice);
        other.functionKind[s] = kind;
        labels[labelIndex(otherConfig, slot)] = choice.label;
    }
    shown.functionKind[s] = kind;
    return {};
}

// With a sensor, the limit is the smaller of its clickable steps and its scale's step count;
// without one, it is kMaxDpiSteps.
int dpiStepLimit(std::optional<int> sensorType) {
    return sensorType ? std::min(clickableDpiSteps(*sensorType), dpiScaleFor(*sensorType).stepCount()) : kMaxDpiSteps;
}

// step is 1-based and stored 0-based, so step 4 becomes dpiLevel 3.
std::string setDpiLevel(SettingsRecord& record, int stage, int step, std::optional<int> sensorType) {
    if (!inRange(stage, 0, static_cast<int>(kDpiStages) - 1)) return "no DPI stage " + std::to_string(stage + 1);
    const int steps = dpiStepLimit(sensorType);
    if (!inRange(step, 1, steps)) return dpiLevelMessage(steps);
    // The level is kept also for a stage that is off; it shows when the stage is switched on again.
    record.dpiLevel[at(stage)] = static_cast<std::uint8_t>(step - 1);
    return {};
}

std::string setDpiStageEnabled(SettingsRecord& record, int stage, bool on) {
    if (!inRange(stage, 0, static_cast<int>(kDpiStages) - 1)) return "no DPI stage " + std::to_string(stage + 1);
    std::uint8_t& enabled = record.dpiStageEnabled[at(stage)];
    // Switching a stage on, or off when it is already off, skips the count. Any non-zero byte
    // counts as on.
    if (!on && enabled != 0) {
        const auto stagesOn = std::count_if(record.dpiStageEnabled.begin(), record.dpiStageEnabled.end(),
                                            [](std::uint8_t value) { return value != 0; });
        // The mouse must always have a DPI stage to use.
        if (stagesOn <= 1) return kOneStageOnMessage;
    }
    enabled = on ? 1 : 0;
    return {};
}

std::string setReportRate(SettingsRecord& record, std::uint8_t code) {
    if (std::find(kReportRateCodes.begin(), kReportRateCodes.end(), code) == kReportRateCodes.end())
        return kReportRateMessage;
    record.reportRateCode = code;
    return {};
}

std::string setLedMode(SettingsRecord& record, int mode) {
    if (!inRange(mode, 1, 3)) return kLedModeMessage;
    record.ledMode = static_cast<std::uint8_t>(mode);
    // Standard has one effect only; its byte is kept at that value (it is not sent).
    if (mode == 1) record.ledEffect[0] = 1;
    return {};
}

std::string setLedParam(SettingsRecord& record, int mode, int index) {
    if (!inRange(mode, 1, 3)) return kLedModeMessage;
    if (!inRange(index, 0, ledParamCount(mode) - 1)) return ledParamMessage(mode);
    record.ledParam[at(mode - 1)] = static_cast<std::uint8_t>(index);
    return {};
}

// For mode 1 the effect argument is ignored and the byte is reset to 1, so any value succeeds.
std::string setLedEffect(SettingsRecord& record, int mode, int effect) {
    if (mode == 1) {
        // Standard has the one effect; its byte is kept at that value.
        record.ledEffect[0] = 1;
        return {};
    }
    if (!inRange(mode, 2, 3)) return kLedModeMessage;
    const int first = firstLedEffect(mode);
    // Mode 2 accepts 1 or 2, and mode 3 accepts 2 or 3.
    if (!inRange(effect, first, first + 1)) return ledEffectMessage(mode);
    record.ledEffect[at(mode - 1)] = static_cast<std::uint8_t>(effect);
    return {};
}

std::vector<RuleBreak> checkRecord(const SettingsRecord& record, std::optional<int> sensorType) {
    SettingsRecord copy = record;
    return Review(copy, sensorType, false).run();
}

std::vector<RuleBreak> mendRecord(SettingsRecord& record, std::optional<int> sensorType) {
    return Review(record, sensorType, true).run();
}

// A break from the after check counts as new only when no equal break appears in the before check.
// Both checks leave the mended text empty, and matching breaks are moved out of the after list.
std::vector<RuleBreak> newBreaks(const SettingsRecord& before, const SettingsRecord& after,
                                 std::optional<int> sensorType) {
    const std::vector<RuleBreak> old = checkRecord(before, sensorType);
    std::vector<RuleBreak> added;
    for (RuleBreak& found : checkRecord(after, sensorType))
        if (std::find(old.begin(), old.end(), found) == old.end()) added.push_back(std::move(found));
    return added;
}

}  // namespace qx17
