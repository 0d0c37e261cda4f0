/*
 * Handles clicks on the Basic page's report rate and DPI stage controls against a settings record
 * held by reference. Position and stage ranges are checked here, and value checks go through the
 * editing rules, whose empty result means accepted. Only clickSwatch writes the record directly,
 * three colour bytes per stage.
 */
#include "ui/PerformanceControls.h"

#include "edit/EditRules.h"
#include "ui/ReportRateTable.h"

#include <algorithm>

namespace qx17 {
namespace {

// Valid stages are 0 up to kDpiStages - 1.
bool validStage(int stage) { return stage >= 0 && stage < static_cast<int>(kDpiStages); }
std::size_t at(int index) { return static_cast<std::size_t>(index); }

}  // namespace

int PerformanceControls::litRatePosition() const { return reportRateIndexOfCode(m_record.reportRateCode); }

std::optional<int> PerformanceControls::clickReportRate(int position) {
    if (position < 0 || position >= kReportRatePositions) return std::nullopt;
    const std::uint8_t code = kReportRateCodes[at(position)];
    // Clicking the position already stored changes nothing and writes nothing.
    if (m_record.reportRateCode == code) return std::nullopt;
    // The old position is read before the write so that the caller can unlight it.
    const int lit = litRatePosition();
    if (!setReportRate(m_record, code).empty()) return std::nullopt;
    return lit;
}

bool PerformanceControls::stageEnabled(int stage) const {
    return validStage(stage) && m_record.dpiStageEnabled[at(stage)] != 0;
}

int PerformanceControls::litSteps(int stage) const {
    if (!stageEnabled(stage)) return 0;
    // Level 0 lights one step, and a stored level of 20 on a twelve-step scale lights all 12.
    return std::min(m_record.dpiLevel[at(stage)] + 1, stepCount());
}

Rgb PerformanceControls::stageColour(int stage) const {
    if (!validStage(stage)) return {};
    // Colours are packed as RGB triples, so stage 2 starts at byte 6.
    const std::size_t first = at(stage) * 3;
    return {m_record.dpiStageColor[first], m_record.dpiStageColor[first + 1], m_record.dpiStageColor[first + 2]};
}

bool PerformanceControls::clickStep(int stage, int step) {
    // Steps above what the sensor offers do not react.
    return validStage(stage) && setDpiLevel(m_record, stage, step, m_sensorType).empty();
}

TickResult PerformanceControls::clickTick(int stage) {
    if (!validStage(stage)) return TickResult::Refused;
    // The new state is the opposite of the stored one.
    const bool on = m_record.dpiStageEnabled[at(stage)] == 0;
    // The last stage that is on stays on: the editing rules refuse, and the page shows nothing for it.
    if (!setDpiStageEnabled(m_record, stage, on).empty()) return TickResult::Refused;
    return on ? TickResult::SwitchedOn : TickResult::SwitchedOff;
}

bool PerformanceControls::clickSwatch(int stage, ColourChooser& chooser) {
    // While the stage is off, the chooser is not opened at all.
    if (!stageEnabled(stage)) return false;
    const auto colour = chooser.chooseColour(stageColour(stage));
    if (!colour) return false;
    const std::size_t first = at(stage) * 3;
    m_record.dpiStageColor[first] = colour->red;
    m_record.dpiStageColor[first + 1] = colour->green;
    m_record.dpiStageColor[first + 2] = colour->blue;
    return true;
}

}  // namespace qx17
