#pragma once
// How every skinned text is drawn: transparent background, the skin's text
// colour, one line, vertically centred in its rectangle, clipped to it.
// Page titles and drop-down captions are left-aligned; buttons, headings,
// slider values and the web address centred; captions beside a control and
// scale numbers right-aligned.

#include "ui/qt/Region.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace qx17 {

class CMemDC;

enum class TextAlign { Left, Centre, Right };

void drawSkinText(CMemDC& dc, const Region& rect, const QString& text, TextAlign align, const QFont& font,
                  const QColor& color);

} // namespace qx17
