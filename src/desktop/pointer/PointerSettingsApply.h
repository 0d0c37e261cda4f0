#pragma once
// Hands the record's pointer levels to the desktop and back: the first show of
// the Advanced page reads the desktop's values into the record, OK and Apply
// write the record's values, "Default" writes the desktop's defaults.
//
// A write the desktop refuses is reported with its own message at every
// attempt. A setting the desktop does not have at all is no failure of the
// user's: it is said once per run, in one plain message naming every such
// setting, and never again.

#include <cstdint>
#include <vector>

#include "desktop/pointer/PointerSettings.h"

namespace qx17 {

class MessageSink;
struct SettingsRecord;

// Levels as the sliders show them: 1..11 (the scroll slider also 0, when one
// screen per notch was read). A stored or read level outside that range is
// brought to the nearest end, so nothing beyond the sliders reaches the desktop.
std::uint8_t sliderLevel(int level);
std::uint8_t scrollSliderLevel(int level);

class PointerSettingsApply {
public:
    PointerSettingsApply(PointerSettings& settings, MessageSink& messages);

    // The desktop's current values into the record; a failed read keeps the
    // record's value and shows its message, a setting the desktop does not
    // have keeps the record's value silently.
    void readInto(SettingsRecord& record);
    // OK and Apply: the four values of the record, in the fixed order
    // precision, speed, wheel lines, double-click time. A failed step shows
    // its message and the next step still runs.
    void apply(const SettingsRecord& record);
    // "Default": the desktop's defaults (acceleration off, speed 10, three
    // lines, 500 ms). The record is set by the caller.
    void restoreDefaults();

    // Whether the "no such setting" message has been shown in this run.
    bool unsupportedReported() const { return m_unsupportedReported; }

private:
    struct Step {
        PointerSetting setting;
        PointerWrite result;
    };
    void report(const std::vector<Step>& steps);

    PointerSettings& m_settings;
    MessageSink& m_messages;
    bool m_unsupportedReported = false;
};

}  // namespace qx17
