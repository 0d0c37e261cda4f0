#pragma once
// The DPI values the mouse understands, per sensor type. `dpiLevel` of a
// stage is an index into the table of the sensor the mouse reported.

#include <cstdint>
#include <span>

namespace qx17 {

// Sensor types 0..kHighestSensorType have a table (and can be simulated).
inline constexpr int kHighestSensorType = 3;

// The table of a sensor type; empty for a sensor type we have no table for.
std::span<const std::uint8_t> dpiTable(std::uint8_t sensorType);

// The stage byte sent to the mouse: the table entry with bit 7 set when the
// stage is switched off. An unknown sensor gives 00 for every level; a level
// beyond the table takes the table's last entry.
std::uint8_t dpiStageByte(std::uint8_t sensorType, std::uint8_t level, bool enabled);

// Stages 5..8 do not exist on this mouse and are always sent switched off.
constexpr std::uint8_t kDpiStageUnused = 0x80;

}  // namespace qx17
