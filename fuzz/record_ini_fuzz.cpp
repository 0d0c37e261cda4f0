// record.ini into the twelve macro images: any file builds images without
// touching a byte of the record outside the slots of the macros it lists,
// and every byte of a built image is the loop count, an entry for one of the
// macro's press or release lines in order, or the zero fill after the last.
// Saving a macro back keeps its lines.

#include "FuzzSupport.h"
#include "buttons/KeyTables.h"
#include "macros/MacroImageBuilder.h"
#include "macros/MacroLines.h"
#include "macros/MacroStore.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace qx17;

void checkImage(const StoredMacro& macro, const std::uint8_t* image) {
    if (macro.itemCount == 0) {
        FUZZ_CHECK(std::all_of(image, image + kMacroImageSize, [](std::uint8_t b) { return b == 0; }));
        return;
    }
    const std::uint16_t loop = MacroImageBuilder::loopCountOfText(macro.loopText);
    FUZZ_CHECK(image[0] == (loop >> 8) && image[1] == (loop & 0xFF));
    std::size_t pos = MacroImageBuilder::kEventAreaStart;
    for (std::size_t j = 0; j < macro.lines.size(); ++j) {
        const EventLine event = parseEventLine(macro.lines[j]);
        if (event.kind == LineEvent::None) continue;
        const std::int32_t delay = j + 1 < macro.lines.size() ? delayOfLine(macro.lines[j + 1]) : 0;
        const std::size_t entrySize = delay > MacroImageBuilder::kLongestShortDelay ? 4 : 2;
        if (pos + entrySize > kMacroImageSize) break;
        FUZZ_CHECK(((image[pos] & 0x80) != 0) == (event.kind == LineEvent::Release));
        FUZZ_CHECK(image[pos + 1] == keyUsageOfName(event.keyName));
        if (entrySize == 4) FUZZ_CHECK(image[pos + 3] == 0x03);
        pos += entrySize;
    }
    FUZZ_CHECK(std::all_of(image + pos, image + kMacroImageSize, [](std::uint8_t b) { return b == 0; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader in(data, size);
    const std::uint8_t fill = in.byte();
    const std::string file = in.rest();
    const auto path = fuzz::writeScratchFile("record.ini", file);
    MacroStore store(path);

    SettingsRecord record = zeroRecord();
    std::memset(record.bytes(), fill ^ 0x5A, kSettingsRecordSize);
    const SettingsRecord before = record;

    const MacroRebuildReport report = MacroImageBuilder::rebuildAll(store, record);
    const auto macros = store.readAllMacros();
    FUZZ_CHECK(macros.has_value() && report.fileFound);
    FUZZ_CHECK(report.slotsBuilt == std::min(macros->size(), kMacroSlots));
    FUZZ_CHECK(report.macrosWithoutSlot.size() == macros->size() - report.slotsBuilt);
    FUZZ_CHECK(store.listMacros().size() == macros->size());
    // The one-pass reading decodes the file as the INI document does.
    if (const auto ini = store.load()) {
        const auto every = store.readEverySection();
        const std::vector<std::string> names = ini->sectionNames();
        FUZZ_CHECK(every.ok() && every->size() == names.size());
        for (std::size_t i = 0; every.ok() && i < every->size(); ++i) FUZZ_CHECK((*every)[i].name == names[i]);
    }

    // Nothing outside the macro area, nor in the slots no macro got.
    const std::size_t areaStart = offsetof(SettingsRecord, macroArea);
    const std::size_t builtEnd = areaStart + report.slotsBuilt * kMacroImageSize;
    FUZZ_CHECK(std::memcmp(record.bytes(), before.bytes(), areaStart) == 0);
    FUZZ_CHECK(std::memcmp(record.bytes() + builtEnd, before.bytes() + builtEnd, kSettingsRecordSize - builtEnd) == 0);
    for (std::size_t k = 0; k < report.slotsBuilt; ++k) checkImage((*macros)[k], record.macroImage(k));

    // The first macro saved again keeps its lines (those the profile
    // functions give back as written: no blanks or quotes at the ends, and
    // no stray carriage return, which a name or value cannot hold).
    if (!macros->empty()) {
        const StoredMacro& first = (*macros)[0];
        auto clean = [](const std::string& v) {
            if (v.find('\r') != std::string::npos) return false;
            if (v.empty()) return true;
            auto end = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
            return !end(v.front()) && !end(v.back());
        };
        if (first.name.find('\r') == std::string::npos && std::all_of(first.lines.begin(), first.lines.end(), clean) &&
            store.saveMacro(first.name, first.loopText, first.lines).ok())
            FUZZ_CHECK(store.readLines(first.name) == first.lines);
    }
    return 0;
}
