#pragma once
// The desktop's colour chooser, behind a seam: the program asks Qt's colour
// dialog, tests answer with a script.

#include <cstdint>
#include <optional>

namespace qx17 {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // The colour confirmed with OK, or nothing when the chooser was cancelled.
    virtual std::optional<Rgb> chooseColour(Rgb initial) = 0;
};

class CancellingColourChooser final : public ColourChooser {
public:
    std::optional<Rgb> chooseColour(Rgb) override { return std::nullopt; }
};

}  // namespace qx17
