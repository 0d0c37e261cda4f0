#pragma once
// What every skinned drawing of a window needs: the current skin's images,
// the language's fonts and texts, and the skin's text colour.

#include "skins/qt/SkinFonts.h"
#include "skins/qt/SkinImages.h"
#include "ui/UiTexts.h"
#include "ui/qt/Region.h"

#include <QColor>
#include <QString>

#include <functional>

namespace qx17 {

class CMemDC;

struct SkinStyle {
    SkinImages images;
    SkinFonts fonts;
    QColor textColor{0, 255, 0};
    Language language = Language::English;
    const UiTexts* texts = &uiTexts(Language::English);
};

// A skinned button: an image in a normal and a hovered form at the top-left
// corner of its rectangle, with an optional caption centred on it.
struct SkinButton {
    Region rect;
    QString normalImage;
    QString overImage;
    QString caption;
    // Set for a control drawn in its own way (a button box with number and
    // label): draws it in its normal or hovered form instead of the above.
    std::function<void(CMemDC&, bool over)> draw;
};

// Draws the button in its normal or hovered form (caption in the normal font).
void drawSkinButton(CMemDC& dc, SkinStyle& style, const SkinButton& button, bool over);

// A text of the language table as a QString.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace qx17
