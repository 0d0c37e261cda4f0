#include "device/DpiTable.h"

#include <array>

namespace qx17 {

namespace {

constexpr std::array<std::uint8_t, 12> kSensor0{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x25, 0x26, 0x27, 0x28};
constexpr std::array<std::uint8_t, 12> kSensor1{0x02, 0x04, 0x06, 0x07, 0x08, 0x0A, 0x0C, 0x0E, 0x48, 0x4A, 0x4C, 0x4E};
constexpr std::array<std::uint8_t, 8> kSensor2{0x02, 0x04, 0x06, 0x08, 0x0A, 0x26, 0x28, 0x2A};
constexpr std::array<std::uint8_t, 8> kSensor3{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

}  // namespace

std::span<const std::uint8_t> dpiTable(std::uint8_t sensorType) {
    switch (sensorType) {
        case 0: return kSensor0;
        case 1: return kSensor1;
        case 2: return kSensor2;
        case 3: return kSensor3;
        default: return {};
    }
}

std::uint8_t dpiStageByte(std::uint8_t sensorType, std::uint8_t level, bool enabled) {
    const auto table = dpiTable(sensorType);
    std::uint8_t value = 0;
    // A level from a damaged file or from another sensor's scale must not
    // read past the table; the fastest setting the sensor has is the closest.
    if (!table.empty()) value = level < table.size() ? table[level] : table.back();
    return enabled ? static_cast<std::uint8_t>(value & 0x7F) : static_cast<std::uint8_t>(value | 0x80);
}

}  // namespace qx17
