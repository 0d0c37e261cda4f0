/*
 * Each region is built at compile time from the skin geometry table, so the window hit-tests
 * clicks against the same rectangles the skin draws. The two names below are the text-button
 * images used by pages.
 */
#pragma once
// The fixed rectangles of the main window that act the same on both pages.

#include "ui/qt/Region.h"

namespace qx17::mainwindow {

inline constexpr Region kOk = region(skin::chrome::kOk);
inline constexpr Region kApply = region(skin::chrome::kApply);
inline constexpr Region kCancel = region(skin::chrome::kCancel);
inline constexpr Region kSkins = region(skin::chrome::kSkinsButton);
inline constexpr Region kHide = region(skin::chrome::kHideButton);
inline constexpr Region kClose = region(skin::chrome::kCloseButton);
inline constexpr Region kPreviousPage = region(skin::chrome::kPrevPage);
inline constexpr Region kNextPage = region(skin::chrome::kNextPage);
inline constexpr Region kWebAddress = region(skin::chrome::kWebAddress);
inline constexpr Region kPageTitle = region(skin::chrome::kPageTitle);

// PointerSection draws its "Default" button with this pair, the first image in the normal state
// and the second in the hover state.
inline constexpr const char* kTextButtonNormal = "/button-normal.png";
inline constexpr const char* kTextButtonOver = "/button-over.png";

}  // namespace qx17::mainwindow
