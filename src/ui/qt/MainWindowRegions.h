#pragma once
// The fixed rectangles of the main window that act the same on both pages.

#include "ui/qt/Region.h"

namespace qx17::mainwindow {

inline constexpr Region kOk{562, 623, 667, 644};
inline constexpr Region kApply{666, 623, 771, 644};
inline constexpr Region kCancel{770, 623, 875, 644};
inline constexpr Region kSkins{701, 5, 719, 23};
inline constexpr Region kHide{825, 5, 843, 23};
inline constexpr Region kClose{850, 5, 868, 23};
inline constexpr Region kPreviousPage{14, 54, 54, 94};
inline constexpr Region kNextPage{60, 54, 100, 94};
inline constexpr Region kWebAddress{260, 629, 450, 645};
inline constexpr Region kPageTitle{105, 51, 320, 99};

inline constexpr const char* kTextButtonNormal = "/button-normal.png";
inline constexpr const char* kTextButtonOver = "/button-over.png";

} // namespace qx17::mainwindow
