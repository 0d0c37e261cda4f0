#pragma once
// Which sizes of a skin's main picture the window can use. The window takes
// the picture's size: one smaller than the rectangles of the window's
// controls cuts some of them off (a 1x1 picture leaves a window of one pixel),
// one larger than the screen puts them out of reach.

#include <string>

namespace qx17 {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The smallest main picture every control of the window fits on: the right
// edge of Cancel and the bottom edge of the web address.
inline constexpr PixelSize kMainPictureMinimum{875, 645};

// Why a main picture of this size cannot be used, as a phrase for "The skin
// X cannot be used: ..."; empty when it can. `screen` is the screen's usable
// area (0x0 when unknown: not checked). `fallback` is the picture of the
// skin that would be used instead: a picture no larger than it is never
// refused for the screen's sake, since the other could not fit either.
std::string mainPictureSizeProblem(PixelSize picture, PixelSize screen, PixelSize fallback);

}  // namespace qx17
