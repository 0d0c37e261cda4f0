#pragma once

// Geometry of the skin images: the size of every image the program draws and,
// for the page and dialog backgrounds, the panels that frame the program's
// controls. All values are client pixels, rectangles are (left, top)-(right,
// bottom) with the right and bottom edges excluded, exactly as the program
// tests its hit rectangles. This is the one table of them: the window's
// controls take their rectangles from here and the skin painter
// (tools/skinpainter) draws the backgrounds around and under the same ones.
// Plain constexpr data, no Qt.

#include <array>
#include <string_view>

namespace qx17::skin {

struct Rect {
    int left;
    int top;
    int right;
    int bottom;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool contains(const Rect& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
};

struct ImageSpec {
    std::string_view file;  // name relative to the skin folder, with the leading "/"
    int width;
    int height;
    std::string_view use;
};

// Panels are cards whose header band holds the section heading the program
// writes; the band ends 3 px below the heading rectangle and spans the whole
// card, so headings of any length stay on it.
inline constexpr int kHeaderBandBelowHeading = 3;

// Main window: the client size is the size of "/main.png". Every hit rectangle
// of both pages lies inside it; the furthest are Cancel and the record-option
// texts (right edge 875) and the web address (bottom edge 645).
inline constexpr int kMainWidth = 892;
inline constexpr int kMainHeight = 660;

// Assignment dialogs and the skin dialog share one frame and one size: the
// fire-key explanations reach x = 390 and the Windows-function list drops to
// y = 306, both must stay inside.
inline constexpr int kDialogWidth = 400;
inline constexpr int kDialogHeight = 312;

inline constexpr std::array kImages{
    ImageSpec{"/main.png", 892, 660, "main window canvas, shown until a page is chosen"},
    ImageSpec{"/BasicSet2.png", 892, 660, "Basic page background, drawn at 0,0"},
    ImageSpec{"/AdvancedSet2.png", 892, 660, "Advanced page background, drawn at 0,0"},
    ImageSpec{"/skins.png", 400, 312, "skin dialog background"},
    ImageSpec{"/button-normal.png", 105, 21, "text button: OK, Apply, Cancel, Mode, Default, New, Delete, Confirm"},
    ImageSpec{"/button-over.png", 105, 21, "text button hovered, and the selected Mode button"},
    ImageSpec{"/button-min-normal.png", 18, 18, "title-bar hide button at 825,5"},
    ImageSpec{"/button-min-over.png", 18, 18, "title-bar hide button hovered"},
    ImageSpec{"/button-close-normal.png", 18, 18, "close button: main window 850,5, dialogs 352,6"},
    ImageSpec{"/button-close-over.png", 18, 18, "close button hovered"},
    ImageSpec{"/button-Skins-normal.png", 18, 18, "title-bar skin button at 701,5"},
    ImageSpec{"/button-Skins-over.png", 18, 18, "title-bar skin button hovered"},
    ImageSpec{"/button-PrePage-normal.png", 40, 40, "previous page button at 14,54"},
    ImageSpec{"/button-PrePage-over.png", 40, 40, "previous page button hovered"},
    ImageSpec{"/button-NextPage-normal.png", 40, 40, "next page button at 60,54"},
    ImageSpec{"/button-NextPage-over.png", 40, 40, "next page button hovered"},
    ImageSpec{"/DropdownBox-normal.png", 211, 21, "button box of the key column; number in the first 20 px"},
    ImageSpec{"/DropdownBox-over.png", 211, 21, "button box hovered"},
    ImageSpec{"/slider-RP-light.png", 70, 11, "report-rate position, selected"},
    ImageSpec{"/slider-RP-dark.png", 70, 11, "report-rate position, not selected"},
    ImageSpec{"/slider-DPI-light.png", 16, 16, "DPI step at or below the stage level"},
    ImageSpec{"/slider-DPI-dark.png", 16, 16, "DPI step above the level, or stage off"},
    ImageSpec{"/slider-light.png", 24, 11, "pointer slider segment, lit; 24 px pitch, 2 px gap inside"},
    ImageSpec{"/slider-dark.png", 24, 11, "pointer slider segment, unlit"},
    ImageSpec{"/Pane.png", 16, 16, "check box, empty"},
    ImageSpec{"/PaneMakingTick.png", 16, 16, "check box, ticked"},
    ImageSpec{"/combo-key.png", 400, 312, "combo-key dialog background"},
    ImageSpec{"/delay-time.png", 400, 312, "delay dialog background"},
    ImageSpec{"/fire-key.png", 400, 312, "fire-key dialog background"},
    ImageSpec{"/macro-key.png", 400, 312, "macro-key dialog background"},
    ImageSpec{"/media-key.png", 400, 312, "multimedia-key dialog background"},
    ImageSpec{"/single-key.png", 400, 312, "single-key dialog background"},
    ImageSpec{"/windows-key.png", 400, 312, "Windows-function dialog background"},
};

// Images drawn over each other in place on the persistent canvas (hover and
// selection states). Each pair has one alpha mask, so that switching states
// leaves no trace of the other state.
inline constexpr std::array<std::array<std::string_view, 2>, 11> kStatePairs{{
    {"/button-normal.png", "/button-over.png"},
    {"/button-min-normal.png", "/button-min-over.png"},
    {"/button-close-normal.png", "/button-close-over.png"},
    {"/button-Skins-normal.png", "/button-Skins-over.png"},
    {"/button-PrePage-normal.png", "/button-PrePage-over.png"},
    {"/button-NextPage-normal.png", "/button-NextPage-over.png"},
    {"/DropdownBox-normal.png", "/DropdownBox-over.png"},
    {"/slider-RP-dark.png", "/slider-RP-light.png"},
    {"/slider-DPI-dark.png", "/slider-DPI-light.png"},
    {"/slider-dark.png", "/slider-light.png"},
    {"/Pane.png", "/PaneMakingTick.png"},
}};

// Window chrome shared by main.png and both page backgrounds.
namespace chrome {
inline constexpr int kTitleBarHeight = 30;                       // title bar with the product mark
inline constexpr Rect kHeader{0, 30, kMainWidth, 112};           // page buttons and page title
inline constexpr Rect kFooter{0, 614, kMainWidth, kMainHeight};  // web address, OK / Apply / Cancel
inline constexpr Rect kSkinsButton{701, 5, 719, 23};
inline constexpr Rect kHideButton{825, 5, 843, 23};
inline constexpr Rect kCloseButton{850, 5, 868, 23};
inline constexpr Rect kPrevPage{14, 54, 54, 94};
inline constexpr Rect kNextPage{60, 54, 100, 94};
inline constexpr Rect kPageTitle{105, 51, 320, 99};  // drawn by the program
inline constexpr Rect kOk{562, 623, 667, 644};
inline constexpr Rect kApply{666, 623, 771, 644};
inline constexpr Rect kCancel{770, 623, 875, 644};
inline constexpr Rect kWebAddress{260, 629, 450, 645};  // drawn by the program
}  // namespace chrome

// Basic page: device picture, key column, report rate, DPI stages, lighting.
namespace basic {
inline constexpr Rect kDevicePanel{12, 150, 232, 600};  // picture of the mouse with numbered buttons
inline constexpr Rect kKeyPanel{242, 150, 474, 600};    // seven button boxes, Mode A/B, Default
inline constexpr Rect kKeyHeading{259, 160, 364, 181};
inline constexpr Rect kKeyBox1{252, 199, 463, 220};  // box n is moved down by 23 (n - 1)
inline constexpr int kKeyBoxPitch = 23;
inline constexpr int kKeyBoxCount = 7;
inline constexpr Rect kModeA{253, 518, 358, 539};
inline constexpr Rect kModeB{357, 518, 462, 539};
inline constexpr Rect kKeyDefault{307, 549, 412, 570};

inline constexpr Rect kRatePanel{490, 150, 880, 254};  // report-rate slider and its labels
inline constexpr Rect kRateHeading{504, 161, 609, 182};
inline constexpr std::array kRateSlots{Rect{542, 204, 612, 215}, Rect{614, 204, 684, 215}, Rect{686, 204, 756, 215},
                                       Rect{758, 204, 828, 215}};

inline constexpr Rect kDpiPanel{490, 265, 676, 600};  // four stage columns, swatches, tick boxes
inline constexpr Rect kDpiHeading{504, 275, 609, 296};
inline constexpr int kDpiColumnLeft = 554;  // stage k column: left + 27 (k - 1), 16 wide
inline constexpr int kDpiColumnPitch = 27;
inline constexpr int kDpiStepBottomTop = 500;  // step n: top 500 - 18 (n - 1), 16 high
inline constexpr int kDpiStepPitch = 18;
inline constexpr int kDpiStepCount = 12;
inline constexpr int kDpiSwatchTop = 523;  // colour swatch, 16 x 16
inline constexpr int kDpiTickTop = 541;    // tick box, 16 x 16

inline constexpr Rect kLightPanel{686, 265, 880, 600};  // three lighting drop-downs
inline constexpr Rect kLightHeading{704, 275, 809, 296};
inline constexpr std::array kLightHeaders{Rect{767, 330, 851, 344}, Rect{767, 360, 851, 374}, Rect{767, 390, 851, 404}};
inline constexpr int kLightArrowLeft = 835;  // the value text ends here, the arrow follows
}  // namespace basic

// Advanced page: three pointer-setting cards and the macro editor.
namespace advanced {
inline constexpr Rect kSpeedCard{24, 150, 430, 290};
inline constexpr Rect kScrollCard{24, 300, 430, 440};
inline constexpr Rect kClickCard{24, 450, 430, 570};
inline constexpr Rect kSpeedHeading{38, 160, 143, 181};
inline constexpr Rect kScrollHeading{38, 310, 143, 331};
inline constexpr Rect kClickHeading{38, 460, 143, 481};
inline constexpr int kSliderLeft = 52;  // segment n: left + 24 (n - 1), 24 x 11
inline constexpr int kSliderPitch = 24;
inline constexpr int kSliderSegments = 11;
inline constexpr std::array kSliderTops{200, 350, 500};
inline constexpr Rect kPrecisionBox{51, 255, 67, 271};
inline constexpr Rect kPageScrollBox{51, 405, 67, 421};
inline constexpr Rect kPointerDefault{38, 584, 143, 605};

inline constexpr Rect kMacroPanel{448, 150, 880, 570};
inline constexpr Rect kMacroHeading{469, 160, 578, 181};
inline constexpr std::array kMacroColumns{Rect{457, 196, 592, 220}, Rect{591, 196, 726, 220}, Rect{725, 196, 875, 220}};
inline constexpr Rect kMacroList{462, 220, 591, 512};
inline constexpr Rect kEventList{592, 220, 725, 512};
inline constexpr Rect kRecordStart{735, 229, 764, 258};  // no image of its own: drawn here
inline constexpr Rect kRecordStop{735, 265, 764, 294};   // no image of its own: drawn here
inline constexpr Rect kNameBox{735, 322, 799, 336};
inline constexpr Rect kLoopBox{735, 362, 799, 376};
inline constexpr Rect kEventSelector{735, 402, 854, 416};
inline constexpr int kEventSelectorArrowLeft = 839;
inline constexpr std::array kMacroButtons{Rect{513, 528, 618, 549}, Rect{617, 528, 722, 549}, Rect{721, 528, 826, 549}};
}  // namespace advanced

// Dialog frame and the controls of each dialog.
namespace dialog {
inline constexpr int kTitleBarHeight = 30;
inline constexpr int kFooterTop = 247;  // OK / Cancel band
inline constexpr Rect kOk{166, 253, 271, 274};
inline constexpr Rect kCancel{270, 253, 375, 274};
inline constexpr Rect kClose{352, 6, 370, 24};

// Drop-down display plus its click area; the arrow fills the part of the click
// area right of the display.
struct DropDown {
    Rect area;
    int arrowLeft;
};

inline constexpr Rect kSingleKeyName{73, 128, 151, 144};
inline constexpr Rect kSinglePrompt{23, 108, 201, 124};

inline constexpr DropDown kComboModifier{{49, 69, 132, 85}, 117};
inline constexpr Rect kComboKey1{50, 120, 131, 134};
inline constexpr Rect kComboKey2{50, 170, 131, 184};

inline constexpr DropDown kFireKey{{49, 69, 132, 85}, 117};
inline constexpr Rect kFireSpeed{50, 120, 131, 134};
inline constexpr Rect kFireCount{50, 170, 131, 184};
inline constexpr Rect kFireSpeedText{15, 184, 390, 218};
inline constexpr Rect kFireCountText{15, 218, 390, 250};

inline constexpr DropDown kChoice{{42, 128, 151, 144}, 136};  // media, Windows, macro and skin lists
inline constexpr std::array kRepeatBoxes{Rect{220, 78, 236, 94}, Rect{220, 128, 236, 144}, Rect{220, 178, 236, 194}};
inline constexpr Rect kRepeatPanel{210, 62, 392, 210};

inline constexpr Rect kDelayEntry{74, 129, 150, 143};

inline constexpr Rect kSkinsPrompt{12, 64, 181, 94};
inline constexpr Rect kSkinsSwatch{42, 94, 151, 110};
}  // namespace dialog

}  // namespace qx17::skin
