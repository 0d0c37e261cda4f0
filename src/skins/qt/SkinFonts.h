#pragma once
// The two fonts of the interface, chosen once by language: a normal font for
// every caption and a bold title font for page titles. Each face is followed
// by a free face of the same style, so the look holds where the first is not
// installed. Heights are cell heights: 14 and 18 pixels from the top of the
// highest to the bottom of the lowest glyph (13 and 18 for Chinese).

#include "ui/UiTexts.h"

#include <QFont>

namespace qx17 {

struct SkinFonts {
    QFont normal;
    QFont title;
};

SkinFonts skinFontsFor(Language language);

}  // namespace qx17
