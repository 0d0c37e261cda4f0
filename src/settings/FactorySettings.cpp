#include "settings/FactorySettings.h"

#include "settings/ConfigFile.h"

namespace qx17 {

namespace {
constexpr std::uint8_t kReportRate1000Hz = 1;
// Indexes valid in every sensor's DPI table (the shortest has eight entries).
constexpr std::array<std::uint8_t, kDpiStages> kDpiLevels{1, 3, 5, 7};
constexpr std::array<std::uint8_t, kDpiStages * 3> kDpiColors{
    255, 0,   0,    // stage 1 red
    0,   255, 0,    // stage 2 green
    0,   80,  255,  // stage 3 blue
    255, 200, 0,    // stage 4 amber
};
constexpr std::uint8_t kLedRespiration = 2;
constexpr std::array<std::uint8_t, 3> kLedParams{9, 2, 3};   // 100 %, 6 s period, 2 s period
constexpr std::array<std::uint8_t, 3> kLedEffects{1, 1, 3};  // RGB Effect, RGB Effect, RGB Fixed On
}  // namespace

SettingsRecord factoryRecord() {
    SettingsRecord record = zeroRecord();
    resetButtonAssignments(record);
    resetPointerSettings(record);
    record.reportRateCode = kReportRate1000Hz;
    record.dpiLevel = kDpiLevels;
    record.dpiStageEnabled = {1, 1, 1, 1};
    record.dpiStageColor = kDpiColors;
    record.ledMode = kLedRespiration;
    record.ledParam = kLedParams;
    record.ledEffect = kLedEffects;
    return record;
}

Bytes factoryConfigFile() { return configFileBytes(factoryRecord(), 0); }

std::string factoryLabelFile() {
    return "[Skins]\r\n"
           "Lan=EN\r\n"
           "Path=Default\r\n"
           "RColor=230\r\n"
           "GColor=230\r\n"
           "BColor=230\r\n";
}

}  // namespace qx17
