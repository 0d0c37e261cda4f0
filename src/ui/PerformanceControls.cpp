#include "ui/PerformanceControls.h"

#include "ui/ReportRateTable.h"

#include <algorithm>

namespace qx17 {
namespace {

bool validStage(int stage) { return stage >= 0 && stage < static_cast<int>(kDpiStages); }
std::size_t at(int index) { return static_cast<std::size_t>(index); }

} // namespace

int PerformanceControls::litRatePosition() const { return reportRateIndexOfCode(m_record.reportRateCode); }

std::optional<int> PerformanceControls::clickReportRate(int position) {
    if (position < 0 || position >= kReportRatePositions) return std::nullopt;
    const std::uint8_t code = kReportRateCodes[at(position)];
    if (m_record.reportRateCode == code) return std::nullopt;
    const int lit = litRatePosition();
    m_record.reportRateCode = code;
    return lit;
}

bool PerformanceControls::stageEnabled(int stage) const {
    return validStage(stage) && m_record.dpiStageEnabled[at(stage)] != 0;
}

int PerformanceControls::litSteps(int stage) const {
    if (!stageEnabled(stage)) return 0;
    return std::min(m_record.dpiLevel[at(stage)] + 1, stepCount());
}

Rgb PerformanceControls::stageColour(int stage) const {
    if (!validStage(stage)) return {};
    const std::size_t first = at(stage) * 3;
    return {m_record.dpiStageColor[first], m_record.dpiStageColor[first + 1], m_record.dpiStageColor[first + 2]};
}

bool PerformanceControls::clickStep(int stage, int step) {
    if (!validStage(stage) || step < 1 || step > std::min(clickableDpiSteps(m_sensorType), stepCount()))
        return false;
    // The level is kept also for a stage that is off; it shows when the stage is ticked again.
    m_record.dpiLevel[at(stage)] = static_cast<std::uint8_t>(step - 1);
    return true;
}

TickResult PerformanceControls::clickTick(int stage) {
    if (!validStage(stage)) return TickResult::Refused;
    std::uint8_t& enabled = m_record.dpiStageEnabled[at(stage)];
    if (enabled == 0) {
        enabled = 1;
        return TickResult::SwitchedOn;
    }
    const auto on = std::count_if(m_record.dpiStageEnabled.begin(), m_record.dpiStageEnabled.end(),
                                  [](std::uint8_t value) { return value != 0; });
    // At least one stage always stays on, or the mouse would have no DPI at all.
    if (on <= 1) return TickResult::Refused;
    enabled = 0;
    return TickResult::SwitchedOff;
}

bool PerformanceControls::clickSwatch(int stage, ColourChooser& chooser) {
    if (!stageEnabled(stage)) return false;
    const auto colour = chooser.chooseColour(stageColour(stage));
    if (!colour) return false;
    const std::size_t first = at(stage) * 3;
    m_record.dpiStageColor[first] = colour->red;
    m_record.dpiStageColor[first + 1] = colour->green;
    m_record.dpiStageColor[first + 2] = colour->blue;
    return true;
}

} // namespace qx17
