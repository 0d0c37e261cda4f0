/*
 * Builds the fixed list of buttons that every main-window page shares, each a region with its
 * normal and over pictures and an optional caption.
 */
#include "app/MainWindowButtons.h"

#include "ui/qt/MainWindowRegions.h"

namespace qx17 {

using namespace mainwindow;

std::vector<SkinButton> mainWindowButtons(const UiTexts& texts) {
    // The three text buttons share one pair of pictures and take their captions from the
    // language's texts; the picture buttons have no caption.
    return {
        {kOk, kTextButtonNormal, kTextButtonOver, qs(texts.ok)},
        {kApply, kTextButtonNormal, kTextButtonOver, qs(texts.apply)},
        {kCancel, kTextButtonNormal, kTextButtonOver, qs(texts.cancel)},
        {kSkins, QStringLiteral("/button-Skins-normal.png"), QStringLiteral("/button-Skins-over.png"), {}},
        {kHide, QStringLiteral("/button-min-normal.png"), QStringLiteral("/button-min-over.png"), {}},
        {kClose, QStringLiteral("/button-close-normal.png"), QStringLiteral("/button-close-over.png"), {}},
        {kPreviousPage, QStringLiteral("/button-PrePage-normal.png"), QStringLiteral("/button-PrePage-over.png"), {}},
        {kNextPage, QStringLiteral("/button-NextPage-normal.png"), QStringLiteral("/button-NextPage-over.png"), {}},
    };
}

}  // namespace qx17
