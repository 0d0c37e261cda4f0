#pragma once
// A device notice as the user sees it: the balloon's text, title and how long
// it stays, in the current language.

#include "device/DeviceNotice.h"
#include "settings/SettingsRecord.h"
#include "ui/UiTexts.h"

#include <optional>
#include <string>

namespace qx17 {

struct Balloon {
    std::string text;
    std::string title;  // "Info" or "Warning"
    int timeoutMs = 0;

    bool operator==(const Balloon&) const = default;
};

// The balloon of one notice, or nothing for a code or value that has none.
// A DPI-stage notice ends with the DPI label of that stage's level in
// `record`, on the scale of `sensorType`.
std::optional<Balloon> noticeBalloon(const DeviceNotice& notice, const UiTexts& texts, const SettingsRecord& record,
                                     int sensorType);

}  // namespace qx17
