#include "device/EventReport.h"

namespace qx17 {

std::optional<DeviceNotice> parseEventReport(std::span<const std::uint8_t> report) {
    // Byte 3 holds the value, so a report needs at least four bytes.
    if (report.size() < 4 || report[0] != kEventReportId) return std::nullopt;
    const int code = report[1];
    switch (code) {
        case kNoticeReportRate:
        case kNoticeDpiStage:
        case kNoticeKeyMatrix:
        case kNoticeMacroKey: return DeviceNotice{code, report[3]};
        default: return std::nullopt;
    }
}

}  // namespace qx17
