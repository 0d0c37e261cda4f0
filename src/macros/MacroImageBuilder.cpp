/*
 * Turns stored macros into the byte images held in the slots of a SettingsRecord, and reads or
 * patches single slots. rebuildAll reads the macros, with the lines of only the first kMacroSlots
 * of them. It gives the k-th macro slot k and has buildImage write each image in place through a
 * span over the record's bytes. buildImage parses each event line, takes its delay from the line
 * after it and packs the pair with encodeEntry. Anything left out or cut is gathered in a
 * MacroRebuildReport instead of failing the rebuild.
 */
#include "macros/MacroImageBuilder.h"

#include <algorithm>

#include "buttons/KeyTables.h"
#include "common/NumberConversion.h"
#include "macros/MacroLines.h"

namespace qx17 {

namespace {

constexpr std::uint8_t kReleaseFlag = 0x80;
constexpr std::uint8_t kLongFormMark = 0x03;

// Callers check slot < kMacroSlots.
MacroImage slotImage(SettingsRecord& record, std::size_t slot) {
    // The span views the record's own bytes, so writing through it changes the slot itself.
    return MacroImage{record.macroImage(slot), kMacroImageSize};
}

}  // namespace

// Short form up to 1,270 ms, in 10 ms steps with the remainder dropped: 50 ms or 55 ms gives first
// byte 5, or 0x85 for a release. Long form above that: 2,550 ms gives 50, key, 25, 0x03. Both
// delay parts stay below 0x80, so the top bit is left for the release flag.
MacroEntry MacroImageBuilder::encodeEntry(bool release, std::uint8_t keyCode, std::int32_t delayMs) {
    // A negative delay (only a hand-edited file has one) would spill into the
    // release flag; it means no delay.
    const std::int32_t d = std::clamp(delayMs, 0, kLongestDelay);
    const std::uint8_t flag = release ? kReleaseFlag : 0;
    MacroEntry entry;
    if (d <= kLongestShortDelay) {
        entry.bytes = {static_cast<std::uint8_t>(flag | (d / 10)), keyCode, 0, 0};
        entry.size = 2;
    } else {
        entry.bytes = {static_cast<std::uint8_t>(flag | (d % 100)), keyCode,
                       static_cast<std::uint8_t>((d / 100) & 0xFF), kLongFormMark};
        entry.size = 4;
    }
    return entry;
}

std::uint16_t MacroImageBuilder::loopCountOfText(std::string_view loopText) {
    const std::int32_t value = leadingNumber(loopText);
    // Anything outside 1..65535, such as "0" or "70000", becomes 1.
    return value >= 1 && value <= 65535 ? static_cast<std::uint16_t>(value) : 1;
}

std::size_t MacroImageBuilder::buildImage(std::string_view loopText, std::int32_t itemCount,
                                          const std::vector<std::string>& lines, MacroImage image,
                                          std::size_t* clampedDelays) {
    // Zero-filling first is what keeps the bytes after the last entry zero.
    std::fill(image.begin(), image.end(), std::uint8_t{0});
    if (clampedDelays) *clampedDelays = 0;
    if (itemCount == 0) return 0;  // a macro without lines: all zero, loop count included

    const std::uint16_t loop = loopCountOfText(loopText);
    image[0] = static_cast<std::uint8_t>(loop >> 8);
    image[1] = static_cast<std::uint8_t>(loop & 0xFF);

    std::size_t pos = kEventAreaStart;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const EventLine event = parseEventLine(lines[j]);
        if (event.kind == LineEvent::None) continue;  // delay lines are read with the event before them
        // The delay comes from whatever line follows, and the last line has none. It is counted as
        // clamped below before encodeEntry cuts it.
        const std::int32_t delay = j + 1 < lines.size() ? delayOfLine(lines[j + 1]) : 0;
        const MacroEntry entry = encodeEntry(event.kind == LineEvent::Release, keyUsageOfName(event.keyName), delay);
        // A long-form entry must fit in full. The count of dropped entries starts at line j, so it
        // includes this entry.
        if (pos + entry.size > image.size()) {
            // The event area is full: this entry and every one after it stay out.
            return static_cast<std::size_t>(
                std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(j), lines.end(),
                              [](const std::string& line) { return parseEventLine(line).kind != LineEvent::None; }));
        }
        std::copy_n(entry.bytes.begin(), entry.size, image.begin() + static_cast<std::ptrdiff_t>(pos));
        if (clampedDelays && delay > kLongestDelay) ++*clampedDelays;
        pos += entry.size;
    }
    return 0;
}

MacroRebuildReport MacroImageBuilder::rebuildAll(const MacroStore& store, SettingsRecord& record) {
    MacroRebuildReport report;
    const auto macros = store.readAllMacros(kMacroSlots);
    // With no file the report keeps fileFound false, and no slot is touched.
    if (!macros) return report;
    report.fileFound = true;
    for (std::size_t k = 0; k < macros->size(); ++k) {
        const StoredMacro& macro = (*macros)[k];
        // Macros after the kMacroSlots-th are only named in the report.
        if (k >= kMacroSlots) {
            report.macrosWithoutSlot.push_back(macro.name);
            continue;
        }
        std::size_t clamped = 0;
        const std::size_t dropped =
            buildImage(macro.loopText, macro.itemCount, macro.lines, slotImage(record, k), &clamped);
        if (dropped > 0) report.overflows.push_back({k, macro.name, dropped});
        if (clamped > 0) report.clampedDelays.push_back({k, macro.name, clamped});
        ++report.slotsBuilt;
    }
    return report;
}

void MacroImageBuilder::clearSlot(SettingsRecord& record, std::size_t slot) {
    if (slot >= kMacroSlots) return;
    std::fill_n(record.macroImage(slot), kMacroImageSize, std::uint8_t{0});
}

void MacroImageBuilder::setLoopCount(SettingsRecord& record, std::size_t slot, std::uint16_t loopCount) {
    if (slot >= kMacroSlots) return;
    record.macroImage(slot)[0] = static_cast<std::uint8_t>(loopCount >> 8);
    record.macroImage(slot)[1] = static_cast<std::uint8_t>(loopCount & 0xFF);
}

std::uint16_t MacroImageBuilder::loopCount(const SettingsRecord& record, std::size_t slot) {
    if (slot >= kMacroSlots) return 0;
    const std::uint8_t* image = record.macroImage(slot);
    // The most significant byte comes first: bytes 0x01 0x2C give 300.
    return static_cast<std::uint16_t>((image[0] << 8) | image[1]);
}

}  // namespace qx17
