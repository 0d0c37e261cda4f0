#pragma once
// The buttons every page of the main window shows: OK, Apply, Cancel, the
// skins button, hide, close and the two page arrows.

#include <vector>

#include "skins/qt/SkinStyle.h"
#include "ui/UiTexts.h"

namespace qx17 {

std::vector<SkinButton> mainWindowButtons(const UiTexts& texts);

}  // namespace qx17
