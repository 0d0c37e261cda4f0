/*
 * Chooses one of four static DPI step scales by sensor type and answers label and clickable-step
 * questions against it. Each scale's span views a namespace-scope array, so the reference from
 * dpiScaleFor stays valid. dpiLabel checks the level against the chosen scale, and dpiNoticeLabel
 * adds a sensor-type check in front of it.
 */
#include "ui/DpiScale.h"

#include <array>

namespace qx17 {
namespace {

constexpr std::array<std::string_view, 12> kSensor1Labels = {"500",  "1000", "1500", "1750", "2000", "2500",
                                                             "3000", "3500", "4000", "5000", "6000", "7000"};
constexpr std::array<std::string_view, 8> kSensor2Labels = {"250",  "500",  "750",  "1000",
                                                            "1250", "1500", "2000", "2500"};
constexpr std::array<std::string_view, 8> kSensor3Labels = {"400",  "800",  "1200", "1600",
                                                            "2000", "2400", "2800", "3200"};
constexpr std::array<std::string_view, 12> kDefaultLabels = {"250",  "500",  "750",  "1000", "1250", "1500",
                                                             "1750", "2000", "2500", "3000", "3500", "4000"};

const DpiScale kSensor1Scale{kSensor1Labels, true};
const DpiScale kSensor2Scale{kSensor2Labels, true};
const DpiScale kSensor3Scale{kSensor3Labels, true};
const DpiScale kDefaultScale{kDefaultLabels, false};

}  // namespace

const DpiScale& dpiScaleFor(int sensorType) {
    switch (sensorType) {
        case 1: return kSensor1Scale;
        case 2: return kSensor2Scale;
        case 3: return kSensor3Scale;
        default: return kDefaultScale;
    }
}

std::string_view dpiLabel(int sensorType, int level) {
    const DpiScale& scale = dpiScaleFor(sensorType);
    // Example: sensor type 2 has eight steps, so level 3 gives "1000" and level 8 gives an empty
    // label.
    if (level < 0 || level >= scale.stepCount()) return {};
    return scale.labels[static_cast<std::size_t>(level)];
}

std::string_view dpiNoticeLabel(int sensorType, int level) {
    // Sensor type 5 would use the default scale in dpiLabel, but gives an empty notice label here.
    if (sensorType < 0 || sensorType > 3) return {};
    return dpiLabel(sensorType, level);
}

// Types 0 and 1 give 12, and every other type gives 8, including an unknown type such as 7 whose
// default scale shows 12 steps.
int clickableDpiSteps(int sensorType) { return sensorType == 0 || sensorType == 1 ? kMaxDpiSteps : 8; }

}  // namespace qx17
