/*
 * Judges whether a main picture's size can be used, returning the reason as a phrase, or an empty
 * string when it fits.
 */
#include "skins/SkinPictureSize.h"

namespace qx17 {

namespace {

std::string shown(PixelSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

bool fitsIn(PixelSize inner, PixelSize outer) { return inner.width <= outer.width && inner.height <= outer.height; }

}  // namespace

std::string mainPictureSizeProblem(PixelSize picture, PixelSize screen, PixelSize fallback) {
    if (!fitsIn(kMainPictureMinimum, picture))
        return "its main picture is " + shown(picture) + " pixels, smaller than the " + shown(kMainPictureMinimum) +
               " the window's controls need";
    const bool screenKnown = screen.width > 0 && screen.height > 0;
    // A 1920x1080 picture on a 1600x900 screen is refused unless the fallback picture is at least
    // 1920x1080.
    if (screenKnown && !fitsIn(picture, screen) && !fitsIn(picture, fallback))
        return "its main picture is " + shown(picture) + " pixels, larger than the screen (" + shown(screen) + ")";
    return {};
}

}  // namespace qx17
