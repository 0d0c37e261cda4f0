#pragma once
// Interface texts that read the same in every language: message captions,
// failure messages of the program's own steps, and the mouse-event list of the
// macro editor. Kept here beside the language tables so that every text the
// user can see is found in one place.

#include <array>
#include <string>
#include <string_view>

namespace qx17 {

// Message box captions.
constexpr std::string_view kCaptionWarning = "Warning";
constexpr std::string_view kCaptionInfo = "Info";
constexpr std::string_view kCaptionError = "error";

// The program's name: window title, tray item, notifications.
constexpr std::string_view kProgramName = "VORTANE QX17";
// Tooltip of the notification-area icon.
constexpr std::string_view kTrayTooltip = kProgramName;

// Start-up failures.
constexpr std::string_view kCreateEventFailed = "CreateEvent failed.";
constexpr std::string_view kDeviceNotificationFailed = "RegisterDeviceNotification failed!!!";

// A skin image that cannot be decoded in a sub-dialog or the skin dialog.
constexpr std::string_view kLoadImageFailed = "LoadPng---Load image failed.";

// Key capture that cannot start; "%d" stands for the system's error code (formatErrorCode).
constexpr std::string_view kSingleKeyHookFailed = "KeyboardHook_SingleDlgKey Install error code :%d\n";
constexpr std::string_view kComboKeyHookFailed = "KeyboardHook_ComboDlg Install error code :%d\n";
constexpr std::string_view kRecordHookFailed = "JournalRecordHook Install error code :%d\n";

// Macro editor.
constexpr std::string_view kMacroLimitReached = "Macro numbers up to 12.";
constexpr std::array<std::string_view, 9> kMouseEventListTexts = {"L-Button Click", "R-Button Click", "M-Button Click",
                                                                  "L-Button   Dn",  "L-Button   Up",  "R-Button   Dn",
                                                                  "R-Button   Up",  "M-Button   Dn",  "M-Button   Up"};

// Pointer settings that the system refused to read or write.
constexpr std::string_view kSetMouseFailed = "SETMOUSE failed.";
constexpr std::string_view kSetMouseSpeedFailed = "SETMOUSESPEED failed.";
constexpr std::string_view kSetWheelScrollLinesFailed = "SETWHEELSCROLLLINES failed.";
constexpr std::string_view kSetDoubleClickTimeFailed = "SPI_SETDOUBLECLICKTIME failed.";
constexpr std::string_view kGetMouseSpeedFailed = "GETMOUSESPEED failed.";
constexpr std::string_view kGetWheelScrollLinesFailed = "GETWHEELSCROLLLINES failed.";
constexpr std::string_view kGetDoubleClickTimeFailed = "GetDoubleClickTime failed.";

// The message with the first "%d" of `format` replaced by `code` in decimal.
// Only that one placeholder is filled, so a message text can never be read as
// a format of its own.
std::string formatErrorCode(std::string_view format, long code);

}  // namespace qx17
