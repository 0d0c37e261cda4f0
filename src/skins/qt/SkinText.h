#pragma once
// How every skinned text is drawn: transparent background, the skin's text
// colour, one line, vertically centred in its rectangle, clipped to it.
// Page titles and drop-down captions are left-aligned; buttons, headings,
// slider values and the web address centred; captions beside a control and
// scale numbers right-aligned. A text too wide for its rectangle is set
// smaller or shortened with an ellipsis, never cut through a glyph.

#include "ui/qt/Region.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace qx17 {

class CMemDC;

enum class TextAlign { Left, Centre, Right };

// A text as it fits `width` pixels: in a smaller font where that is enough
// (down to 10 px), else shortened with an ellipsis.
struct FittedText {
    QString text;
    QFont font;
};
FittedText fitSkinText(const QString& text, const QFont& font, int width);

void drawSkinText(CMemDC& dc, const Region& rect, const QString& text, TextAlign align, const QFont& font,
                  const QColor& color);

}  // namespace qx17
