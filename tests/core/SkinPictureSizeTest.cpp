#include "skins/SkinPictureSize.h"

#include <gtest/gtest.h>

namespace qx17 {
namespace {

TEST(SkinPictureSize, TooSmallForTheControlsOrLargerThanTheScreenIsRefused) {
    const PixelSize shipped{892, 660};
    const PixelSize fullHd{1920, 1050};
    const struct {
        PixelSize picture, screen, fallback;
        const char* said;  // empty: usable
    } cases[] = {
        {{892, 660}, fullHd, shipped, ""},
        {{875, 645}, fullHd, shipped, ""},
        {{1, 1},
         fullHd,
         shipped,
         "its main picture is 1x1 pixels, smaller than the 875x645 the window's controls need"},
        {{874, 900}, fullHd, shipped, "smaller than the 875x645"},
        {{900, 644}, fullHd, shipped, "smaller than the 875x645"},
        {{4000, 3000}, fullHd, shipped, "its main picture is 4000x3000 pixels, larger than the screen (1920x1050)"},
        {{1000, 1100}, fullHd, shipped, "larger than the screen"},
        {{1920, 1050}, fullHd, shipped, ""},
        // A screen too small even for the shipped skin: a skin no larger is
        // as good as the one that would replace it.
        {{892, 660}, {800, 600}, shipped, ""},
        {{893, 660}, {800, 600}, shipped, "larger than the screen (800x600)"},
        // No screen known: only the controls count.
        {{4000, 3000}, {0, 0}, shipped, ""},
    };
    for (const auto& c : cases) {
        const std::string problem = mainPictureSizeProblem(c.picture, c.screen, c.fallback);
        SCOPED_TRACE(std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height));
        if (std::string(c.said).empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace qx17
