#pragma once
// The download: the whole settings record turned into device data and sent
// to the mouse in one fixed series of commands, then config.bin and the
// button labels saved. OK and Apply run it; nothing else sends the record.

#include <cstdint>
#include <functional>

#include "common/DebugLog.h"
#include "common/Result.h"
#include "device/DeviceImage.h"
#include "settings/SettingsRecord.h"

namespace qx17 {

class Protocol;

// The two saves that end the download. The GUI and the CLI pass their own
// (config.bin with its messages, the label file). Each returns whether it
// succeeded; an empty function is skipped.
struct DownloadSaves {
    std::function<bool(const SettingsRecord&)> saveSettings;
    std::function<bool(const SettingsRecord&)> saveLabels;
    // Called once when another program is using the mouse and the download
    // waits for it (up to lockWaitMs; then nothing is sent and the result
    // says why).
    std::function<void()> waitingForMouse;
    int lockWaitMs = 10000;
};

struct DownloadSummary {
    bool settingsSaved = false;
    bool labelsSaved = false;
    // The mouse left during the series: the rest of it reached nothing.
    bool mouseLeft = false;
};

// Runs the download over `protocol`, which must belong to a present mouse;
// with no protocol (no mouse) nothing is sent or saved and the result says
// so. `sensorType` is the type the mouse last reported (0 if it never did);
// it selects the DPI table. Command failures do not stop the series: the
// mouse may vanish in the middle, the rest then fails quietly and the
// settings are still saved. The whole series holds the mouse exclusively
// (Protocol::lockExclusive), so another program's download waits for it.
Result<DownloadSummary> downloadSettings(Protocol* protocol, const SettingsRecord& record, std::uint8_t sensorType,
                                         DeviceImage& image, const DownloadSaves& saves,
                                         DebugLog& log = nullDebugLog());

// The pieces of the download that only compute, for tests and for showing
// what would be sent.

// Lighting: from ledMode, ledParam and ledEffect into the effect and
// parameter block 0 read from the mouse; what a mode does not name keeps the
// value read.
void applyLightingMapping(const SettingsRecord& record, DeviceImage& image);

// DPI block 1 = the four stage colours, then zeros.
void fillDpiColourBlock(const SettingsRecord& record, DeviceImage& image);

// The stage bytes for the sensor: stages 1..4 from the table, 5..8 off.
void fillDpiStages(const SettingsRecord& record, std::uint8_t sensorType, DeviceImage& image);

}  // namespace qx17
