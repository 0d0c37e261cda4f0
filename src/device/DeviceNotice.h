#pragma once
// A notice for the user about the mouse: a switch made on the mouse itself
// (from its event reports) or the outcome of looking for it.

namespace qx17 {

enum NoticeCode : int {
    kNoticeReportRate = 5,  // value: report-rate code 1, 2, 4, 8
    kNoticeDpiStage = 7,    // value: stage 1..4
    kNoticeKeyMatrix = 8,   // value: matrix 1, 2
    kNoticeMacroKey = 9,    // value: macro number
    kNoticeMouseDetected = 14,
    kNoticeMouseNotDetected = 15,
};

struct DeviceNotice {
    int code = 0;
    int value = 0;

    bool operator==(const DeviceNotice&) const = default;
};

}  // namespace qx17
