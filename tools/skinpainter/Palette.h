#pragma once

#include <QColor>
#include <QString>

namespace qx17::skin {

// The colours of one skin variant. Everything but the accent is shared: the
// graphite body stays the same so that text colours chosen for one skin stay
// readable in the other.
struct Palette {
    QString name;       // folder name under Skins/
    QColor accent;      // highlights, hover outlines, lit slider parts
    QColor accentDeep;  // darker end of accent gradients
    QColor accentGlow;  // light end used for specular highlights
};

inline Palette defaultPalette() {
    return {QStringLiteral("Default"), QColor(0, 208, 230), QColor(0, 112, 132), QColor(150, 246, 255)};
}

inline Palette crimsonPalette() {
    return {QStringLiteral("Crimson"), QColor(236, 48, 64), QColor(128, 16, 30), QColor(255, 160, 168)};
}

// Graphite body colours.
namespace body {
inline const QColor kWindowTop(24, 27, 32);
inline const QColor kWindowBottom(15, 17, 20);
inline const QColor kTitleTop(38, 42, 49);
inline const QColor kTitleBottom(26, 29, 34);
inline const QColor kPanelTop(34, 38, 45);
inline const QColor kPanelBottom(25, 28, 33);
inline const QColor kPanelBorder(55, 61, 71);
inline const QColor kPlateTop(46, 51, 60);
inline const QColor kPlateBottom(33, 37, 44);
inline const QColor kPlateBorder(66, 73, 85);
inline const QColor kFieldFill(8, 9, 11);
inline const QColor kFieldBorder(60, 67, 78);
inline const QColor kGlyph(160, 168, 180);
inline const QColor kFooter(17, 19, 22);
inline const QColor kRecordRed(232, 52, 60);
inline const QColor kCloseRed(206, 42, 52);
}  // namespace body

}  // namespace qx17::skin
