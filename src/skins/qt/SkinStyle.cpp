/*
 * Draws a skinned button in its normal or hovered form, either through its own draw function or as
 * an image with a centred caption.
 */
#include "skins/qt/SkinStyle.h"

#include "skins/qt/SkinText.h"
#include "ui/qt/PngDrawing.h"

namespace qx17 {

void drawSkinButton(CMemDC& dc, SkinStyle& style, const SkinButton& button, bool over) {
    // A custom draw replaces both the image and the caption.
    if (button.draw) {
        button.draw(dc, over);
        return;
    }
    DrawPngQuiet(&dc, style.images, over ? button.overImage : button.normalImage, button.rect.left, button.rect.top);
    drawSkinText(dc, button.rect, button.caption, TextAlign::Centre, style.fonts.normal, style.textColor);
}

}  // namespace qx17
