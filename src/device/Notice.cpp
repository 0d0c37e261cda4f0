/*
 * Turns a device notice's code and value into the balloon the user sees, with text from the
 * current UiTexts, a title and a display time. Switch notices get an Info balloon that stays 5000
 * ms. The detected and not-detected notices get a short one, and not-detected is titled Warning. A
 * code or value with no text gives nothing.
 */
#include "device/Notice.h"

#include "ui/DpiScale.h"

namespace qx17 {

namespace {

constexpr int kSwitchTimeoutMs = 5000;
constexpr int kPresenceTimeoutMs = 100;

Balloon info(std::string text, int timeoutMs = kSwitchTimeoutMs) { return Balloon{std::move(text), "Info", timeoutMs}; }

// Report-rate codes 1, 2, 4, 8 (1000, 500, 250, 125 Hz) to their text slot.
int reportRateSlot(int value) {
    // Only the four codes map to slots, so for example 4 picks switchReportRate[2]. Any other
    // code, such as 3, gives -1 and so no balloon.
    switch (value) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return -1;
    }
}

}  // namespace

std::optional<Balloon> noticeBalloon(const DeviceNotice& notice, const UiTexts& texts, const SettingsRecord& record,
                                     int sensorType) {
    const int value = notice.value;
    switch (notice.code) {
        case kNoticeReportRate:
            if (const int slot = reportRateSlot(value); slot >= 0)
                return info(std::string(texts.switchReportRate[slot]));
            return std::nullopt;
        case kNoticeDpiStage: {
            // Stages count from 1, so value 3 reads dpiLevel[2] and switchDpiStage[2], then
            // appends that level's label for the sensor type.
            if (value < 1 || value > static_cast<int>(kDpiStages)) return std::nullopt;
            const int level = record.dpiLevel[static_cast<std::size_t>(value - 1)];
            std::string text(texts.switchDpiStage[static_cast<std::size_t>(value - 1)]);
            text += dpiNoticeLabel(sensorType, level);
            return info(std::move(text));
        }
        case kNoticeKeyMatrix:
            // The mouse switches between matrices 1 and 2 only.
            if (value == 1 || value == 2)
                return info(std::string(texts.switchKeyMatrix[static_cast<std::size_t>(value - 1)]));
            return std::nullopt;
        case kNoticeMacroKey:
            // Any value other than 0 is appended as a number, so value 12 ends the text in 12.
            if (value == 0) return std::nullopt;
            return info(std::string(texts.switchMacroKey) + std::to_string(value));
        case kNoticeMouseDetected: return info(std::string(texts.mouseDetected), kPresenceTimeoutMs);
        case kNoticeMouseNotDetected:
            return Balloon{std::string(texts.mouseNotDetected), "Warning", kPresenceTimeoutMs};
        default: return std::nullopt;
    }
}

}  // namespace qx17
