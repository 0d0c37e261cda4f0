/*
 * Opens Qt's colour dialog seeded with the initial colour and returns the picked one, or nothing
 * when cancelled.
 */
#include "ui/qt/QtColourChooser.h"

#include <QColorDialog>

namespace qx17 {

std::optional<Rgb> QtColourChooser::chooseColour(Rgb initial) {
    const QColor colour = QColorDialog::getColor(QColor(initial.red, initial.green, initial.blue), m_parent);
    if (!colour.isValid()) return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace qx17
