/*
 * Applies `FIELD=VALUE` edits to a settings record and its button labels for `qx17ctl set`.
 * applyAssignments passes each text to applyAssignment, which splits it at the first '=' and
 * breaks the field at dots. It then hands the edit to setDpi, setLighting, setPointer or
 * setButton, or handles report-rate and mode itself. Every edit works on a copy of the target, and
 * the copy replaces the target only when the returned refusal text is empty. Button values go
 * through parseFunction, which builds a ButtonChoice and its label from the tables of the
 * interface language. Rules that only the whole edit can break are checked afterwards, by
 * comparing the record before and after all assignments.
 */
#include "cli/SetFields.h"

#include "buttons/ButtonCodes.h"
#include "buttons/ButtonLabels.h"
#include "buttons/KeyTables.h"
#include "edit/EditRules.h"
#include "macros/MacroLines.h"
#include "ui/DialogTexts.h"
#include "ui/LightingTexts.h"
#include "ui/ReportRateTable.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>

namespace qx17::cli {

// Only shown to the user; the parsing below never reads it, so an accepted form added or changed
// in the code has to be written here by hand as well.
const char* const kSetGrammar =
    R"(Fields (values ignore letter case unless noted; on/off also reads true/false, yes/no, 1/0):
  report-rate=125|250|500|1000            report rate in Hz
  dpi.N.level=1..12                       step of DPI stage N (1..4), from the bottom of its column
  dpi.N.enabled=on|off                    at least one stage stays on
  dpi.N.color=#RRGGBB                     colour of DPI stage N
  lighting=standard|respiration|neon      lighting mode
  lighting.standard.brightness=5%..100%   5%, 15%, 25% .. 85%, 100%
  lighting.respiration.period=8s..4s      8s, 7s, 6s, 5s, 4s
  lighting.respiration.effect=rgb-effect|rgb-flash
  lighting.neon.period=0.5s..15s          in steps of 0.5s
  lighting.neon.effect=rgb-flash|rgb-fixed-on
  pointer.speed=1..11  pointer.scroll-lines=1..11  pointer.double-click=1..11
  pointer.precision=on|off  pointer.page-scroll=on|off
  mode=A|B                                the key configuration the window shows
  button.M.N=FUNCTION                     button N (1..7) of key configuration M (A or B)
FUNCTION:
  left-click right-click mid-click forward backward triple-click rgb-on-off shift key-off
  dpi:up|down|loop|shift                  DPI +, DPI -, DPI Loop, Shift DPI
  windows:NAME                            e.g. windows:Calculator, windows:Browser-Home
  multimedia:NAME                         Next Previous Stop Play/Pause Mute Vol+ Vol-
  fire:KEY[:SPEED[:TIMES]]                KEY of the fire-key list (A, 1, L-CTRL, F1, L-Button, ...);
                                          SPEED 5..255, smaller is faster (32); TIMES 0..255, 0 = until released (1)
  key:NAME                                a key by name: A, F5, Space, Page Up, Num 0, Left Windows, ...
  combo:[MODIFIER+]KEY[+KEY]              e.g. "combo:Left Ctrl+A"; modifiers Left/Right Ctrl, Shift, Alt, Win
  macro:NAME[:count|until-key|until-released]   a macro of record.ini (one of the first twelve)
Shift is set in both key configurations and on one button only; each key
configuration keeps at least one left-click.
)";

namespace {

// indexPart checks against this, so "button.A.8" is refused before parseFunction runs.
constexpr int kEditableButtons = 7;  // the button page edits slots 0..6

// Only ASCII A..Z are folded; every other byte, including the bytes of non-English label texts,
// must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The length test comes first, so std::equal never reads past the end of b.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Used by parseCombo to test a name against the rest of the text without needing the rest to end
// there.
bool startsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameText(text.substr(0, prefix.size()), prefix);
}

// Base-10 std::from_chars with the whole text consumed: "12" in 1..12 gives 12, "12x" stops at 'x'
// and is refused, "-3" parses but falls below low, and an overflowing number fails with an error
// code and is refused too.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Text of refusal messages, e.g. range(1, 11) gives "a whole number from 1 to 11".
std::string range(int low, int high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// Eight spellings in all, compared without case; anything else gives nullopt, which every caller
// turns into "takes on or off".
std::optional<bool> onOff(std::string_view text) {
    for (std::string_view on : {"on", "true", "yes", "1"})
        if (sameText(text, on)) return true;
    for (std::string_view off : {"off", "false", "no", "0"})
        if (sameText(text, off)) return false;
    return std::nullopt;
}

// The position of `text` in `list`, ignoring letter case; the list's entries
// may also be given without a trailing unit (the "S" of "3.5S", the "%").
template <typename List>
std::optional<std::size_t> positionIn(const List& list, std::string_view text, std::string_view unit = {}) {
    for (std::size_t i = 0; i < std::size(list); ++i) {
        const std::string_view entry = list[i];
        if (sameText(entry, text)) return i;
        // An exact match is tried first, then the entry with the unit cut off: with unit "S", both
        // "3.5" and "3.5s" find an entry "3.5S". The entry must be longer than the unit, so a bare
        // unit never matches an empty text. The first matching index wins.
        if (!unit.empty() && entry.size() > unit.size() && sameText(entry.substr(entry.size() - unit.size()), unit) &&
            sameText(entry.substr(0, entry.size() - unit.size()), text))
            return i;
    }
    return std::nullopt;
}

// Joins entries with ", " for the refusal messages, e.g. "up, down, loop, shift".
template <typename List>
std::string listOf(const List& list) {
    std::string text;
    for (std::string_view entry : list) {
        if (!text.empty()) text += ", ";
        text += entry;
    }
    return text;
}

// ---------------------------------------------------------------------------
// Button functions: what the function list, the DPI sub-list and the
// assignment dialogs yield for one button.

struct PlainFunction {
    // The spelling accepted on the command line, compared without letter case.
    std::string_view name;
    // Also the index into the function list texts when the label is built in parseFunction.
    FunctionKind kind;
};

// The functions that take no detail; parseFunction checks these before looking for a colon, so
// they are written without one.
constexpr std::array<PlainFunction, 9> kPlainFunctions{{
    {"left-click", FunctionKind::LeftClick},
    {"right-click", FunctionKind::RightClick},
    {"mid-click", FunctionKind::MidClick},
    {"forward", FunctionKind::Forward},
    {"backward", FunctionKind::Backward},
    {"triple-click", FunctionKind::TripleClick},
    {"rgb-on-off", FunctionKind::RgbOnOff},
    {"shift", FunctionKind::Shift},
    {"key-off", FunctionKind::KeyOff},
}};

// Order matters: the index plus one is stored as dpiAction (up is 1, shift is 4), and the index
// itself picks the text from kDpiActionTexts.
constexpr std::array<std::string_view, 4> kDpiActionNames{"up", "down", "loop", "shift"};
// The index is stored as macroRepeatMode, so count is 0, until-key 1 and until-released 2.
constexpr std::array<std::string_view, 3> kMacroModeNames{"count", "until-key", "until-released"};

// A key name of the key tables, ignoring letter case; the table's spelling.
std::optional<std::string_view> keyName(std::string_view text) {
    // The first entry in table order wins, and the label then uses the table's spelling rather
    // than the user's.
    for (const KeyNameEntry& entry : keyNameTable())
        if (sameText(entry.name, text)) return entry.name;
    return std::nullopt;
}

// "Left Ctrl+A", "A+B", "Right Alt+Num +": the longest modifier or key name
// at each position, so names holding "+" ("Num +") still split right.
std::string parseCombo(std::string_view text, ButtonChoice& choice, std::string& modifierText, std::string& first,
                       std::string& second) {
    // These hold views into the table names, not into the input, so the key spellings passed back
    // are the tables'.
    std::vector<std::string_view> keys;
    bool haveModifier = false;
    std::size_t pos = 0;
    // Each pass takes one name at pos, then expects either the end of the text or a '+' before the
    // next name.
    while (pos < text.size()) {
        std::string_view best;
        bool bestIsModifier = false;
        // A candidate is kept only if it is longer than the best so far and is followed by '+' or
        // by the end of the text. The key name "A" at the start of "Alt+B" is therefore passed
        // over, because an 'l' follows it.
        auto consider = [&](std::string_view name, bool isModifier) {
            const std::string_view rest = text.substr(pos);
            if (name.size() <= best.size() || !startsWithText(rest, name)) return;
            if (rest.size() != name.size() && rest[name.size()] != '+') return;
            best = name;
            bestIsModifier = isModifier;
        };
        for (std::string_view name : modifierNames()) consider(name, true);
        for (const KeyNameEntry& entry : keyNameTable()) consider(entry.name, false);
        // Nothing matched here: the refusal quotes the piece up to the next '+', or the rest of
        // the text when no '+' follows.
        if (best.empty()) {
            const std::size_t plus = text.find('+', pos);
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
            // a literal put in front of a temporary string here.
            std::string refusal(1, '"');
            refusal += text.substr(pos, plus == std::string_view::npos ? plus : plus - pos);
            refusal += "\" is neither a modifier (";
            refusal += listOf(modifierNames());
            refusal += ") nor a key name";
            return refusal;
        }
        if (bestIsModifier) {
            // A modifier may appear once and only before any key, so "A+Left Ctrl" and "Left
            // Ctrl+Left Alt+A" are refused.
            if (haveModifier || !keys.empty()) return "the modifier comes first, and only one";
            haveModifier = true;
            modifierText = best;
        } else {
            // A third key is refused as soon as it is read.
            if (keys.size() == 2) return "a combination holds at most two keys";
            keys.push_back(best);
        }
        pos += best.size();
        // The character after a matched name is a '+', because consider demanded it; skipping it
        // and landing at the end means a trailing "+", as in "Left Ctrl+", which is refused.
        if (pos < text.size() && ++pos == text.size()) return "a \"+\" must be followed by a key";
    }
    // A modifier alone, such as "Left Ctrl", is refused.
    if (keys.empty()) return "a combination needs a key";
    // choice is written only here, after the whole text has parsed, so a refused combination
    // leaves it untouched. The three texts also go back to parseFunction to compose the label.
    first = keys[0];
    if (keys.size() > 1) second = keys[1];
    choice.comboModifier = modifierBitOfName(modifierText);
    choice.comboKey1 = keyUsageOfName(first);
    choice.comboKey2 = keyUsageOfName(second);
    return {};
}

// Parses FUNCTION into a choice with its label, or returns the refusal.
std::string parseFunction(std::string_view value, const SetContext& context, ButtonChoice& choice) {
    // Labels are composed in the interface language; the accepted names come from the fixed tables
    // and, for windows and multimedia, from both lists.
    const UiTexts& texts = uiTexts(context.language);
    const auto list = functionListTexts(texts);

    // The label is the function-list text at the kind's numeric value.
    for (const PlainFunction& plain : kPlainFunctions) {
        if (sameText(value, plain.name)) {
            choice.kind = plain.kind;
            choice.label = std::string(list[static_cast<std::size_t>(plain.kind)]);
            return {};
        }
    }
    // The split is at the first colon, so the detail keeps any later colons; fire and macro split
    // those themselves.
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos)
        return "unknown function \"" + std::string(value) + "\" (see qx17ctl set --help)";
    const std::string_view kindText = value.substr(0, colon);
    const std::string_view detail = value.substr(colon + 1);

    if (sameText(kindText, "dpi")) {
        const auto action = positionIn(kDpiActionNames, detail);
        if (!action) return "dpi: takes " + listOf(kDpiActionNames);
        choice.kind = FunctionKind::DpiSwitch;
        choice.dpiAction = static_cast<int>(*action) + 1;
        choice.label = std::string(kDpiActionTexts[*action]);
        return {};
    }
    if (sameText(kindText, "windows")) {
        const auto& entries = windowsFunctionDialogTexts(context.language).entries;
        auto position = positionIn(entries, detail);
        // English names are accepted as well; the index found in the English list is then used in
        // the interface language's list, so both lists have to share one order.
        if (!position) position = positionIn(windowsFunctionDialogTexts(Language::English).entries, detail);
        if (!position) return "windows: takes one of " + listOf(windowsFunctionDialogTexts(Language::English).entries);
        choice.kind = FunctionKind::Windows;
        choice.position = static_cast<int>(*position);
        choice.label = std::string(entries[*position]);  // the chosen text alone
        return {};
    }
    if (sameText(kindText, "multimedia")) {
        const auto& entries = multimediaDialogTexts(context.language).entries;
        auto position = positionIn(entries, detail);
        if (!position) position = positionIn(multimediaDialogTexts(Language::English).entries, detail);
        if (!position) return "multimedia: takes one of " + listOf(multimediaDialogTexts(Language::English).entries);
        choice.kind = FunctionKind::Multimedia;
        choice.position = static_cast<int>(*position);
        // labelWithDetail composes the kind's text with the chosen entry, unlike windows, which
        // keeps the entry alone.
        choice.label = labelWithDetail(texts, FunctionKind::Multimedia, entries[*position]);
        return {};
    }
    if (sameText(kindText, "fire")) {
        // KEY[:SPEED[:TIMES]], with the fire-key dialog's starting values.
        std::vector<std::string_view> fields;
        // The detail is split at every colon: "A:10:3" gives {"A", "10", "3"} and "A" gives {"A"}.
        // An empty detail gives one empty field, which then fails the fire-key lookup.
        for (std::size_t start = 0;;) {
            const std::size_t c = detail.find(':', start);
            fields.push_back(detail.substr(start, c == std::string_view::npos ? c : c - start));
            if (c == std::string_view::npos) break;
            start = c + 1;
        }
        if (fields.size() > 3) return "fire: takes KEY[:SPEED[:TIMES]]";
        const std::string_view key = fields[0];
        const auto fireList = fireKeyList();
        std::optional<std::size_t> position;
        // Only the first entry with a matching name is taken; its index in fireKeyList is what
        // gets stored as the position.
        for (std::size_t i = 0; i < fireList.size() && !position; ++i)
            if (sameText(fireList[i].name, key)) position = i;
        if (!position)
            return "fire: \"" + std::string(key) +
                   "\" is not in the fire-key list (A..Z, 0..9, L-CTRL, "
                   "L-SHIFT, L-ALT, R-CTRL, R-SHIFT, R-ALT, F1..F12, L-Button, R-Button, M-Button, "
                   "B4-Button, B5-Button, L-Tilt Wheel, R-Tilt Wheel)";
        // Omitted fields take 32 and 1, so "fire:A:10" gives speed 10 and times 1. A given field
        // must parse fully within its range.
        const std::optional<int> speed = fields.size() > 1 ? wholeNumber(fields[1], 5, 255) : 32;
        if (!speed) return kFireSpeedMessage;
        const std::optional<int> times = fields.size() > 2 ? wholeNumber(fields[2], 0, 255) : 1;
        if (!times) return "fire: the times must be " + range(0, 255);
        choice.kind = FunctionKind::FireKey;
        choice.position = static_cast<int>(*position);
        choice.fireSpeed = *speed;
        choice.fireTimes = *times;
        choice.label = labelWithDetail(texts, FunctionKind::FireKey, fireList[*position].name);
        return {};
    }
    if (sameText(kindText, "key")) {
        // keyName returns the table's spelling, so "key:page up" gets the label and key usage of
        // the table entry.
        const auto name = keyName(detail);
        if (!name) return "key: \"" + std::string(detail) + "\" is not a key name (A, F5, Space, Page Up, Num 0, ...)";
        choice.kind = FunctionKind::SingleKey;
        choice.singleKey = keyUsageOfName(*name);
        choice.label = labelWithDetail(texts, FunctionKind::SingleKey, *name);
        return {};
    }
    if (sameText(kindText, "combo")) {
        std::string modifierText, first, second;
        // parseCombo fills the combo fields of choice only on success; the kind is set afterwards,
        // so a refusal changes nothing in choice.
        if (std::string refusal = parseCombo(detail, choice, modifierText, first, second); !refusal.empty())
            return "combo: " + refusal;
        choice.kind = FunctionKind::ComboKey;
        choice.label = labelWithDetail(texts, FunctionKind::ComboKey, comboKeyText(modifierText, first, second));
        return {};
    }
    if (sameText(kindText, "macro")) {
        // NAME[:MODE]; a macro name may itself hold ":".
        std::string_view name = detail;
        int mode = 0;
        if (const std::size_t last = detail.rfind(':'); last != std::string_view::npos) {
            if (const auto m = positionIn(kMacroModeNames, detail.substr(last + 1))) {
                mode = static_cast<int>(*m);
                name = detail.substr(0, last);
            }
        }
        // The first stored name in record.ini order that sameMacroName matches is used, so a
        // duplicate later in the file is never chosen.
        const auto found = std::find_if(context.macroNames.begin(), context.macroNames.end(),
                                        [&](const std::string& stored) { return sameMacroName(stored, name); });
        if (found == context.macroNames.end())
            return "macro: there is no macro \"" + std::string(name) + "\" in record.ini";
        const auto position = static_cast<std::size_t>(found - context.macroNames.begin());
        // position is zero-based, so the fourteenth macro gives position 13 and is refused, while
        // the message names it as macro 14.
        if (position >= kMacroSlots)
            return "macro: \"" + *found + "\" is macro " + std::to_string(position + 1) +
                   " of record.ini; the mouse holds the first 12";
        choice.kind = FunctionKind::MacroKey;
        // Stored zero-based; `show` prints it plus one.
        choice.macroNumber = static_cast<int>(position);
        choice.macroRepeatMode = mode;
        choice.label = labelWithDetail(texts, FunctionKind::MacroKey, *found);
        return {};
    }
    return "unknown function \"" + std::string(value) + "\" (see qx17ctl set --help)";
}

// "dpi.N.x", "button.M.N": the part between the dots as a number in 1..count.
std::optional<std::size_t> indexPart(std::string_view text, int count) {
    const auto n = wholeNumber(text, 1, count);
    if (!n) return std::nullopt;
    return static_cast<std::size_t>(*n - 1);
}

// "dpi.2.level" gives {"dpi", "2", "level"}; a field without dots gives one part, and "a..b" or a
// trailing dot gives empty parts. There is always at least one part, so callers may read parts[0].
std::vector<std::string_view> splitDots(std::string_view field) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = field.find('.', start);
        parts.push_back(field.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// applyAssignment calls this only when there are exactly three parts. The allowed step limit
// depends on the sensor type, falling back to the widest scale, and setDpiLevel's own refusal text
// is passed on.
std::string setDpi(const std::vector<std::string_view>& parts, std::string_view value, const SetContext& context,
                   SettingsRecord& r) {
    const auto stage = indexPart(parts[1], static_cast<int>(kDpiStages));
    if (!stage) return "no DPI stage " + std::string(parts[1]) + " (stages 1..4)";
    const std::string_view what = parts[2];
    if (sameText(what, "level")) {
        const auto step = wholeNumber(value, 1, dpiStepLimit(context.sensorType));
        if (!step) return dpiLevelMessage(dpiStepLimit(context.sensorType));
        return setDpiLevel(r, static_cast<int>(*stage), *step, context.sensorType);
    }
    if (sameText(what, "enabled")) {
        const auto on = onOff(value);
        if (!on) return "takes on or off";
        // Whether a stage stays on is judged on the whole edit (several may be switched at once).
        r.dpiStageEnabled[*stage] = *on ? 1 : 0;
        return {};
    }
    if (sameText(what, "color") || sameText(what, "colour")) {
        std::string_view hex = value;
        // The '#' is optional, so "00FF80" is accepted as well.
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        unsigned rgb = 0;
        // Base-16 parsing with exactly six digits consumed: "#00FF80" gives 0x00FF80, while "#FFF"
        // and "#00FF8G" are refused.
        const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
        if (hex.size() != 6 || ec != std::errc() || end != hex.data() + hex.size())
            return "the colour must be #RRGGBB (six hexadecimal digits)";
        // Three bytes per stage in R, G, B order, so stage 2 (index 1) writes bytes 3..5; 0x00FF80
        // stores 0, 255, 128.
        r.dpiStageColor[*stage * 3] = static_cast<std::uint8_t>(rgb >> 16);
        r.dpiStageColor[*stage * 3 + 1] = static_cast<std::uint8_t>(rgb >> 8);
        r.dpiStageColor[*stage * 3 + 2] = static_cast<std::uint8_t>(rgb);
        return {};
    }
    return "unknown field (dpi.N takes level, enabled, color)";
}

// Called with one to three parts. A bare "lighting" sets the mode as 1..3, while
// "lighting.MODE.FIELD" writes parameter or effect slot 1..3, matching that mode's number.
std::string setLighting(const std::vector<std::string_view>& parts, std::string_view value, SettingsRecord& r) {
    constexpr std::array<std::string_view, 3> kModes{"standard", "respiration", "neon"};
    if (parts.size() == 1) {
        const auto mode = positionIn(kModes, value);
        if (!mode) return "takes " + listOf(kModes);
        return setLedMode(r, static_cast<int>(*mode) + 1);
    }
    const auto mode = positionIn(kModes, parts[1]);
    if (!mode || parts.size() != 3) return "unknown field (see qx17ctl set --help)";
    const std::string_view what = parts[2];
    if (*mode == 0 && sameText(what, "brightness")) {
        // The "%" unit lets "25" match an entry "25%"; the index in the list is what gets stored.
        const auto index = positionIn(kBrightnessTexts, value, "%");
        if (!index) return "takes " + listOf(kBrightnessTexts);
        return setLedParam(r, 1, static_cast<int>(*index));
    }
    if (*mode == 1 && sameText(what, "period")) {
        // The "S" unit lets "6" or "6s" match an entry written with a capital S.
        const auto index = positionIn(kRespirationPeriodTexts, value, "S");
        if (!index) return "takes " + listOf(kRespirationPeriodTexts);
        return setLedParam(r, 2, static_cast<int>(*index));
    }
    if (*mode == 2 && sameText(what, "period")) {
        const auto index = positionIn(kNeonPeriodTexts, value, "S");
        if (!index) return "takes 0.5s to 15s in steps of 0.5s";
        return setLedParam(r, 3, static_cast<int>(*index));
    }
    if (*mode == 1 && sameText(what, "effect")) {
        constexpr std::array<std::string_view, 2> kEffects{"rgb-effect", "rgb-flash"};
        const auto index = positionIn(kEffects, value);
        if (!index) return "takes " + listOf(kEffects);
        // Respiration effects are stored as 1..2 and neon's as 2..3, so rgb-flash is 2 in both
        // modes and rgb-fixed-on is 3.
        return setLedEffect(r, 2, static_cast<int>(*index) + 1);
    }
    if (*mode == 2 && sameText(what, "effect")) {
        constexpr std::array<std::string_view, 2> kEffects{"rgb-flash", "rgb-fixed-on"};
        const auto index = positionIn(kEffects, value);
        if (!index) return "takes " + listOf(kEffects);
        return setLedEffect(r, 3, static_cast<int>(*index) + 2);
    }
    // Reached for a known mode with a field it does not take, such as "lighting.standard.period".
    return "unknown field (standard takes brightness; respiration and neon take period and effect)";
}

// Each table entry maps a name to a byte member of SettingsRecord, so one loop serves every field.
// Levels are stored as 1..11 and flags as 1 or 0.
std::string setPointer(std::string_view what, std::string_view value, SettingsRecord& r) {
    struct Level {
        std::string_view name;
        std::uint8_t SettingsRecord::*field;
    };
    for (const Level& level :
         {Level{"speed", &SettingsRecord::pointerSpeed}, Level{"scroll-lines", &SettingsRecord::wheelScrollLines},
          Level{"double-click", &SettingsRecord::doubleClickSpeed}}) {
        if (!sameText(what, level.name)) continue;
        const auto n = wholeNumber(value, 1, 11);
        if (!n) return "the level must be " + range(1, 11);
        r.*level.field = static_cast<std::uint8_t>(*n);
        return {};
    }
    for (const Level& flag : {Level{"precision", &SettingsRecord::pointerPrecision},
                              Level{"page-scroll", &SettingsRecord::wheelPageScroll}}) {
        if (!sameText(what, flag.name)) continue;
        const auto on = onOff(value);
        if (!on) return "takes on or off";
        r.*flag.field = *on ? 1 : 0;
        return {};
    }
    return "unknown field (pointer takes speed, scroll-lines, double-click, precision, page-scroll)";
}

// Configuration A is passed as 1 and B as 2, unlike the `mode` field, which stores 0 or 1. The
// slot is zero-based, so "button.B.1" edits slot 0 of configuration 2.
std::string setButton(const std::vector<std::string_view>& parts, std::string_view value, const SetContext& context,
                      SetTarget& target) {
    if (parts.size() != 3) return "a button is button.M.N (M is A or B, N is 1..7)";
    int shown = 0;
    if (sameText(parts[1], "a"))
        shown = 1;
    else if (sameText(parts[1], "b"))
        shown = 2;
    else
        return "no key configuration \"" + std::string(parts[1]) + "\" (A or B)";
    const auto slot = indexPart(parts[2], kEditableButtons);
    if (!slot) return "no button " + std::string(parts[2]) + " (buttons 1..7)";
    ButtonChoice choice;
    // The function is parsed before assignButton runs, so a bad function changes neither the
    // record nor the labels.
    if (std::string refusal = parseFunction(value, context, choice); !refusal.empty()) return refusal;
    // assignButton edits the copy's record and labels together; its refusal text is returned
    // unchanged.
    return assignButton(target.record, target.labels, shown, static_cast<int>(*slot), choice,
                        uiTexts(context.language));
}

}  // namespace

// The split is at the first '=', so a value may itself hold '=' (e.g. "button.A.3=combo:Left
// Ctrl+=" keeps "combo:Left Ctrl+=" whole).
std::string applyAssignment(std::string_view assignment, const SetContext& context, SetTarget& target) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) return "not a FIELD=VALUE assignment";
    const std::string_view field = assignment.substr(0, equals);
    const std::string_view value = assignment.substr(equals + 1);
    if (value.empty()) return "no value";

    // Every edit works on a copy, so a refused one leaves the target as it was.
    SetTarget edited = target;
    SettingsRecord& r = edited.record;
    // The dotted parts are computed for every field, though report-rate and mode never read them.
    const std::vector<std::string_view> parts = splitDots(field);
    std::string refusal;
    if (sameText(field, "report-rate")) {
        std::string_view hz = value;
        // An optional "Hz" suffix is cut off, so "500hz" becomes "500"; a bare "hz" is kept and
        // refused.
        if (hz.size() > 2 && sameText(hz.substr(hz.size() - 2), "hz")) hz.remove_suffix(2);
        // The same index picks the label in kReportRateLabels and the stored code in
        // kReportRateCodes.
        const auto index = positionIn(kReportRateLabels, hz);
        if (index)
            refusal = setReportRate(r, kReportRateCodes[*index]);
        else
            refusal = "takes 125, 250, 500 or 1000";
    } else if (sameText(field, "mode")) {
        // Stored as 0 for A and 1 for B.
        if (sameText(value, "a"))
            r.shownKeyConfig = 0;
        else if (sameText(value, "b"))
            r.shownKeyConfig = 1;
        else
            refusal = "takes A or B";
    } else if (sameText(parts[0], "dpi") && parts.size() == 3) {
        refusal = setDpi(parts, value, context, r);
    } else if (sameText(parts[0], "lighting") && parts.size() <= 3) {
        refusal = setLighting(parts, value, r);
    } else if (sameText(parts[0], "pointer") && parts.size() == 2) {
        refusal = setPointer(parts[1], value, r);
    } else if (sameText(parts[0], "button")) {
        refusal = setButton(parts, value, context, edited);
    } else {
        refusal = "unknown field \"" + std::string(field) + "\" (see qx17ctl set --help)";
    }
    // The copy replaces the target only when no refusal was given.
    if (refusal.empty()) target = std::move(edited);
    return refusal;
}

// A refused assignment is skipped, and later ones still apply to the target as the earlier
// successful ones left it. The snapshot is taken before any of them, so newBreaks sees only rules
// this edit broke. A reported break does not roll back the edits; the caller learns of it only
// from the returned list.
std::vector<std::string> applyAssignments(const std::vector<std::string>& assignments, const SetContext& context,
                                          SetTarget& target) {
    const SettingsRecord before = target.record;
    std::vector<std::string> refusals;
    for (const std::string& assignment : assignments) {
        if (std::string refusal = applyAssignment(assignment, context, target); !refusal.empty())
            refusals.push_back(assignment + ": " + refusal);
    }
    // What only the whole edit can tell (at least one DPI stage stays on),
    // judged by the same rules import and the window keep. A rule the stored
    // record already broke does not stop edits of other fields.
    for (const RuleBreak& broken : newBreaks(before, target.record, context.sensorType))
        refusals.push_back(broken.field + ": " + broken.message);
    return refusals;
}

}  // namespace qx17::cli
