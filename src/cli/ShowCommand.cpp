// qx17ctl show: prints the stored settings the way the program loads them.

#include "buttons/ButtonCodes.h"
#include "buttons/KeyTables.h"
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExportDocument.h"
#include "settings/LabelStore.h"
#include "ui/ReportRateTable.h"
#include "ui/UiTexts.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <ostream>
#include <span>

namespace qx17::cli {

namespace {

using Json = nlohmann::ordered_json;

// Filled by CLI11 through the shared pointer made in registerShowCommand, and read when the stored
// runner calls runShow.
struct ShowOptions {
    CommonOptions common;
    bool json = false;
};

// Everything runShow gathers before printing either the text or the JSON form.
struct Shown {
    SettingsState state;
    std::string languageCode;
    std::string languageSection;
    Labels labels;
};

// Loop count and number of event entries of one macro image: the loop count
// is big-endian in bytes 0 and 1; entries are 2 bytes, or 4 when their last
// byte is the long form's 0x03, and everything after the last one is zero.
struct MacroSummary {
    int loopCount;
    int entryCount;
};

// Trailing zero bytes are trimmed, though never below the two loop-count bytes, and the entries
// are counted from byte 2. For 00 02 10 20 30 40 50 03 followed by zeros: end is 8; at pos 2 byte
// 5 is 0x40, a 2-byte entry; at pos 4 byte 7 is 0x03, a 4-byte entry. That gives loop count 2 and
// 2 entries.
MacroSummary summarizeMacro(const std::uint8_t* image) {
    std::size_t end = kMacroImageSize;
    while (end > 2 && image[end - 1] == 0) --end;
    int entries = 0;
    for (std::size_t pos = 2; pos < end; ++entries)
        pos += (pos + 3 < kMacroImageSize && image[pos + 3] == 0x03) ? 4 : 2;
    return {image[0] << 8 | image[1], entries};
}

// Seven reserved bytes in a fixed order, shared by the text and JSON output so both list them
// alike.
std::array<std::uint8_t, 7> reservedBytes(const SettingsRecord& r) {
    return {r.reserved1920[0], r.reserved1920[1], r.reserved1920[2], r.reserved1920[3],
            r.reserved1920[4], r.reserved1926,    r.reserved1954};
}

// Each element is pushed as an int, so the JSON holds plain numbers.
template <typename Array>
Json numbers(const Array& bytes) {
    Json list = Json::array();
    for (auto b : bytes) list.push_back(static_cast<int>(b));
    return list;
}

// Only the low byte is printed, as two upper-case hex digits: 300 gives "0x2C".
std::string hex(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

// A usage without a name in the key tables is shown by its code alone.
std::string keyText(std::uint8_t usage) {
    const std::string_view name = keyNameOfUsage(usage);
    return name.empty() ? hex(usage) : std::string(name) + " (" + hex(usage) + ")";
}

// The function of one slot and the parameters its kind uses.
std::string slotText(const SettingsRecord& r, int which, std::size_t slot) {
    const KeyConfig& k = r.keyConfig(which);
    const int kind = k.functionKind[slot];
    // Kinds beyond the function list are printed by number instead of being used as an index into
    // the texts.
    if (kind >= kFunctionKindCount) return "no function (kind " + std::to_string(kind) + ")";
    // English texts always, whatever the interface language.
    std::string text(functionListText(uiTexts(Language::English), static_cast<FunctionKind>(kind)));
    switch (static_cast<FunctionKind>(kind)) {
        case FunctionKind::DpiSwitch: {
            const int action = r.dpiAction(which)[slot];
            text += ": ";
            // Actions 1..4 are named with the same texts `set` uses; any other stored value is
            // shown by number.
            text += (action >= 1 && action <= 4) ? std::string(kDpiActionTexts[action - 1])
                                                 : "action " + std::to_string(action);
            break;
        }
        case FunctionKind::Windows:
            text += ": entry " + std::to_string(k.windowsIndex[slot]) + ", code " + hex(k.windowsCode[slot]) +
                    ", class " + std::to_string(k.windowsClass[slot]);
            break;
        case FunctionKind::Multimedia:
            text += ": entry " + std::to_string(k.mediaIndex[slot]) + ", code " + hex(k.mediaCode[slot]);
            break;
        case FunctionKind::FireKey:
            text += ": entry " + std::to_string(k.fireKeyIndex[slot]) + ", key " + keyText(k.fireKeyCode[slot]) +
                    ", speed " + std::to_string(k.fireKeySpeed[slot]) + ", times " +
                    std::to_string(k.fireKeyTimes[slot]);
            break;
        case FunctionKind::SingleKey: text += ": " + keyText(k.singleKeyCode[slot]); break;
        case FunctionKind::ComboKey:
            text += ": modifiers " + hex(k.comboModifier[slot]) + ", keys " + keyText(k.comboKey1[slot]) + " + " +
                    keyText(k.comboKey2[slot]);
            break;
        case FunctionKind::MacroKey:
            // Shown one-based, matching the macro numbers printed under "Macros".
            text += ": macro " + std::to_string(k.macroNumber[slot] + 1) + ", repeat mode " +
                    std::to_string(k.macroRepeatMode[slot]);
            break;
        default: break;
    }
    return text;
}

// Starts from the record's field table as export writes it, then swaps the raw macroImages for a
// per-slot summary with the image as one hex string.
Json toJson(const Shown& s) {
    const SettingsRecord& r = s.state.record;
    // Every field of the record by the names of the field table, as export
    // writes them; the macro images follow with what they hold.
    Json j = recordJson(r);
    j.erase("macroImages");
    Json macros = Json::array();
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
        const MacroSummary m = summarizeMacro(r.macroImage(slot));
        std::string image;
        // hex() gives "0x0A" and substr(2) keeps "0A", so each byte adds two upper-case digits.
        for (std::size_t i = 0; i < kMacroImageSize; ++i) image += hex(r.macroImage(slot)[i]).substr(2);
        macros.push_back(Json{{"loopCount", m.loopCount}, {"entryCount", m.entryCount}, {"image", image}});
    }
    j["macros"] = macros;
    j["firstRunFlag"] = s.state.firstRunFlag;
    j["reserved"] = numbers(reservedBytes(r));
    j["languageCode"] = s.languageCode;
    j["labels"] = Json(std::vector<std::string>(s.labels.begin(), s.labels.end()));
    return j;
}

// Writes human-readable lines in a fixed order: folder, record fields, key configurations, macros,
// reserved bytes, then the labels.
void printText(const Shown& s, const AppPaths& paths, std::ostream& out) {
    const SettingsRecord& r = s.state.record;
    out << "Settings folder: " << paths.settingsDir.string() << (paths.portable ? " (portable)" : "") << "\n";
    const int hz = reportRateHz(r.reportRateCode);
    out << "Report rate: " << (hz ? std::to_string(hz) + " Hz" : "not set") << " (code " << int(r.reportRateCode)
        << ")\n";
    out << "DPI stages:\n";
    for (std::size_t i = 0; i < kDpiStages; ++i) {
        // The level as `set` takes it (the step from the bottom of the column, 1..12), and the stored index.
        out << "  " << i + 1 << ": level " << int(r.dpiLevel[i]) + 1 << " (dpiLevel " << int(r.dpiLevel[i]) << "), "
            << (r.dpiStageEnabled[i] ? "on" : "off") << ", colour " << int(r.dpiStageColor[3 * i]) << " "
            << int(r.dpiStageColor[3 * i + 1]) << " " << int(r.dpiStageColor[3 * i + 2]) << "\n";
    }
    const UiTexts& english = uiTexts(Language::English);
    const std::array<std::string_view, 3> modes{english.standard, english.respiration, english.neon};
    out << "Lighting: mode " << int(r.ledMode);
    if (r.ledMode >= 1 && r.ledMode <= 3) out << " (" << modes[r.ledMode - 1] << ")";
    out << ", parameters " << int(r.ledParam[0]) << " " << int(r.ledParam[1]) << " " << int(r.ledParam[2])
        << ", effects " << int(r.ledEffect[0]) << " " << int(r.ledEffect[1]) << " " << int(r.ledEffect[2]) << "\n";
    out << "Pointer: precision " << int(r.pointerPrecision) << ", page scroll " << int(r.wheelPageScroll) << ", speed "
        << int(r.pointerSpeed) << ", scroll lines " << int(r.wheelScrollLines) << ", double-click "
        << int(r.doubleClickSpeed) << "\n";
    // A stored 0 is labelled Mode A and any other value Mode B.
    out << "Shown key configuration: " << int(r.shownKeyConfig) << (r.shownKeyConfig == 0 ? " (Mode A)" : " (Mode B)")
        << "\n";
    // Configurations are numbered 1 and 2 here, the same numbers setButton passes for A and B.
    for (int which : {1, 2}) {
        out << "Key configuration " << which << (which == 1 ? " (Mode A):\n" : " (Mode B):\n");
        for (std::size_t slot = 0; slot < kButtonSlots; ++slot) {
            out << "  slot " << slot << ": " << slotText(r, which, slot);
            // Slots at or past kSentButtonSlots are still listed, but marked.
            if (slot >= kSentButtonSlots) out << " (not sent)";
            out << "\n";
        }
        out << "  dpiAction:";
        for (auto a : r.dpiAction(which)) out << " " << int(a);
        out << "\n";
    }
    out << "Macros:\n";
    for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
        const MacroSummary m = summarizeMacro(r.macroImage(slot));
        out << "  " << slot + 1 << ": loop count " << m.loopCount << ", " << m.entryCount << " entries\n";
    }
    out << "First run flag: " << int(s.state.firstRunFlag) << "\n";
    out << "Reserved bytes:";
    for (auto b : reservedBytes(r)) out << " " << int(b);
    out << "\n";
    out << "Language: " << (s.languageCode.empty() ? "(none)" : s.languageCode) << ", labels in [" << s.languageSection
        << "]\n";
    // Labels follow the order of kLabelKeys, each printed with its key.
    for (std::size_t i = 0; i < kLabelCount; ++i) out << "  " << kLabelKeys[i] << " = " << s.labels[i] << "\n";
}

// A missing settings folder gives kExitFile, and a failed record load returns its own status. A
// label-file problem only shows a warning, and the output is still printed.
int runShow(const ShowOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    const auto paths = context.openSettingsFolder();
    if (!paths) return kExitFile;
    Shown shown;
    if (const int status = context.loadRecord(*paths, shown.state); status != kExitOk) return status;

    const LabelStore labels(paths->labelFile());
    shown.languageCode = labels.languageCode();
    // The labels are read from the section that belongs to the language code stored in the label
    // file.
    shown.languageSection = std::string(uiTexts(languageFromCode(shown.languageCode)).languageSection);
    SkinValues skin;
    if (const auto problem = labels.load(shown.languageSection, shown.labels, skin))
        context.messages().show({labelFileProblemText(*problem), "Warning", MessageKind::Warning});

    if (options.json)
        streams.out << toJson(shown).dump(2) << "\n";
    else
        printText(shown, *paths, streams.out);
    return kExitOk;
}

}  // namespace

// Options live in a shared pointer so the lambdas can keep them alive after this returns. The
// CLI11 callback only stores a runner, so the command runs later when the caller invokes it;
// streams and runner are captured by reference and must outlive that call.
void registerShowCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<ShowOptions>();
    auto* command = app.add_subcommand("show", "Print the stored settings: config.bin and the labels of str.ini");
    addCommonOptions(*command, options->common);
    command->add_flag("--json", options->json, "Print one JSON object with the record's fields");
    command->callback(
        [options, &streams, &runner] { runner = [options, &streams] { return runShow(*options, streams); }; });
}

}  // namespace qx17::cli
