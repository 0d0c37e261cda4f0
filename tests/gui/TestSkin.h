#pragma once
// A small skin for the window tests: every image of the main window as a
// solid colour of its own, at the size the window's rectangles expect, so a
// test can tell from one pixel which image the user sees there.

#include <QColor>
#include <QString>

#include <filesystem>

namespace qx17::test {

inline const QColor kMainColor{20, 20, 20};
inline const QColor kBasicColor{30, 60, 90};
inline const QColor kAdvancedColor{90, 30, 60};
inline const QColor kButtonNormalColor{40, 40, 160};
inline const QColor kButtonOverColor{200, 120, 0};
inline const QColor kSmallNormalColor{60, 160, 60};
inline const QColor kSmallOverColor{230, 230, 40};
// The Basic page's controls.
inline const QColor kBoxNormalColor{70, 0, 110};
inline const QColor kBoxOverColor{240, 90, 160};
inline const QColor kRateDarkColor{0, 80, 80};
inline const QColor kRateLightColor{0, 250, 210};
inline const QColor kStepDarkColor{100, 60, 0};
inline const QColor kStepLightColor{250, 200, 60};
inline const QColor kTickOffColor{120, 120, 120};
inline const QColor kTickOnColor{10, 240, 10};
inline constexpr int kSkinWidth = 890;
inline constexpr int kSkinHeight = 660;

// Writes the images into skinsRoot/<name>.
void writeTestSkin(const std::filesystem::path& skinsRoot, const QString& name = QStringLiteral("Default"));

// Writes one solid PNG.
void writeSolidPng(const std::filesystem::path& file, int width, int height, const QColor& color);

}  // namespace qx17::test
