#pragma once
// The 128-byte images the mouse plays macros from, kept in the twelve slots
// of SettingsRecord::macroArea. A slot holds the loop count (two bytes, most
// significant first) and from byte 2 the event entries: a press or release of
// one key with the delay after it, two bytes when the delay is at most
// 1,270 ms, four bytes above. Bytes after the last entry are zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "macros/MacroStore.h"
#include "settings/SettingsRecord.h"

namespace qx17 {

using MacroImage = std::span<std::uint8_t, kMacroImageSize>;

// One event entry in its byte form.
struct MacroEntry {
    std::array<std::uint8_t, 4> bytes{};
    std::size_t size = 0;  // 2 (short form) or 4 (long form)
};

// What a rebuild could not put into the images, so the caller can warn.
struct MacroRebuildReport {
    struct Overflow {
        std::size_t slot;
        std::string name;
        std::size_t droppedEntries;
    };
    struct ClampedDelays {
        std::size_t slot;
        std::string name;
        std::size_t count;  // delays longer than an entry holds, stored as the longest
    };
    bool fileFound = false;
    std::size_t slotsBuilt = 0;                  // macros that got a slot (at most 12)
    std::vector<std::string> macrosWithoutSlot;  // listed macros after the twelfth
    std::vector<Overflow> overflows;             // slots whose entries did not all fit
    std::vector<ClampedDelays> clampedDelays;    // slots with delays cut to kLongestDelay

    bool complete() const { return macrosWithoutSlot.empty() && overflows.empty() && clampedDelays.empty(); }
};

class MacroImageBuilder {
public:
    static constexpr std::size_t kEventAreaStart = 2;
    static constexpr int kLongestShortDelay = 1270;
    // The long form holds d % 100 and d / 100 in one byte each: 255 * 100 + 99.
    // A longer delay is stored as this one rather than wrapping round to a short one.
    static constexpr int kLongestDelay = 25599;

    // Rebuilds slot k from the k-th macro of record.ini, for the first twelve
    // macros. Slots after the last macro keep their contents; with no file
    // nothing changes. Entries that do not fit a slot are left out from the
    // first one that does not fit.
    static MacroRebuildReport rebuildAll(const MacroStore& store, SettingsRecord& record);

    // Builds one image; returns how many event entries were left out because
    // the event area was full. `clampedDelays`, when given, receives how many
    // delays were longer than kLongestDelay.
    static std::size_t buildImage(std::string_view loopText, std::int32_t itemCount,
                                  const std::vector<std::string>& lines, MacroImage image,
                                  std::size_t* clampedDelays = nullptr);

    // The entry of a press or release with the delay after it; a delay above
    // kLongestDelay is stored as kLongestDelay.
    static MacroEntry encodeEntry(bool release, std::uint8_t keyCode, std::int32_t delayMs);

    // The loop count a stored "MacroLoopTimes" text stands for: 1..65535, else 1.
    static std::uint16_t loopCountOfText(std::string_view loopText);

    // Slot operations; a slot number of 12 or more is ignored (reads give 0).
    static void clearSlot(SettingsRecord& record, std::size_t slot);
    static void setLoopCount(SettingsRecord& record, std::size_t slot, std::uint16_t loopCount);
    static std::uint16_t loopCount(const SettingsRecord& record, std::size_t slot);
};

}  // namespace qx17
