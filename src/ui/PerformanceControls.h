#pragma once
// The report rate and the four DPI stages of the Basic page without their
// drawing: what a click on a rate position, a step, a tick box or a colour
// swatch does to the settings record, and what the page shows for it. The DPI
// scale (8 or 12 steps) and the steps that react follow the sensor type the
// mouse reported.

#include "settings/SettingsRecord.h"
#include "ui/ColourChooser.h"
#include "ui/DpiScale.h"

#include <optional>

namespace qx17 {

enum class TickResult { SwitchedOn, SwitchedOff, Refused };

class PerformanceControls {
public:
    explicit PerformanceControls(SettingsRecord& record, int sensorType = 0)
        : m_record(record), m_sensorType(sensorType) {}

    void setSensorType(int sensorType) { m_sensorType = sensorType; }
    int sensorType() const { return m_sensorType; }
    const DpiScale& scale() const { return dpiScaleFor(m_sensorType); }
    int stepCount() const { return scale().stepCount(); }

    // Report-rate position 0..3 shown lit.
    int litRatePosition() const;
    // A click on position 0..3: the position that was lit before, or nothing
    // when the click changed nothing (the position already chosen).
    std::optional<int> clickReportRate(int position);

    // Stage 0..3.
    bool stageEnabled(int stage) const;
    // How many steps of the stage's column are lit, from the bottom: the level
    // and the steps below it while the stage is on, none while it is off. A
    // stored level beyond the scale lights the whole column.
    int litSteps(int stage) const;
    Rgb stageColour(int stage) const;

    // A click on step 1..12 of a stage: true when it set the stage's level
    // (steps above what the sensor offers do not react).
    bool clickStep(int stage, int step);
    // A click on a stage's tick box; the last stage that is on stays on.
    TickResult clickTick(int stage);
    // A click on a stage's swatch: while the stage is on, the chooser opens; true
    // when a colour was confirmed and stored.
    bool clickSwatch(int stage, ColourChooser& chooser);

private:
    SettingsRecord& m_record;
    int m_sensorType;
};

}  // namespace qx17
