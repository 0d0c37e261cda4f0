#pragma once
// The DPI scales: the label of every step of a DPI stage's column, chosen by
// the sensor type the mouse reports. `dpiLevel` in the settings record is a
// zero-based step index on this scale.

#include <span>
#include <string_view>

namespace qx17 {

constexpr int kMaxDpiSteps = 12;

struct DpiScale {
    std::span<const std::string_view> labels;  // bottom step first; 12 or 8 steps
    bool sensorSpecific;  // sensor types 1..3 have their own scale; its labels sit in a wider column

    int stepCount() const { return static_cast<int>(labels.size()); }
};

// The scale of a sensor type: types 1, 2 and 3 have their own, every other
// type (0 included) uses the default twelve-step scale.
const DpiScale& dpiScaleFor(int sensorType);

// The label of one step on the scale of `sensorType`; empty for a level
// outside the scale.
std::string_view dpiLabel(int sensorType, int level);

// The label that ends a DPI-stage notice: like dpiLabel, but empty for sensor
// types the mouse does not report (anything but 0..3).
std::string_view dpiNoticeLabel(int sensorType, int level);

// How many steps of a column react to clicks: all twelve for sensor types 0
// and 1, the bottom eight for every other type (also when its column shows 12).
int clickableDpiSteps(int sensorType);

}  // namespace qx17
