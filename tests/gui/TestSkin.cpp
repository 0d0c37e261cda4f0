/*
 * Writes solid-colour PNG files for the window tests. writeTestSkin lays down one image for each
 * element of the main window in the distinct colours and sizes that TestSkin.h declares. A test
 * can then tell from one pixel which image is drawn there.
 */
#include "TestSkin.h"

#include <QImage>

#include <stdexcept>

namespace qx17::test {

void writeSolidPng(const std::filesystem::path& file, int width, int height, const QColor& color) {
    // Opaque colours are saved without an alpha channel; any other alpha keeps ARGB32, so a
    // half-transparent pixel stays half-transparent in the file.
    QImage image(width, height, color.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    image.fill(color);
    // Throwing makes a test fail at the point of writing instead of later on a missing image.
    if (!image.save(QString::fromStdString(file.string()), "PNG"))
        throw std::runtime_error("cannot write " + file.string());
}

void writeTestSkin(const std::filesystem::path& skinsRoot, const QString& name) {
    // The skin's folder name comes from the QString converted with toStdString.
    const auto dir = skinsRoot / name.toStdString();
    std::filesystem::create_directories(dir);
    auto png = [&](const char* file, int width, int height, const QColor& color) {
        writeSolidPng(dir / file, width, height, color);
    };
    png("main.png", kSkinWidth, kSkinHeight, kMainColor);
    png("BasicSet2.png", kSkinWidth, kSkinHeight, kBasicColor);
    png("AdvancedSet2.png", kSkinWidth, kSkinHeight, kAdvancedColor);
    png("button-normal.png", 105, 21, kButtonNormalColor);
    png("button-over.png", 105, 21, kButtonOverColor);
    png("DropdownBox-normal.png", 211, 21, kBoxNormalColor);
    png("DropdownBox-over.png", 211, 21, kBoxOverColor);
    png("slider-RP-dark.png", 70, 11, kRateDarkColor);
    png("slider-RP-light.png", 70, 11, kRateLightColor);
    png("slider-DPI-dark.png", 16, 16, kStepDarkColor);
    png("slider-DPI-light.png", 16, 16, kStepLightColor);
    png("Pane.png", 16, 16, kTickOffColor);
    png("PaneMakingTick.png", 16, 16, kTickOnColor);
    // The three title-bar buttons are 18x18 and share one normal and one hover colour.
    for (const char* stem : {"button-min", "button-close", "button-Skins"}) {
        png((std::string(stem) + "-normal.png").c_str(), 18, 18, kSmallNormalColor);
        png((std::string(stem) + "-over.png").c_str(), 18, 18, kSmallOverColor);
    }
    // The page buttons are 40x40 and reuse the small-button colours, so they are told apart from
    // the title-bar buttons by position and size, not by colour.
    for (const char* stem : {"button-PrePage", "button-NextPage"}) {
        png((std::string(stem) + "-normal.png").c_str(), 40, 40, kSmallNormalColor);
        png((std::string(stem) + "-over.png").c_str(), 40, 40, kSmallOverColor);
    }
}

}  // namespace qx17::test
