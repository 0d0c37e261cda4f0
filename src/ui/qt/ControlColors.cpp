/*
 * Builds the palette for a standard control on a skinned window: one text colour and one
 * background colour, chosen by kind.
 */
#include "ui/qt/ControlColors.h"

namespace qx17 {

// Text starts as textColor and the background as black, and each kind overrides at most one of
// them; roles not listed below keep QPalette's defaults.
QPalette controlPalette(ControlKind kind, const QColor& textColor, const QColor& swatch) {
    QColor text = textColor;
    QColor background = Qt::black;
    switch (kind) {
        case ControlKind::Edit: break;
        case ControlKind::MacroList: background = QColor(6, 6, 6); break;
        case ControlKind::DropDownList: text = Qt::white; break;
        case ControlKind::Swatch: background = swatch; break;
        case ControlKind::DarkStatic: break;
        case ControlKind::Static: background = QColor(100, 150, 100); break;
    }
    QPalette palette;
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(role, text);
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase})
        palette.setColor(role, background);
    return palette;
}

}  // namespace qx17
