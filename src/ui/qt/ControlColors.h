#pragma once
// Colours of the few standard controls that sit on a skinned window (drop-down
// lists, edit fields, static texts, colour swatches), so they blend with the
// skin instead of showing the desktop theme.

#include <QColor>
#include <QPalette>

namespace qx17 {

enum class ControlKind {
    Edit,          // skin text on black
    MacroList,     // the macro page's lists: skin text on RGB(6, 6, 6)
    DropDownList,  // every other list: white on black
    Swatch,        // a colour swatch: filled with its colour
    DarkStatic,    // statics that sit on dark panels: skin text on black
    Static,        // every other static: skin text on RGB(100, 150, 100)
};

// `swatch` is only used for ControlKind::Swatch.
QPalette controlPalette(ControlKind kind, const QColor& textColor, const QColor& swatch = {});

}  // namespace qx17
