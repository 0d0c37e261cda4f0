/*
 * Converts between the slider levels 1..11 and the desktop's speed, double-click time and wheel
 * lines. Each pair of functions undoes the other on those levels.
 */
#include "desktop/pointer/PointerLevels.h"

namespace qx17 {

// Any level at or below 1 gives speed 1, and level 11 gives 20.
int pointerSpeedOfLevel(int level) { return level <= 1 ? 1 : 2 * level - 2; }

std::uint8_t levelOfPointerSpeed(int speed) { return static_cast<std::uint8_t>(speed / 2 + 1); }

unsigned doubleClickMsOfLevel(int level) { return static_cast<unsigned>(900 - 70 * (level - 1)); }

std::uint8_t levelOfDoubleClickMs(unsigned milliseconds) {
    // Unsigned arithmetic on purpose: times above 900 ms wrap, as stored levels always have.
    const std::uint32_t level = (900u - static_cast<std::uint32_t>(milliseconds)) / 70u + 1u;
    return static_cast<std::uint8_t>(level);
}

WheelLevels wheelLevelsOfLines(int lines) {
    if (lines == -1) return {1, 0};
    return {0, static_cast<std::uint8_t>(lines & 0xFF)};
}

int wheelLinesOfLevels(std::uint8_t pageScroll, std::uint8_t level) { return pageScroll != 0 ? -1 : level; }

}  // namespace qx17
