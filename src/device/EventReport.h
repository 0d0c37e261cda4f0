#pragma once
// The event input report the mouse sends when a switch is made on the mouse
// itself: byte 0 report ID 6, byte 1 the event code, byte 3 its value.

#include "device/DeviceNotice.h"

#include <cstdint>
#include <optional>
#include <span>

namespace qx17 {

constexpr std::uint8_t kEventReportId = 6;

// The notice of one report (report ID byte included), or nothing for another
// report ID, an unknown code or a report too short to hold a value.
std::optional<DeviceNotice> parseEventReport(std::span<const std::uint8_t> report);

}  // namespace qx17
