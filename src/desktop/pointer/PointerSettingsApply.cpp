/*
 * Moves the pointer levels between a SettingsRecord and a PointerSettings backend and reports the
 * outcome through a MessageSink. readInto turns the backend's desktop values into bounded slider
 * levels. apply and restoreDefaults each issue four writes and pass the Step results to report.
 * report warns on every failed write each time it runs. It gathers the settings the desktop lacks
 * into one informational message, which m_unsupportedReported lets appear at most once per object.
 */
#include "desktop/pointer/PointerSettingsApply.h"

#include <algorithm>
#include <string>

#include "common/MessageSink.h"
#include "desktop/pointer/PointerLevels.h"
#include "settings/SettingsRecord.h"

namespace qx17 {

namespace {

constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 11;

// The warning report shows for each Failed step, once per call.
std::string_view failureText(PointerSetting setting) {
    switch (setting) {
        case PointerSetting::Precision: return "SETMOUSE failed.";
        case PointerSetting::Speed: return "SETMOUSESPEED failed.";
        case PointerSetting::WheelLines: return "SETWHEELSCROLLLINES failed.";
        case PointerSetting::DoubleClick: return "SPI_SETDOUBLECLICKTIME failed.";
    }
    // Reached only for a value outside the four enumerators, and gives an empty text.
    return {};
}

std::string_view settingName(PointerSetting setting) {
    switch (setting) {
        case PointerSetting::Precision: return "pointer precision";
        case PointerSetting::Speed: return "pointer speed";
        case PointerSetting::WheelLines: return "wheel scroll lines";
        case PointerSetting::DoubleClick: return "double-click time";
    }
    return {};
}

// "a", "a and b", "a, b and c".
std::string joinedNames(const std::vector<PointerSetting>& settings) {
    std::string text;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // With a single name no separator is added.
        if (i > 0) text += i + 1 == settings.size() ? " and " : ", ";
        text += settingName(settings[i]);
    }
    return text;
}

void warn(MessageSink& messages, std::string_view text) {
    messages.show({std::string{text}, "Warning", MessageKind::Warning});
}

}  // namespace

// Clamping happens on the int before the narrowing cast, so 300 becomes 11 rather than its low
// byte 44.
std::uint8_t sliderLevel(int level) { return static_cast<std::uint8_t>(std::clamp(level, kMinLevel, kMaxLevel)); }

// Like sliderLevel but keeps 0, the scroll level stored with page scroll.
std::uint8_t scrollSliderLevel(int level) { return static_cast<std::uint8_t>(std::clamp(level, 0, kMaxLevel)); }

PointerSettingsApply::PointerSettingsApply(PointerSettings& settings, MessageSink& messages)
    : m_settings(settings), m_messages(messages) {}

void PointerSettingsApply::readInto(SettingsRecord& record) {
    // A read the desktop cannot answer because it has no such setting keeps
    // the stored value; only a real failure says so.
    if (m_settings.supports(PointerSetting::Precision)) {
        // A failed precision read keeps the stored value without any warning, unlike the other
        // three settings.
        if (const auto precision = m_settings.readPrecision()) record.pointerPrecision = *precision ? 1 : 0;
    }
    if (m_settings.supports(PointerSetting::Speed)) {
        // Speed 20 gives level 11; a speed of 30 gives 16, which sliderLevel brings down to 11.
        if (const auto speed = m_settings.readSpeed())
            record.pointerSpeed = sliderLevel(levelOfPointerSpeed(*speed));
        else
            warn(m_messages, "GETMOUSESPEED failed.");
    }
    if (m_settings.supports(PointerSetting::WheelLines)) {
        if (const auto lines = m_settings.readWheelLines()) {
            // -1 becomes page scroll with level 0. Any other count is clamped, so 0 or a negative
            // count gives level 1 and 40 gives 11.
            const WheelLevels levels =
                *lines == -1 ? wheelLevelsOfLines(-1) : WheelLevels{0, sliderLevel(std::max(*lines, 0))};
            record.wheelPageScroll = levels.pageScroll;
            record.wheelScrollLines = levels.lines;
        } else {
            warn(m_messages, "GETWHEELSCROLLLINES failed.");
        }
    }
    if (m_settings.supports(PointerSetting::DoubleClick)) {
        const auto milliseconds = m_settings.readDoubleClickMs();
        // A read of zero milliseconds is treated like a failed read and keeps the stored level.
        if (milliseconds && *milliseconds != 0) {
            // Times beyond the slider's 200..900 ms take its nearest end.
            const unsigned bounded =
                std::clamp(*milliseconds, doubleClickMsOfLevel(kMaxLevel), doubleClickMsOfLevel(kMinLevel));
            record.doubleClickSpeed = levelOfDoubleClickMs(bounded);
        } else {
            warn(m_messages, "GetDoubleClickTime failed.");
        }
    }
}

void PointerSettingsApply::apply(const SettingsRecord& record) {
    // Levels from a damaged settings file are kept to the sliders' range.
    const std::uint8_t lines = sliderLevel(record.wheelScrollLines);
    // The braced list evaluates left to right, so the four writes run in this order, and all of
    // them finish before report sees any result.
    report({{PointerSetting::Precision, m_settings.writePrecision(record.pointerPrecision == 1)},
            {PointerSetting::Speed, m_settings.writeSpeed(pointerSpeedOfLevel(sliderLevel(record.pointerSpeed)))},
            {PointerSetting::WheelLines, m_settings.writeWheelLines(wheelLinesOfLevels(record.wheelPageScroll, lines))},
            {PointerSetting::DoubleClick,
             m_settings.writeDoubleClickMs(doubleClickMsOfLevel(sliderLevel(record.doubleClickSpeed)))}});
}

void PointerSettingsApply::restoreDefaults() {
    // These are desktop values, so no level mapping applies, and the record is left untouched.
    report({{PointerSetting::Precision, m_settings.writePrecision(false)},
            {PointerSetting::Speed, m_settings.writeSpeed(kDefaultPointerSpeed)},
            {PointerSetting::WheelLines, m_settings.writeWheelLines(kDefaultWheelLines)},
            {PointerSetting::DoubleClick, m_settings.writeDoubleClickMs(kDefaultDoubleClickMs)}});
}

void PointerSettingsApply::report(const std::vector<Step>& steps) {
    std::vector<PointerSetting> unsupported;
    for (const Step& step : steps) {
        if (step.result == PointerWrite::Failed) warn(m_messages, failureText(step.setting));
        if (step.result == PointerWrite::Unsupported) unsupported.push_back(step.setting);
    }
    // After the info message has been shown once, unsupported results are dropped. Failed warnings
    // above still appear on every call.
    if (unsupported.empty() || m_unsupportedReported) return;
    m_unsupportedReported = true;
    // When every step was unsupported, the general message is shown. If only wheel lines is
    // missing, the message reads "This desktop has no setting for wheel scroll lines; the other
    // pointer settings were applied."
    const std::string text = unsupported.size() == steps.size()
                                 ? "This desktop has no pointer settings that this program can change."
                                 : "This desktop has no setting for " + joinedNames(unsupported) +
                                       "; the other pointer settings were applied.";
    m_messages.show({text, "Info", MessageKind::Info});
}

}  // namespace qx17
