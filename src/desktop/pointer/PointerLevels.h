#pragma once
// The slider levels of the pointer settings (1..11) and the desktop values
// they stand for. The window and `qx17ctl pointer` both map through these.

#include <cstdint>

namespace qx17 {

// Pointer speed 1..20: level 1 gives 1, level L > 1 gives 2L - 2 (2, 4, .. 20).
int pointerSpeedOfLevel(int level);
// speed / 2 + 1: speed 10 reads as level 6.
std::uint8_t levelOfPointerSpeed(int speed);

// Double-click time: 900 - 70 (L - 1) ms (900, 830, .. 200).
unsigned doubleClickMsOfLevel(int level);
// (900 - time) / 70 + 1 in unsigned 32-bit arithmetic, kept to one byte:
// 500 ms reads as level 6.
std::uint8_t levelOfDoubleClickMs(unsigned milliseconds);

// Wheel lines as the record holds them: page scroll or a level of lines.
struct WheelLevels {
    std::uint8_t pageScroll = 0;  // 1 = one screen per notch
    std::uint8_t lines = 0;       // 0 when page scroll was read
};
// -1 gives page scroll and level 0; otherwise the low byte of the lines.
WheelLevels wheelLevelsOfLines(int lines);
// Page scroll gives -1 whatever the level; otherwise the level itself.
int wheelLinesOfLevels(std::uint8_t pageScroll, std::uint8_t level);

// The desktop's values the "Default" button restores.
inline constexpr int kDefaultPointerSpeed = 10;
inline constexpr int kDefaultWheelLines = 3;
inline constexpr unsigned kDefaultDoubleClickMs = 500;
// The levels the record holds after "Default".
inline constexpr std::uint8_t kDefaultSpeedLevel = 6;
inline constexpr std::uint8_t kDefaultWheelLevel = 3;
inline constexpr std::uint8_t kDefaultDoubleClickLevel = 6;

}  // namespace qx17
